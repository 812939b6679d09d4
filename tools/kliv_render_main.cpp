// kliv-render: a level file drawn by the level loader, written as a PNG in the game palette.
#include <iostream>
#include <string>
#include <vector>

#include "tools/level_file.h"
#include "tools/screen_image.h"
#include "tools/tool_args.h"

namespace {

// Runs one level file through locate, load and screen capture, then writes the captured image as a
// PNG, prints its hash, or does both. Each stage must succeed before the next begins, and a
// failure ends the run with status 1 and a message on standard error.
constexpr const char* kUsage = R"(Usage: kliv-render LEV_nnn.DAT [-o OUT.png] [--hash]
Loads the level file with the game's level loader on a 640 x 480 screen and writes the screen
as an indexed PNG in the game's default palette. Pictures are found through the data root: the
directory that holds the level file's directory (data/DAT/LEV_000.DAT -> data/PICS/...).

Options:
  -o FILE      the PNG to write
  --hash       print "fnv1a64 <16 hex digits>", a hash of the width, height and pixel indices
  --help       show this text
)";

}  // namespace

static int runTool(int argc, char** argv) {
  using namespace kliv::tools;
  const ToolUsage usage{"kliv-render", kUsage};
  const CommandLine line = parseCommandLine(argc, argv, {{"--hash"}, {{"-o", "a file name"}}});
  if (line.help) return usage.help();
  if (!line.error.empty()) return usage.wrong(line.error);
  const std::string out = line.value("-o");
  const bool hash = line.has("--hash");
  const std::vector<std::string>& files = line.words;
  if (files.size() != 1) return usage.wrong("expected one level file");
  // Either output alone is enough; with neither, the load would have no visible result.
  if (out.empty() && !hash) return usage.wrong("nothing to do: give -o OUT.png and/or --hash");
  std::string error;
  std::optional<LevelFileLocation> where = locateLevelFile(files[0], error);
  if (!where) {
    std::cerr << "kliv-render: " << error << "\n";
    return 1;
  }
  LoadedLevel loaded = loadLevelFile(*where);
  // A level the loader cannot finish comes back as text in failure, not as an exception, so it
  // must be tested before the screen is used.
  if (!loaded.failure.empty()) {
    std::cerr << "kliv-render: " << files[0] << ": the loader stops: " << loaded.failure << "\n";
    return 1;
  }
  const IndexedImage screen = shownScreen(loaded.program->pc.video);
  // An empty out skips the writer through the short circuit. A failed write returns here, so no
  // hash is printed for that run.
  if (!out.empty() && !writeIndexedPng(out, screen, kliv::defaultDac(), error)) {
    std::cerr << "kliv-render: " << error << "\n";
    return 1;
  }
  // The hash goes to standard output and the messages to standard error, so a script can capture
  // the hash alone.
  if (hash) std::cout << "fnv1a64 " << hex64(fnv1a64(screen)) << "\n";
  return 0;
}

int main(int argc, char** argv) { return kliv::tools::guardedMain("kliv-render", runTool, argc, argv); }
