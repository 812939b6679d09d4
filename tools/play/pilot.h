// A pilot that flies a level along a list of waypoints by choosing one steering code per pass,
// on the same engine a replay runs: what it flew is, byte for byte, a recording of the flight.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frame/program/program.h"

namespace kliv::tools {

struct Waypoint {
  float x = 0, y = 0;
};

struct PilotSettings {
  float cruiseSpeed = 1.5f;  // pixels per pass it aims for between waypoints
  float reach = 8;           // a waypoint counts as passed this close
  int maxPasses = 20000;
};

struct Flight {
  std::vector<uint8_t> recording;  // one byte per steered pass
  std::optional<AttemptOutcome> outcome;
  int passes = 0;
  float lastX = 0, lastY = 0;  // where it ended
  std::size_t waypointsPassed = 0;
};

// The steering code for one pass: the keypad direction that brings the velocity nearest the
// wanted one, the brake when it is wanted still, or a release code.
int pilotCode(const GameState& g, Waypoint target, const PilotSettings& s);

// Flies level (prepared by prepareProgram) through the waypoints; the exit point is the last.
Flight fly(Program& p, int level, const std::vector<Waypoint>& waypoints, const PilotSettings& s);

}  // namespace kliv::tools
