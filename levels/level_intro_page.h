// The page before a level: its number and access code between two bands, and on every level
// after the first of a game a face that draws itself while the player waits.
#pragma once

namespace kliv {

struct Program;

// Drawn with palette entry 15 black, faded in green, held until a key (or the button in
// joystick mode; not at all in a replay), faded out. Clears the intro flag.
void levelIntroPage(Program& p);

}  // namespace kliv
