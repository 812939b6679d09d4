// kliv-replay: plays a level's solution recording headless and says how the attempt ended.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "frame/pc/read_file.h"
#include "frame/pc/write_file.h"
#include "tools/play/play_tool.h"
#include "tools/play/replay_run.h"
#include "tools/tool_args.h"
#include "tools/tool_files.h"

namespace {

constexpr const char* kUsage =
    "Usage: kliv-replay [--trace FILE] [--data DIR] LEVEL [LOG]\n"
    "Plays LEVEL as a replay of LOG (default: the level's own DAT\\LEV_nnn.LOG) without\n"
    "a window and prints how the attempt ended. Exit status 0 only if it completed.\n"
    "  --trace FILE  a CSV line per pass (bubble, velocity, sizes, time left, scan, code,\n"
    "                virtual time in ns at the end of the pass)\n"
    "  --data DIR    the data root holding DAT and PICS (default: beside kliv)\n";

}  // namespace

// The command line, the recording and the trace file are settled in that order before the game is
// prepared, so a mistyped file name fails at once. The replay's own result becomes the exit status
// unless the trace then fails.
static int runTool(int argc, char** argv) {
  using namespace kliv::tools;
  const ToolUsage usage{"kliv-replay", kUsage};
  const CommandLine line = parseCommandLine(argc, argv, {{}, {{"--trace", "a file name"}, {"--data", "a directory"}}});
  if (line.help) return usage.help();
  if (!line.error.empty() || line.words.empty() || line.words.size() > 2) return usage.wrongShowingUsage();
  const std::optional<int> level = levelNumber(line.words[0]);
  if (!level) return usage.wrongShowingUsage();
  const std::string tracePath = line.value("--trace");

  // Empty means that no LOG was named, and the replay uses the level's own. A named file of zero
  // bytes is different: it gives a recording that is present but has no passes.
  std::optional<std::vector<uint8_t>> recording;
  if (line.words.size() == 2) {
    const kliv::FileRead read = kliv::readRegularFile(line.words[1], kliv::tools::kLargestToolInput);
    if (!read.ok()) {
      std::cerr << "kliv-replay: " << line.words[1] << ": " << read.error << "\n";
      return kFailed;
    }
    recording = read.bytes;
  }
  // Stays null without --trace; both the replay and the closing block below go by that.
  std::FILE* trace = nullptr;
  std::optional<kliv::FileWriter> traceFile;
  if (!tracePath.empty()) {
    traceFile.emplace(tracePath);
    trace = kliv::openWriterStream(*traceFile);
    if (!trace) {
      std::cerr << "kliv-replay: " << traceFile->error() << "\n";
      return kFailed;
    }
  }
  int status = runOnPreparedProgram("kliv-replay", line.value("--data"), [&](kliv::Program& p) {
    const ReplayResult r = runReplay(p, *level, recording, trace);
    std::cout << "level " << *level << ": " << outcomeName(r.outcome) << " in pass " << r.pass << "\n";
    return r.outcome == kliv::AttemptOutcome::Completed ? kReached : kNotReached;
  });
  if (trace) {
    // The trace takes its place only whole, and only when the replay ran.
    const bool flushed = std::fclose(trace) == 0;
    // An attempt that ran but missed the exit still gets its trace; only kFailed holds the commit
    // back.
    const std::string error = flushed && status != kFailed ? traceFile->commit() : traceFile->error();
    // After a failed run the trace's error is not reported on top, and the status already says
    // kFailed.
    if (!error.empty() && status != kFailed) {
      std::cerr << "kliv-replay: " << error << "\n";
      status = kFailed;
    }
  }
  return status;
}

int main(int argc, char** argv) { return kliv::tools::guardedMain("kliv-replay", runTool, argc, argv); }
