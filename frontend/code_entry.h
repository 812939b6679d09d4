// Menu item 2: typing a level's access code, with the small bubble as the cursor.
#pragma once

namespace kliv {

struct Program;

// Starts a game at the level of a correct code; returns when the player gave up (Esc or an empty
// code), so the closing part of the intro runs again.
void codeEntry(Program& p);

}  // namespace kliv
