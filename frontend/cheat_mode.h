// The hidden cheat mode of the menu: any level can be chosen and collisions switched off.
#pragma once

#include <string>

namespace kliv {

struct Program;

inline constexpr const char* kCheatWord = "KOBOLDE";

void toggleCheatMode(Program& p);
// "+" or "-" in cheat mode: the next or previous level, wrapping, shown on the level line of
// row 29. A code longer than 28 characters cannot be shown there: a run-time failure.
void cheatLevelSelection(Program& p, char key);
// Enter in cheat mode.
void cheatCollisionSwitch(Program& p);

}  // namespace kliv
