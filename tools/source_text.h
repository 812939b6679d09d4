// The line syntax shared by the readable sources of the level files and of the level-code list:
// '#' comments, blank lines, "name = value" assignments, whole numbers, and quoted texts in
// UTF-8 ("" inside a text stands for one double quote; a backslash is an ordinary character,
// so picture paths are written as they are stored).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kliv::tools {

// An error in a source or a data file, with the place it was found ("levels/000.lvl:12").
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
[[noreturn]] void failAt(const std::string& file, int line, const std::string& what);

// The largest magnitude a source number may have (a level needs far less).
constexpr long kMaxSourceNumber = 100'000;

// One value of a record or an assignment: a whole number or a text (code page 437).
struct SourceValue {
  bool isText = false;
  long number = 0;
  std::string text;
};

// A source line without its comment, split into a leading word and the rest.
struct SourceLine {
  int number = 0;    // 1-based line number
  std::string word;  // first word: a record kind, a field name or a level index
  std::string rest;  // what follows the word, trimmed
};

// Splits text into its non-blank lines, comments removed (a '#' inside a quoted text stays).
std::vector<SourceLine> sourceLines(std::string_view text, const std::string& file);

// Parses "v,v,v" (possibly empty) into values; texts are converted to code page 437, refusing
// characters that have none.
std::vector<SourceValue> parseValues(std::string_view rest, const std::string& file, int line);
// Parses "= v" of an assignment into its one value.
SourceValue parseAssignment(std::string_view rest, const std::string& file, int line);

// The canonical source form of a value: a number in decimal, a text quoted in UTF-8. nullopt if
// the text holds a character the source cannot show (code page 437 character 0).
std::optional<std::string> formatValue(const SourceValue& value);

}  // namespace kliv::tools
