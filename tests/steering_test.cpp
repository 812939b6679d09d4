// Steering: the shared rules of keyboard and replay, the keyboard's latest scan code, the
// joystick's dead zone and port bytes, and the replay's bytes and keypad indicator.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "frame/program/control.h"
#include "frame/program/program.h"
#include "play/bubble.h"
#include "play/game_loop.h"
#include "play/keypad_indicator.h"
#include "play/steering.h"
#include "tests/play_scene.h"

namespace kliv {
namespace {

// Google Test builds a fresh fixture for each TEST_F, so game state does not leak between tests,
// but the table loops inside one test share a single scene and must reset what they change. With
// both factors at 1, one steering or brake step is 0.2.
struct Steering : ::testing::Test, testing::PlayScene {
  Steering() {
    g.inputMode = kKeyboard;
    g.steeringAcceleration = 1;
    g.brakeStrength = 1;
  }
};

// Here a goes into steeringAcceleration and b into brakeStrength, and each scales the 0.2 step: a
// = 1.5 gives 0.3, so key 7 turns a velocity of 1 into 0.7 on both axes. A negative a swaps the
// direction, a negative b makes the brake add speed.
struct RuleCase {
  const char* what;
  int code;
  float a, b, vx, vy, verticalFlag;
  float expectVx, expectVy;
};

TEST_F(Steering, RulesPerSteeringCode) {
  const RuleCase cases[] = {
      {"8 up", 72, 1, 1, 0, 0, 0, 0, -0.2f},
      {"3 down-right, both axes in full", 81, 1, 1, 0, 0, 0, 0.2f, 0.2f},
      {"7 up-left", 71, 1.5f, 1, 1, 1, 0, 1 - 0.3f, 1 - 0.3f},
      {"4 left", 75, 1, 1, 0, 0, 0, -0.2f, 0},
      {"negative steering reverses", 77, -1, 1, 0, 0, 0, 0.2f * -1, 0},
      {"negative steering reverses down", 80, -1, 1, 0, 0, 0, 0, -0.2f},
      {"brake: 0.1 is not above 0.2, stops", 76, 1, 1, 0.1f, -0.1f, 0, 0, 0},
      {"brake takes 0.2 off each axis", 76, 1, 1, 1, -1, 0, 0.8f, -0.8f},
      {"negative brake boosts the fast axis and stops the slow one", 76, 1, -1, 1, 0.1f, 0, 1.2f, 0},
      {"brake strength 0: 5 does nothing, not even damping", 76, 1, 0, 1, -1, 1, 1, -1},
      {"keypad minus steers nothing", 74, 1, 1, 1, 1, 0, 1, 1},
      {"a release code damps a rebound", 72 + 128, 1, 1, 0, -1, 1, 0, -0.8f},
      {"damping stops a slow rebound", 200, 1, 1, 0, 0.1f, 1, 0, 0},
      {"no damping without a rebound", 200, 1, 1, 0, -1, 0, 0, -1},
      {"a keypad key is not damped", 75, 1, 1, 0, -1, 1, -0.2f, -1},
  };
  for (const RuleCase& c : cases) {
    g.steeringAcceleration = c.a;
    g.brakeStrength = c.b;
    g.vx = c.vx;
    g.vy = c.vy;
    g.verticalFlag = c.verticalFlag;
    // Preset to a value the brake does not produce, so the check below can tell a pass that braked
    // from one that left the phase alone.
    g.wobblePhase = 0.05f;
    steeringRules(p, c.code);
    EXPECT_EQ(g.vx, c.expectVx) << c.what;
    EXPECT_EQ(g.vy, c.expectVy) << c.what;
    // Code 76 counts as braking only with a nonzero strength; a negative strength still resets the
    // phase to -0.002, although it speeds the fast axis up.
    const bool braked = c.code == 76 && c.b != 0;
    EXPECT_EQ(g.wobblePhase, braked ? -0.002f : 0.05f) << c.what;
  }
}

TEST_F(Steering, SpaceBursts) {
  g.savedInputMode = 1;  // a replay: the burst leaves at once
  g.inputMode = kReplay;
  // The burst leaves by throwing a JumpTo, which jumpOf turns into the entry compared here.
  EXPECT_EQ(jumpOf([](Program& q) { steeringRules(q, 57); }), Entry::RestartEntry);
  EXPECT_EQ(seen.last, AttemptOutcome::Burst);
}

TEST_F(Steering, KeyboardTheLatestEventWinsAndTheBufferEmpties) {
  p.pc.keyboard.keyDown(72, 0);
  p.pc.keyboard.keyDown(77, 0);  // 8 still held, 6 pressed later
  keyboardSteering(p);
  EXPECT_EQ(g.vx, 0.2f);
  EXPECT_EQ(g.vy, 0) << "only the latest key steers";
  EXPECT_FALSE(p.pc.keyboard.waiting());
  // The release becomes code 77 + 128 = 205. It adds no second step to vx, and the held 8 does not
  // take over, since the code follows events and not the set of keys that are down.
  p.pc.keyboard.keyUp(77);  // 8 is still down, but the latest event is the release of 6
  keyboardSteering(p);
  EXPECT_EQ(g.vx, 0.2f);
  EXPECT_EQ(g.vy, 0);
  EXPECT_EQ(g.steeringCode, 77 + 128);
}

TEST_F(Steering, DeadZone) {
  // The result is -1 for true and 0 for false. The limit lies at 35 on both sides of zero and the
  // value is not rounded first: 34.9 is still inside.
  for (auto [v, expected] : {std::pair{0.0f, -1.0f}, {34.0f, -1.0f}, {34.9f, -1.0f}, {35.0f, 0.0f},
                             {-34.0f, -1.0f}, {-35.0f, 0.0f}, {200.0f, 0.0f}})
    EXPECT_EQ(deadZoneTest(v), expected) << v;
}

// expectCode is the keypad scan code the stick position is translated into, such as 73 for up and
// right; 128 stands for a centred stick with no button.
struct JoystickCase {
  const char* what;
  int stickX, stickY;
  bool button1, button2;
  float expectVx, expectVy;
  float expectCode;
};

TEST_F(Steering, JoystickFromTheCalibratedReadings) {
  const JoystickCase cases[] = {
      {"34 counts from the left reading steers left", 10 + 34, 100, false, false, -0.2f, 0, 75},
      {"35 counts away does not", 10 + 35, 100, false, false, 0, 0, 128},
      {"right", 190, 100, false, false, 0.2f, 0, 77},
      {"up and right", 190, 10, false, false, 0.2f, -0.2f, 73},
      {"down and left", 10, 190, false, false, -0.2f, 0.2f, 79},
      {"the left button brakes a centred stick", 100, 100, true, false, 0.8f, -0.8f, 76},
      {"a pushed stick ignores the buttons", 10, 100, true, false, 1 - 0.2f, -1, 75},
  };
  for (const JoystickCase& c : cases) {
    g.joyLeftX = 10;
    g.joyRightX = 190;
    g.joyUpY = 10;
    g.joyDownY = 190;
    g.portAtRelease = 0xF0;
    g.portBeforePress = 0xE0;  // button 1 held
    // The button cases start in motion because a brake on a resting bubble would show nothing: 1
    // and -1 become 0.8 and -0.8. In the pushed-stick case vy must stay -1, which shows that the
    // brake was skipped.
    const float vx0 = c.button1 ? 1.0f : 0.0f, vy0 = c.button1 ? -1.0f : 0.0f;
    g.vx = vx0;
    g.vy = vy0;
    p.pc.gamePort.axisX = c.stickX;
    p.pc.gamePort.axisY = c.stickY;
    p.pc.gamePort.setButton(1, c.button1);
    p.pc.gamePort.setButton(2, c.button2);
    joystickSteering(p);
    EXPECT_EQ(g.vx, c.expectVx) << c.what;
    EXPECT_EQ(g.vy, c.expectVy) << c.what;
    EXPECT_EQ(g.steeringCode, c.expectCode) << c.what;
  }
}

TEST_F(Steering, JoystickOtherButtonBursts) {
  g.portAtRelease = 0xF0;
  g.portBeforePress = 0xE0;
  g.joyLeftX = 10, g.joyRightX = 190, g.joyUpY = 10, g.joyDownY = 190;
  g.savedInputMode = 2;
  g.inputMode = kReplay;
  // Button 2 is not the one behind the calibrated press byte, so it bursts the bubble where button
  // 1 would brake.
  p.pc.gamePort.setButton(2, true);
  EXPECT_EQ(jumpOf(joystickSteering), Entry::RestartEntry);
  EXPECT_EQ(seen.last, AttemptOutcome::Burst);
}

TEST_F(Steering, JoystickEqualPortBytesBrakeEveryPass) {
  g.portAtRelease = g.portBeforePress = 0xF0;  // the calibration saw no change
  g.joyLeftX = 10, g.joyRightX = 190, g.joyUpY = 10, g.joyDownY = 190;
  g.vx = 1;
  // Two passes with no button held take 0.2 each, from 1 to 0.6.
  joystickSteering(p);
  joystickSteering(p);
  EXPECT_FLOAT_EQ(g.vx, 0.6f) << "a released stick brakes";
  g.brakeStrength = 0;
  g.verticalFlag = 1;
  g.vy = -1;
  joystickSteering(p);
  EXPECT_FLOAT_EQ(g.vx, 0.6f);
  // This differs from keypad 5 in the rules table, where code 76 with brake strength 0 leaves a
  // rebound undamped.
  EXPECT_EQ(g.vy, -0.8f) << "without a brake strength it damps the rebound";
}

// A replay with its recording in slot 2, as the level start leaves it.
struct Replay : Steering {
  // savedInputMode is the device handed back when the replay ends. The keypad frame is drawn first
  // because the passes light and clear cells in it.
  void SetUp() override {
    g.savedInputMode = kKeyboard;
    g.inputMode = kReplay;
    drawKeypadFrame(p);
  }
  // Each byte steers one pass and is the scan code plus 5: 81 is the brake (76), 82 is key 6 (77),
  // 77 is key 8 (72) and 62 is space (57).
  void recording(std::vector<uint8_t> bytes) {
    OpenFile f;
    f.name = "DAT\\LEV_000.LOG";
    f.data = std::move(bytes);
    p.pc.files.slots[2] = std::move(f);
  }
  // Runs one whole game-loop pass and returns the entry it jumped to, or nullopt if play goes on.
  // Other exceptions are not caught and fail the test.
  std::optional<Entry> pass() {
    try {
      gameLoopPass(p);
    } catch (const JumpTo& j) {
      return j.entry;
    }
    return std::nullopt;
  }
};

TEST_F(Replay, Byte62BurstsInTheFirstPassWithoutALifeLost) {
  recording({62});
  EXPECT_EQ(pass(), Entry::RestartEntry);
  EXPECT_EQ(seen.last, AttemptOutcome::Burst);
  EXPECT_EQ(g.lives, 3);
  EXPECT_EQ(g.inputMode, kKeyboard) << "the player's device is back";
  EXPECT_FALSE(p.pc.files.isOpen(2));
}

TEST_F(Replay, EmptyRecordingEndsInTheFirstPassBeforeSteering) {
  recording({});
  g.vx = 1;
  EXPECT_EQ(pass(), Entry::RestartEntry);
  EXPECT_EQ(seen.last, AttemptOutcome::RecordingEnded);
  // An unchanged vx shows that the end of the recording is noticed before any steering or movement
  // rule touches the velocity.
  EXPECT_EQ(g.vx, 1);
  EXPECT_FALSE(p.pc.files.isOpen(2));
}

TEST_F(Replay, Byte81BrakesAndLightsTheMiddleCell) {
  recording({81, 82});
  g.vx = 1;
  ASSERT_EQ(pass(), std::nullopt);
  EXPECT_EQ(g.vx, 0.8f);
  EXPECT_EQ(at(585, 431), 12) << "middle cell in the brake colour";
  EXPECT_EQ(at(575, 431), 0);
  ASSERT_EQ(pass(), std::nullopt);
  EXPECT_EQ(at(585, 431), 0) << "the old cell is cleared";
  EXPECT_EQ(at(595, 431), 10) << "key 6 in green";
  EXPECT_EQ(g.shownKeyCode, 77);
}

TEST_F(Replay, ShownKeyCodeIsKeptBetweenReplays) {
  // Byte 77 decodes to 72, the code already stored, so the indicator sees no change and draws
  // nothing.
  g.shownKeyCode = 72;  // left from an earlier replay
  recording({77});
  ASSERT_EQ(pass(), std::nullopt);
  EXPECT_EQ(at(585, 421), 0) << "no highlight until the code changes";
  EXPECT_EQ(g.vy, -0.2f) << "it still steers";
}

TEST_F(Replay, AKeyEndsTheReplay) {
  // The second byte is needed: an exhausted recording also ends with RecordingEnded, so without it
  // the test would pass even if the key were ignored.
  recording({82, 82});
  ASSERT_EQ(pass(), std::nullopt);
  p.pc.keyboard.keyDown(30, 'a');
  p.pc.keyboard.keyDown(30, 'a');  // the Esc test takes one, the replay steering sees the other
  EXPECT_EQ(pass(), Entry::RestartEntry);
  EXPECT_EQ(seen.last, AttemptOutcome::RecordingEnded);
}

}  // namespace
}  // namespace kliv
