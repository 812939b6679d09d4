// The exit disc and its animations, and the fades of the game palette.
#pragma once

namespace kliv {

struct Program;

// mode 0 appearing, 1 opening, 2 closing; any other mode does nothing.
void exitPortalAnimation(Program& p, float x, float y, float mode);
// p 0 fades the game palette out, 1 fades it in, 2 or more sets it at once.
void paletteFade(Program& p, float fade);

}  // namespace kliv
