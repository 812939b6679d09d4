// Text taken from an input (a script line, a setting, a command-line word, a file name) as a
// message on the terminal shows it: whole characters of printable UTF-8 as they are, every other
// byte (controls, NUL, a broken sequence) as \xNN, and at most a line's worth of it, so that a
// message stays one readable line whatever the input held.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kliv {

// Cut after longest characters with " ... (N bytes)" naming the whole length.
constexpr std::size_t kLongestShownText = 200;
std::string shownText(std::string_view text, std::size_t longest = kLongestShownText);
// For a whole message or a file name, which may be longer than an echoed word but not endless.
constexpr std::size_t kLongestShownPath = 1000;

}  // namespace kliv
