// kliv-gallery: each level as a player first sees it, the level start run to where the game loop
// begins (the drawing, the status band, the bubble at its start and the exit), as a PNG each.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "play/game_palette.h"
#include "tools/play/play_tool.h"
#include "tools/play/replay_run.h"
#include "tools/png_indexed.h"
#include "tools/screen_image.h"
#include "tools/tool_args.h"
#include "tools/tool_files.h"

namespace {

constexpr const char* kUsage = R"(Usage: kliv-gallery [--data DIR] -o DIR LEVEL...
Runs the level start of each LEVEL headless, as a replay does, up to the first pass of the game
loop, and writes the screen as DIR/level_NNN.png (indexed, in the colours of play: the exit
violet even where the level start still keeps it dark).

Options:
  --data DIR   the data root holding DAT and PICS (default: beside the tools)
  -o DIR       the directory to write into (made if missing)
  --help       show this text
Exit status 0 when every picture was written, 2 for a wrong line, 3 when a level cannot be
started or a picture cannot be written.
)";

// The colours a player sees during play: the game palette, whatever the level start has faded.
kliv::Dac playColours(const kliv::Dac& now) {
  // Works on a copy, so the program's own colours stay as they are; entries the game palette does
  // not list keep their present values.
  kliv::Dac dac = now;
  for (const kliv::GamePaletteEntry& e : kliv::kGamePalette)
    dac[static_cast<std::size_t>(e.index)] = {static_cast<uint8_t>(e.red), static_cast<uint8_t>(e.green),
                                                static_cast<uint8_t>(e.blue)};
  return dac;
}

}  // namespace

static int runTool(int argc, char** argv) {
  using namespace kliv::tools;
  const ToolUsage usage{"kliv-gallery", kUsage};
  const CommandLine line = parseCommandLine(argc, argv, {{}, {{"--data", "a directory"}, {"-o", "a directory"}}});
  if (line.help) return usage.help();
  if (!line.error.empty()) return usage.wrong(line.error);
  const std::filesystem::path outDir = line.value("-o");
  // Tested before anything is made or run, since both a directory and at least one level are
  // needed.
  if (outDir.empty() || line.words.empty()) return usage.wrongShowingUsage();
  std::vector<int> levels;
  // The whole list is parsed before the first run, so a wrong last word is refused with no picture
  // written.
  for (const std::string& word : line.words) {
    const std::optional<int> level = levelNumber(word);
    if (!level) return usage.wrong("not a level number: " + word);
    levels.push_back(*level);
  }
  // Given an error_code, the call reports failure without throwing; a directory that could not be
  // made shows as a failed write below.
  std::error_code made;
  std::filesystem::create_directories(outDir, made);
  for (int level : levels) {
    const int status = runOnPreparedProgram("kliv-gallery", line.value("--data"), [&](kliv::Program& p) {
      // Has to come before the screen and colours are read, since it is what draws them.
      startAttempt(p, level);
      char name[32];
      // Level 7 becomes level_007.png. Even a 32-bit int of 11 characters needs only 22 of the 32
      // bytes.
      std::snprintf(name, sizeof name, "level_%03d.png", level);
      std::string error;
      if (!writeIndexedPng(outDir / name, shownScreen(p.pc.video), playColours(p.pc.video.dac), error)) {
        std::cerr << "kliv-gallery: " << error << "\n";
        // The casts give both returns of the lambda the one type int.
        return static_cast<int>(kFailed);
      }
      std::cout << (outDir / name).string() << "\n";
      return static_cast<int>(kReached);
    });
    // Stops at the first level that fails; pictures written before it stay.
    if (status != kReached) return status;
  }
  return kReached;
}

int main(int argc, char** argv) { return kliv::tools::guardedMain("kliv-gallery", runTool, argc, argv); }
