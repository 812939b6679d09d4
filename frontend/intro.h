// The graphics intro: title pictures fading in, the pipe, the blown bubble and its flight, then
// the closing part that leads into the main menu.
#pragma once

namespace kliv {

struct Program;

// Plays the intro and runs the main menu; never returns.
[[noreturn]] void restartEntry(Program& p);
// Credit tag, viewport, tagline and the level the menu offers.
void introClosingPart(Program& p);

}  // namespace kliv
