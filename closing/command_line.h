// plopp runs only when kliv started it: the command-line tail must carry the launch token.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace kliv {

class Pc;

// The tail as plopp compares it: leading blanks removed and a..z in upper case. Trailing blanks
// stay, so a token followed by a blank is not the token.
std::string normalisedTail(std::string_view tail);

// True if the tail, normalised, is exactly kLaunchToken.
bool tailCarriesToken(std::string_view tail);

// The refusal on the emulated screen, in whatever mode it is in: cleared, "PLOPP!" at row 13,
// column 37 with a line break, one beep.
void refuseOnScreen(Pc& pc);

// The same refusal when plopp was started by hand from a terminal and has no screen of its own:
// the terminal is cleared, the text placed with the cursor, the bell rung.
void refuseOnTerminal(std::ostream& out);

}  // namespace kliv
