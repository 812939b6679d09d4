// The keypad drawn during a replay: a three-by-three grid beside the time bar whose cell of the
// key steering the bubble is filled.
#pragma once

namespace kliv {

struct Program;

// The black panel and the grid in colour 1, drawn by the level start of a replay.
void drawKeypadFrame(Program& p);
// Moves the highlight to the cell of a steering code when it differs from the shown key code:
// the old cell is filled black, the new one green (12 for the brake key). Codes without a cell
// only clear the old one.
void showSteeringKey(Program& p, int code);

}  // namespace kliv
