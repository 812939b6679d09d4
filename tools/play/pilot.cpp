#include "tools/play/pilot.h"

#include <cmath>

#include "tools/play/replay_run.h"

namespace kliv::tools {
namespace {

constexpr int kNoKey = 200;  // the release of keypad 8: steers nothing
constexpr int kBrake = 76;
constexpr int kRecordingOffset = 5;

// -1, 0 or 1: which way one axis should be pushed this pass.
int push(float want, float step) {
  if (want > step / 2) return 1;
  if (want < -step / 2) return -1;
  return 0;
}

}  // namespace

int pilotCode(const GameState& g, Waypoint target, const PilotSettings& s) {
  const float dx = target.x - g.bubbleX, dy = target.y - g.bubbleY;
  const float dist = std::sqrt(dx * dx + dy * dy);
  // Slow down on the last pixels so the turn at a waypoint stays tight.
  const float speed = std::min(s.cruiseSpeed, dist / 6);
  const float wantVx = dist > 0 ? dx / dist * speed : 0, wantVy = dist > 0 ? dy / dist * speed : 0;
  const float step = std::fabs(0.2f * g.steeringAcceleration);
  const float sign = g.steeringAcceleration < 0 ? -1.0f : 1.0f;
  const int h = push((wantVx - g.vx) * sign, step);
  const int v = push((wantVy - g.vy) * sign, step);
  if (h == 0 && v == 0) {
    const bool moving = std::fabs(g.vx) > step || std::fabs(g.vy) > step;
    return moving && g.brakeStrength > 0 && speed < step ? kBrake : kNoKey;
  }
  return 71 + (v + 1) * 4 + (h + 1);
}

Flight fly(Program& p, int level, const std::vector<Waypoint>& waypoints, const PilotSettings& s) {
  startAttempt(p, level);
  std::vector<Waypoint> route = waypoints;
  route.push_back({p.state.exitX, p.state.exitY});
  Flight f;
  std::size_t next = 0;
  while (f.passes < s.maxPasses && !f.outcome) {
    const GameState& g = p.state;
    while (next + 1 < route.size() && std::hypot(route[next].x - g.bubbleX, route[next].y - g.bubbleY) < s.reach) ++next;
    const int code = pilotCode(g, route[next], s);
    const uint8_t byte = static_cast<uint8_t>(code + kRecordingOffset);
    p.pc.files.at(2).data.push_back(byte);
    ++f.passes;
    f.outcome = stepPass(p);
    if (!f.outcome || *f.outcome != AttemptOutcome::Completed) f.recording.push_back(byte);
  }
  // The scan of a pass comes before its steering, so the pass that reaches the exit reads no
  // byte: the recording holds the steered passes only.
  f.lastX = p.state.bubbleX;
  f.lastY = p.state.bubbleY;
  f.waypointsPassed = next;
  return f;
}

}  // namespace kliv::tools
