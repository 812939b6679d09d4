// The main menu: six items, the last-code line, the cheat keys and the scolding of every other key.
#pragma once

#include <string>

namespace kliv {

struct Program;
struct GameState;

// Draws the menu and handles keys until one leaves it. Returns when the closing part of the intro
// is to run again (after the instruction pages or an abandoned code entry); starting a game and
// quitting do not return.
void mainMenu(Program& p);
// Leaves the menu into the level start of a new game at currentLevel.
[[noreturn]] void startGame(Program& p);
// A level that has an access code: not empty and not beginning with "*".
bool levelHasCode(const GameState& g, float level);
// The code of a level as stored, or "" for a level outside the table.
const std::string& levelCode(const GameState& g, float level);

}  // namespace kliv
