// The level loader: reads DAT\LEV_nnn.DAT of the current level and draws it.
#pragma once

#include <string>

namespace kliv {

struct Program;

// The level text nnn of a level number: its decimal digits, left-padded with "0" to three.
std::string levelText(float level);

// Stores the fifteen header values, the level text, the last drawn position, the special number
// and the first-pass flag in the game state, and draws the records in file order. The file is
// read through slot 2; while loading, the busy indicator flashes the border once a second.
// A missing or short file or a text record outside the text grid is a RuntimeFailure naming the
// file (a failure of a drawing service or a picture is reported with the level file's name too).
void loadLevel(Program& p);

}  // namespace kliv
