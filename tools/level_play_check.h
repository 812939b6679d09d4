// The checks that fly the level rather than look at it: what a player meets in the first second
// of flight, whether the clock leaves a person room, and where the level's own recording leads
// the bubble. Each gives warnings only, as whole lines for kliv-check.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "frame/program/program.h"

namespace kliv::tools {

// The recording passes over the level's own blues (colours 1 and 2) that make a warning: the
// bubble's outline stands out badly there and every pass leaves a black trail.
constexpr int kMostPassesOverBlues = 36;
// A person flies slower than the solver: the time bar must last this many times what the
// level's recording uses of it.
constexpr float kTimeMargin = 2;
// The first flights from the start a player makes: toward the exit, and no key at all.
constexpr double kSteeredStartSeconds = 0.3, kIdleStartSeconds = 1.0;

// Flies level under root headless from its start, as a replay runs it. loaded is the level as
// the loader left it (its time limit, and the colours the recording's path is judged by). file
// names the level in the warnings.
struct FlightWarning {
  std::string text;
  std::string textDe;  // the same warning for the workshop page
};
std::vector<FlightWarning> checkFlights(const std::filesystem::path& root, int level, const Program& loaded,
                                        const std::string& file);

}  // namespace kliv::tools
