// kliv-solve: flies a level along waypoints on the game's own engine and writes the flight as
// the level's solution recording.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "frame/pc/files.h"
#include "frame/pc/transfer.h"
#include "tools/play/pilot.h"
#include "tools/play/replay_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNotSolved = 1, kUsage = 2, kFailure = 3;

int usage() {
  std::cerr << "Usage: kliv-solve [--data DIR] [--speed PIXELS] LEVEL ROUTE -o OUT.LOG\n"
               "Flies LEVEL through the waypoints of ROUTE (one \"x y\" a line, '#' comments; the\n"
               "exit point comes last by itself) and writes the recording if the bubble reaches\n"
               "the exit. Exit status 0 only then.\n";
  return kUsage;
}

std::optional<std::vector<kliv::tools::Waypoint>> readRoute(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::vector<kliv::tools::Waypoint> route;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    kliv::tools::Waypoint w;
    if (fields >> w.x >> w.y) route.push_back(w);
  }
  return route;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir, levelArg, routePath, outPath;
  kliv::tools::PilotSettings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--data" && i + 1 < argc) {
      dataDir = argv[++i];
    } else if (a == "--speed" && i + 1 < argc) {
      settings.cruiseSpeed = std::strtof(argv[++i], nullptr);
    } else if (a == "-o" && i + 1 < argc) {
      outPath = argv[++i];
    } else if (levelArg.empty()) {
      levelArg = a;
    } else if (routePath.empty()) {
      routePath = a;
    } else {
      return usage();
    }
  }
  if (levelArg.empty() || routePath.empty() || outPath.empty() || !(settings.cruiseSpeed > 0)) return usage();
  const int level = std::atoi(levelArg.c_str());
  const auto route = readRoute(routePath);
  if (!route) {
    std::cerr << "kliv-solve: cannot read " << routePath << "\n";
    return kFailure;
  }
  auto program = std::make_unique<kliv::Program>();
  try {
    kliv::tools::prepareProgram(*program, dataDir.empty() ? kliv::findDataRoot(kliv::executableDir()) : fs::path(dataDir));
    const kliv::tools::Flight f = kliv::tools::fly(*program, level, *route, settings);
    const std::string how = f.outcome ? kliv::tools::outcomeName(*f.outcome) : "still flying";
    std::cout << "level " << level << ": " << how << " in pass " << f.passes << " at (" << f.lastX << ", "
              << f.lastY << ") after " << f.waypointsPassed << " of " << route->size() << " waypoints\n";
    if (f.outcome != kliv::AttemptOutcome::Completed) return kNotSolved;
    std::ofstream out(outPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(f.recording.data()), static_cast<std::streamsize>(f.recording.size()));
    if (!out) {
      std::cerr << "kliv-solve: cannot write " << outPath << "\n";
      return kFailure;
    }
    return 0;
  } catch (const kliv::RuntimeFailure& e) {
    std::cerr << "kliv-solve: " << e.cause << "\n";
    return kFailure;
  }
}
