// kliv-solve: flies a level along waypoints on the game's own engine and writes the flight as
// the level's solution recording.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/pc/read_file.h"
#include "tools/play/pilot.h"
#include "tools/play/play_tool.h"
#include "tools/play/replay_run.h"
#include "tools/tool_args.h"
#include "tools/tool_files.h"

namespace {

constexpr const char* kUsage =
    "Usage: kliv-solve [--data DIR] [--speed PIXELS] LEVEL ROUTE -o OUT.LOG\n"
    "Flies LEVEL through the waypoints of ROUTE (one \"x y\" a line, '#' comments; the\n"
    "exit point comes last by itself) and writes the recording if the bubble reaches\n"
    "the exit. Exit status 0 only then.\n";

// The route, or nullopt with the reason in error.
std::optional<std::vector<kliv::tools::Waypoint>> readRoute(const std::string& path, std::string& error) {
  const kliv::FileRead read = kliv::readRegularFile(path, kliv::tools::kLargestToolInput);
  if (!read.ok()) {
    error = read.error;
    return std::nullopt;
  }
  std::istringstream in(std::string(read.bytes.begin(), read.bytes.end()));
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

static int runTool(int argc, char** argv) {
  using namespace kliv::tools;
  const ToolUsage usage{"kliv-solve", kUsage};
  const CommandLine line = parseCommandLine(
      argc, argv, {{}, {{"--data", "a directory"}, {"--speed", "a number"}, {"-o", "a file name"}}});
  if (line.help) return usage.help();
  PilotSettings settings;
  if (line.values.contains("--speed")) settings.cruiseSpeed = std::strtof(line.value("--speed").c_str(), nullptr);
  const std::string outPath = line.value("-o");
  if (!line.error.empty() || line.words.size() != 2 || outPath.empty() || !(settings.cruiseSpeed > 0))
    return usage.wrongShowingUsage();
  const std::optional<int> level = levelNumber(line.words[0]);
  if (!level) return usage.wrongShowingUsage();
  const std::string& routePath = line.words[1];
  std::string routeError;
  const auto route = readRoute(routePath, routeError);
  if (!route) {
    std::cerr << "kliv-solve: " << routePath << ": " << routeError << "\n";
    return kFailed;
  }
  return runOnPreparedProgram("kliv-solve", line.value("--data"), [&](kliv::Program& p) {
    const Flight f = fly(p, *level, *route, settings);
    const std::string how = f.outcome ? outcomeName(*f.outcome) : "still flying";
    std::cout << "level " << *level << ": " << how << " in pass " << f.passes << " at (" << f.lastX << ", "
              << f.lastY << ") after " << f.waypointsPassed << " of " << route->size() << " waypoints\n";
    if (f.outcome != kliv::AttemptOutcome::Completed) return kNotReached;
    std::ofstream out(outPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(f.recording.data()), static_cast<std::streamsize>(f.recording.size()));
    if (!out) {
      std::cerr << "kliv-solve: cannot write " << outPath << "\n";
      return kFailed;
    }
    return kReached;
  });
}

int main(int argc, char** argv) { return kliv::tools::guardedMain("kliv-solve", runTool, argc, argv); }
