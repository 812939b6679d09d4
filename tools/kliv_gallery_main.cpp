// kliv-gallery: each level as a player first sees it in flight, the picture the window presents
// after the first pass (the drawing, the status band with the lives, the bubble at its start, the
// exit's glow and the border), as a PNG each.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "host/png_writer.h"
#include "frame/pc/present.h"
#include "tools/play/play_tool.h"
#include "tools/play/replay_run.h"
#include "tools/tool_args.h"
#include "tools/tool_files.h"

namespace {

constexpr const char* kUsage = R"(Usage: kliv-gallery [--data DIR] -o DIR LEVEL...
Plays the level start of each LEVEL headless as a player meets it (the level's page and the ready
prompt answered by a key, three lives) and the first pass of flight with no key held, and writes
the picture as the window presents it then as DIR/level_NNN.png: in the colours of that moment,
the exit's glow included, with the border.

Options:
  --data DIR   the data root holding DAT and PICS (default: beside the tools)
  -o DIR       the directory to write into (made if missing)
  --help       show this text
Exit status 0 when every picture was written, 2 for a wrong line, 3 when a level cannot be
started or a picture cannot be written.
)";

// The window's border: a thirtieth of the picture's height on each side (window_layout.h).
constexpr int kBorder = 480 / 30;

}  // namespace

static int runTool(int argc, char** argv) {
  using namespace kliv::tools;
  const ToolUsage usage{"kliv-gallery", kUsage};
  const CommandLine line = parseCommandLine(argc, argv, {{}, {{"--data", "a directory"}, {"-o", "a directory"}}});
  if (line.help) return usage.help();
  if (!line.error.empty()) return usage.wrong(line.error);
  const std::filesystem::path outDir = line.value("-o");
  if (outDir.empty() || line.words.empty()) return usage.wrongShowingUsage();
  std::vector<int> levels;
  for (const std::string& word : line.words) {
    const std::optional<int> level = levelNumber(word);
    if (!level) return usage.wrong("not a level number: " + word);
    levels.push_back(*level);
  }
  std::error_code made;
  std::filesystem::create_directories(outDir, made);
  for (int level : levels) {
    const int status = runOnPreparedProgram("kliv-gallery", line.value("--data"), [&](kliv::Program& p) {
      playFirstPass(p, level);
      char name[32];
      std::snprintf(name, sizeof name, "level_%03d.png", level);
      std::string error;
      if (!kliv::writePng(kliv::presentFrame(p.pc.video, true, kBorder), (outDir / name).string(), error)) {
        std::cerr << "kliv-gallery: " << error << "\n";
        return static_cast<int>(kFailed);
      }
      std::cout << (outDir / name).string() << "\n";
      return static_cast<int>(kReached);
    });
    if (status != kReached) return status;
  }
  return kReached;
}

int main(int argc, char** argv) { return kliv::tools::guardedMain("kliv-gallery", runTool, argc, argv); }
