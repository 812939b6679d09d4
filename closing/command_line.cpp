#include "closing/command_line.h"

#include "closing/launch_token.h"
#include "frame/pc/pc.h"

namespace kliv {

namespace {

constexpr int kRefusalRow = 13, kRefusalColumn = 37;
constexpr std::string_view kRefusalText = "PLOPP!";

}  // namespace

std::string normalisedTail(std::string_view tail) {
  while (!tail.empty() && tail.front() == ' ') tail.remove_prefix(1);
  std::string out(tail);
  // Only a..z: a DOS command tail knows no other lower-case letters.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool tailCarriesToken(std::string_view tail) { return normalisedTail(tail) == kLaunchToken; }

void refuseOnScreen(Pc& pc) {
  pc.clearScreen();
  pc.setCursor(kRefusalRow, kRefusalColumn);
  pc.printText(kRefusalText, true);
  pc.beep();
}

void refuseOnTerminal(std::ostream& out) {
  // Clear, home, cursor to the row and column, the text with a DOS line break, the bell.
  out << "\x1b[2J\x1b[H\x1b[" << kRefusalRow << ';' << kRefusalColumn << 'H' << kRefusalText << "\r\n\a";
  out.flush();
}

}  // namespace kliv
