// Where the solver is told to go on its way to the exit: ordered sub-goals, read from the
// "#@ via X Y [R]" comment lines of a level source or from a waypoint route of the flyer.
#pragma once

#include <string>
#include <vector>

namespace kliv::tools {

constexpr float kViaRadius = 25;   // a via point without R counts as passed this close
constexpr float kRouteReach = 8;   // a route's waypoint, as close as the flyer takes it

// Passed when the bubble's centre comes within radius of (x, y).
struct SubGoal {
  float x = 0, y = 0, radius = kViaRadius;
};

struct HintsRead {
  std::vector<SubGoal> goals;
  std::string error;         // "FILE:LINE: what" for a malformed line, else "FILE: why"
  bool unreadable = false;   // the file itself could not be read (error says why)
  bool ok() const { return error.empty(); }
};

// The via points of a level source in their order; every other comment is the compiler's.
HintsRead readViaHints(const std::string& path);
HintsRead parseViaHints(const std::string& path, const std::string& text);

// A route: "x y" a line, '#' comments; each waypoint a sub-goal of kRouteReach.
HintsRead readRoute(const std::string& path);

}  // namespace kliv::tools
