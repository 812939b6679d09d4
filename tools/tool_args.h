// The command line of every tool main: one parser for its options and words, one way to answer
// --help and a wrong line, one reading of a level number.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kliv::tools {

// The options a tool knows besides --help (and -h): those that stand alone, and those that take
// the next argument as their value, each with what that value is ("-o" needs "a file name").
struct OptionSpec {
  std::vector<std::string> flags;
  std::vector<std::pair<std::string, std::string>> valued;
};

struct CommandLine {
  bool help = false;  // --help or -h came before anything wrong
  std::set<std::string> flags;
  std::map<std::string, std::string> values;  // the last value of each valued option given
  std::vector<std::string> words;             // everything else, in order ("-" is a word)
  std::string error;                          // the first thing wrong; empty when nothing is

  bool has(const std::string& flag) const { return flags.contains(flag); }
  // The option's value, or "" when it was not given.
  std::string value(const std::string& option) const;
};

// Reads the arguments after the program name up to --help or the first error, whichever comes
// first: an option it does not know, or a valued option at the end of the line.
CommandLine parseCommandLine(int argc, const char* const* argv, const OptionSpec& spec);

// How a tool answers its command line. --help prints the usage on standard output (status 0);
// a wrong line goes to standard error with status 2, either as "name: what" and a pointer to
// --help, or for the play tools as the whole usage.
struct ToolUsage {
  std::string_view name;
  std::string_view text;  // the usage, ending in a newline

  int help() const;
  int wrong(std::string_view what) const;
  int wrongShowingUsage() const;
};

// Runs a tool's main body so that nothing thrown ends it in an abort. "--version" alone prints
// "tool VERSION" and status 0 without running the body: whatever escapes (a library
// exception, a run-time failure of the game) is one line "tool: what" on standard error and
// status 1; memory that runs out is "tool: out of memory" and kOutOfMemoryStatus; a program end
// keeps its status.
constexpr int kOutOfMemoryStatus = 4;
int guardedMain(std::string_view tool, int (*body)(int, char**), int argc, char** argv);

// A level number as the programs name their files: a whole number 0..9999.
std::optional<int> levelNumber(const std::string& word);

}  // namespace kliv::tools
