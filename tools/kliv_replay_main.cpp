// kliv-replay: plays a level's solution recording headless and says how the attempt ended.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "frame/pc/files.h"
#include "frame/pc/transfer.h"
#include "tools/play/replay_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNotCompleted = 1, kUsage = 2, kFailure = 3;

int usage() {
  std::cerr << "Usage: kliv-replay [--trace FILE] [--data DIR] LEVEL [LOG]\n"
               "Plays LEVEL as a replay of LOG (default: the level's own DAT\\LEV_nnn.LOG) without\n"
               "a window and prints how the attempt ended. Exit status 0 only if it completed.\n"
               "  --trace FILE  a CSV line per pass (bubble, velocity, sizes, time left, scan, code,\n"
               "                virtual time in ns at the end of the pass)\n"
               "  --data DIR    the data root holding DAT and PICS (default: beside kliv)\n";
  return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  std::string tracePath, dataDir, levelArg, logPath;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--trace" || a == "--data") && i + 1 < argc) {
      (a == "--trace" ? tracePath : dataDir) = argv[++i];
    } else if (a == "--help") {
      usage();
      return 0;
    } else if (!a.empty() && a[0] == '-' && a.size() > 1) {
      return usage();
    } else if (levelArg.empty()) {
      levelArg = a;
    } else if (logPath.empty()) {
      logPath = a;
    } else {
      return usage();
    }
  }
  char* end = nullptr;
  const long level = levelArg.empty() ? -1 : std::strtol(levelArg.c_str(), &end, 10);
  if (levelArg.empty() || *end != '\0' || level < 0 || level > 9999) return usage();

  std::optional<std::vector<uint8_t>> recording;
  if (!logPath.empty()) {
    std::ifstream in(logPath, std::ios::binary);
    if (!in) {
      std::cerr << "kliv-replay: cannot read " << logPath << "\n";
      return kFailure;
    }
    recording.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::FILE* trace = nullptr;
  if (!tracePath.empty()) {
    trace = std::fopen(tracePath.c_str(), "w");
    if (!trace) {
      std::cerr << "kliv-replay: cannot write " << tracePath << "\n";
      return kFailure;
    }
  }
  auto program = std::make_unique<kliv::Program>();  // screen pages: keep it off the stack
  int status = kFailure;
  try {
    const fs::path root = dataDir.empty() ? kliv::findDataRoot(kliv::executableDir()) : fs::path(dataDir);
    kliv::tools::prepareProgram(*program, root);
    const kliv::tools::ReplayResult r = kliv::tools::runReplay(*program, static_cast<int>(level), recording, trace);
    std::cout << "level " << level << ": " << kliv::tools::outcomeName(r.outcome) << " in pass " << r.pass << "\n";
    status = r.outcome == kliv::AttemptOutcome::Completed ? 0 : kNotCompleted;
  } catch (const kliv::RuntimeFailure& f) {
    std::cerr << "kliv-replay: " << f.cause << "\n";
  } catch (const kliv::ProgramEnd& e) {
    std::cerr << "kliv-replay: the program ended (status " << e.status << ")\n";
  }
  if (trace && std::fclose(trace) != 0) {
    std::cerr << "kliv-replay: writing " << tracePath << " failed\n";
    status = kFailure;
  }
  return status;
}
