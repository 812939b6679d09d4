#include "play/steering.h"

#include <cmath>

#include "frame/pc/keyboard.h"
#include "frame/pc/numbers.h"
#include "frame/program/control.h"
#include "frame/program/program.h"
#include "play/keypad_indicator.h"
#include "play/outcomes.h"
#include "play/sign.h"

namespace kliv {
namespace {

// Set-1 make codes of the numeric keypad and the space bar.
constexpr int kUpLeft = scan::kPad7, kUp = scan::kPad8, kUpRight = scan::kPad9, kLeft = scan::kPad4,
              kBrake = scan::kPad5, kRight = scan::kPad6;
constexpr int kDownLeft = scan::kPad1, kDown = scan::kPad2, kDownRight = scan::kPad3, kSpace = scan::kSpace;
// What a pass of the joystick steering records when it steers nothing: a release code.
constexpr int kNoSteering = 128;
// A recording byte holds the steering code plus this.
constexpr int kRecordingOffset = 5;
// The stick steers only within this many counts of a calibrated extreme.
constexpr float kDeadZone = 35;

bool isOneOf(int code, int a, int b, int c) { return code == a || code == b || code == c; }

// |v| above the step loses the step, anything slower stops. A negative brake strength makes the
// step negative, so the fast axis gains speed while the threshold stays |step|.
void brakeAxis(float& v, float b) {
  if (std::fabs(v) > std::fabs(0.2f * b))
    v = v - sgn(v) * 0.2f * b;
  else
    v = 0;
}

void brake(GameState& g) {
  g.wobblePhase = -0.002f;
  brakeAxis(g.vx, g.brakeStrength);
  brakeAxis(g.vy, g.brakeStrength);
}

// A floor or ceiling rebound without steering takes 0.2 off the vertical speed.
void verticalDamping(GameState& g) {
  if (std::fabs(g.vy) > 0.2f)
    g.vy = g.vy - sgn(g.vy) * 0.2f;
  else
    g.vy = 0;
}

[[noreturn]] void endReplay(Program& p) {
  GameState& g = p.state;
  g.inputMode = g.savedInputMode;
  p.pc.files.close(2);
  if (p.observer) p.observer->outcome(p, AttemptOutcome::RecordingEnded);
  jumpTo(Entry::RestartEntry);
}

}  // namespace

float deadZoneTest(float v) { return truncToInt(v / kDeadZone) == 0 ? -1.0f : 0.0f; }

void steeringRules(Program& p, int code) {
  GameState& g = p.state;
  const float a = g.steeringAcceleration;
  g.steeringCode = static_cast<float>(code);
  if (isOneOf(code, kUpLeft, kUp, kUpRight))
    g.vy = g.vy - 0.2f * a;
  else if (isOneOf(code, kDownLeft, kDown, kDownRight))
    g.vy = g.vy + 0.2f * a;
  if (isOneOf(code, kUpLeft, kLeft, kDownLeft))
    g.vx = g.vx - 0.2f * a;
  else if (isOneOf(code, kUpRight, kRight, kDownRight))
    g.vx = g.vx + 0.2f * a;
  if (code == kSpace) burst(p);
  if (code == kBrake && g.brakeStrength != 0)
    brake(g);
  else if ((code < kUpLeft || code > kDownRight) && g.verticalFlag == 1)
    verticalDamping(g);
}

void keyboardSteering(Program& p) {
  const int code = p.pc.readScanCode();
  while (!p.pc.readKey().empty()) {
  }
  steeringRules(p, code);
}

void joystickSteering(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  const float x = static_cast<float>(pc.stickX());
  const float y = static_cast<float>(pc.stickY());
  const float a = g.steeringAcceleration;
  const float h = deadZoneTest(g.joyLeftX - x) - deadZoneTest(g.joyRightX - x);
  if (h != 0) g.vx = g.vx + 0.2f * a * h;
  const float v = deadZoneTest(g.joyUpY - y) - deadZoneTest(g.joyDownY - y);
  if (v != 0) g.vy = g.vy + 0.2f * a * v;
  if (h != 0 || v != 0) {
    // The keypad key that steers the same way, for traces and recordings.
    g.steeringCode = static_cast<float>(kUpLeft + (roundToInt(v) + 1) * 4 + (roundToInt(h) + 1));
    return;
  }
  g.steeringCode = kNoSteering;
  const float port = static_cast<float>(pc.readGamePort());
  if (port == g.portBeforePress && g.brakeStrength != 0) {
    g.steeringCode = kBrake;
    g.wobblePhase = -0.002f;
    pc.buttonLatched();
    brakeAxis(g.vx, g.brakeStrength);
    brakeAxis(g.vy, g.brakeStrength);
  } else if (port != g.portAtRelease && port != g.portBeforePress) {
    g.steeringCode = kSpace;
    burst(p);
  } else if (g.verticalFlag == 1) {
    verticalDamping(g);
  }
}

void replaySteering(Program& p) {
  Pc& pc = p.pc;
  OpenFile& recording = pc.files.at(2);
  if (recording.atEnd() || !pc.readKey().empty()) endReplay(p);
  // One byte per pass and no service charge: a replay runs at the pace of the play it recorded.
  const int code = static_cast<int>(recording.data[recording.pos++]) - kRecordingOffset;
  showSteeringKey(p, code);
  steeringRules(p, code);
}

}  // namespace kliv
