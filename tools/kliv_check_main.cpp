// kliv-check: finds what would make a level unplayable or stop the game.
#include <iostream>
#include <string>
#include <vector>

#include "tools/level_check.h"
#include "tools/tool_args.h"

namespace {

constexpr const char* kUsage = R"(Usage: kliv-check LEV_nnn.DAT...
Loads each level file with the game's level loader (pictures through the data root, the
directory that holds the level file's directory) and prints one line per problem:
  - the start position's bubble rim (the circle of radius 10 x size around the start, with a
    one-pixel margin) is not all of the free colours 0, 1, 2 or leaves the screen
  - a TXT position outside the 30 x 80 text grid
  - a picture that is missing or does not fit the screen (the game beeps instead)
  - a colour outside 0..15, a special number (BOX with equal corners) outside 0..10
  - a file the loader cannot read to its end
and, as warnings, kinds the loader skips, a start from which no free path leads to the exit
(specials may open one in play), and deadly colours that look harmless: 5 (grey: a wall),
6 (brown: a fragile wall), 9 (blue: free space) anywhere, 13 (pink) within 80 px of the exit;
and what a player meets: in a level with behaviour 4, wall cells the bubble can push that the
behaviour does not count as blocks; a start from which steering toward the exit for 0.3 s, or
no key for 1 s, bursts the bubble; a time limit shorter than twice what the level's recording
(DAT\LEV_nnn.LOG beside it) uses; a recording that flies more than 36 passes over colours 1
and 2; a circle in colour 1 or 2 between half and twice the bubble's radius.
Instruction pages (100 and up) get no start or exit checks.
Prints OK for a file without errors; exits 1 if any file has an error.

Options:
  --help       show this text
)";

}  // namespace

// Every file is checked even after one has failed, so a single run lists the problems of all of
// them; the result is settled only at the end.
static int runTool(int argc, char** argv) {
  using namespace kliv::tools;
  const ToolUsage usage{"kliv-check", kUsage};
  // The empty option set means that this tool takes no options of its own, and the level files
  // arrive as plain words.
  const CommandLine line = parseCommandLine(argc, argv, {});
  // Help comes before the error check, so a line that yields both shows the help.
  if (line.help) return usage.help();
  if (!line.error.empty()) return usage.wrong(line.error);
  const std::vector<std::string>& files = line.words;
  if (files.empty()) return usage.wrong("expected a level file");
  bool anyError = false;
  for (const std::string& file : files) {
    // This flag starts afresh for each file and decides its OK line, while anyError gathers over
    // the whole run for the exit status.
    bool errors = false;
    for (const CheckProblem& p : checkLevelFile(file)) {
      std::cout << (p.warning ? "warning: " : "error: ") << p.text << "\n";
      // Warnings are printed but don't count as errors. If one file has an error and the next only
      // a warning, the second still gets its OK line and the exit status is 1.
      errors = errors || !p.warning;
    }
    if (!errors) std::cout << file << ": OK\n";
    anyError = anyError || errors;
  }
  return anyError ? 1 : 0;
}

int main(int argc, char** argv) { return kliv::tools::guardedMain("kliv-check", runTool, argc, argv); }
