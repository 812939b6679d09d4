// The joystick calibration learns the readings taken just before each press, and the two port
// bytes of the fifth prompt; the button must be up (and stay up) before a prompt samples.
#include <gtest/gtest.h>

#include "frame/program/control.h"
#include "frame/program/program.h"
#include "frontend/joystick_calibration.h"
#include "test_host.h"

namespace kliv {
namespace {

// joystickCalibration returns only when it is finished, so a test schedules the stick, button and
// key events on the host's virtual clock beforehand. The host is built from p.pc, so p must stay
// declared before it.
struct Calibration : ::testing::Test {
  Program p;
  testing::TestHost host{p.pc};

  Calibration() {
    p.pc.setMode(DisplayMode::Text80x25);
    p.state.delayCount = 5000;
  }
  void stickAt(double seconds, int x, int y) {
    host.at(seconds, [x, y](Pc& pc) { pc.gamePort.axisX = x, pc.gamePort.axisY = y; });
  }
  void buttonAt(double seconds, bool down) {
    host.at(seconds, [down](Pc& pc) { pc.gamePort.setButton(1, down); });
  }
  void pressAt(double seconds) { buttonAt(seconds, true), buttonAt(seconds + 0.1, false); }
  // Prompts count from 0, and the index fits because an answered prompt sounds one tone.
  double okToneAt(std::size_t prompt) const {
    return static_cast<double>(host.tones.at(prompt).start) / kNanosPerSecond;
  }
};

// The stick moves 0.3 s before each press. Every prompt but the last stores one axis, and the
// other axis holds a different value, so a mixed-up axis shows: the first keeps x = 4, not y =
// 101. The port bytes differ by 0x10, the bit that button 1 clears while held.
TEST_F(Calibration, StoresTheReadingsBeforeEachPressAndThePortBytesOfTheLast) {
  const int positions[5][2] = {{4, 101}, {196, 99}, {102, 6}, {98, 193}, {100, 100}};
  for (int i = 0; i < 5; ++i) {
    stickAt(i + 0.5, positions[i][0], positions[i][1]);
    pressAt(i + 0.8);
  }
  joystickCalibration(p);
  EXPECT_EQ(p.state.joyLeftX, 4);
  EXPECT_EQ(p.state.joyRightX, 196);
  EXPECT_EQ(p.state.joyUpY, 6);
  EXPECT_EQ(p.state.joyDownY, 193);
  EXPECT_EQ(p.state.portAtRelease, 0xF0) << "no button held after the release wait";
  EXPECT_EQ(p.state.portBeforePress, 0xE0) << "button 1 held in the last sampling pass";
  ASSERT_EQ(host.tones.size(), 5u);
  for (const Tone& t : host.tones) {
    EXPECT_EQ(t.frequency, 1000);
    EXPECT_EQ(t.ticks, 0.5);
  }
  EXPECT_GT(okToneAt(4), 4.8);
}

// Had the held press answered the second prompt, joyRightX would be 4, since the stick reaches 196
// only at 2.0 s. The loop answers the remaining three prompts at 4.8, 5.8 and 6.8 s.
TEST_F(Calibration, AButtonStillHeldIsWaitedForBeforeTheNextPromptSamples) {
  stickAt(0.5, 4, 100);
  buttonAt(0.8, true);  // held through the second prompt's start ...
  stickAt(2.0, 196, 100);
  buttonAt(3.0, false);  // ... and released only now
  pressAt(3.5);
  for (int i = 2; i < 5; ++i) pressAt(i + 2.8);
  joystickCalibration(p);
  EXPECT_EQ(p.state.joyRightX, 196) << "the second prompt must not take the held press";
  EXPECT_GT(okToneAt(1), 3.5);
}

// Both keys arrive during the third prompt. The 'a' must neither answer it nor remain in the
// keyboard buffer, and Esc leaves by throwing JumpTo, so a normal return is a failure.
TEST_F(Calibration, EscDuringAPromptRestartsTheProgramAndOtherKeysAreConsumed) {
  pressAt(0.8);
  pressAt(1.8);
  host.at(2.3, [](Pc& pc) { pc.keyboard.keyDown(30, 'a'), pc.keyboard.keyUp(30); });
  host.at(2.6, [](Pc& pc) { pc.keyboard.keyDown(1, 27), pc.keyboard.keyUp(1); });
  try {
    joystickCalibration(p);
    FAIL() << "the calibration returned";
  } catch (const JumpTo& jump) {
    EXPECT_EQ(jump.entry, Entry::FullRestart);
  }
  EXPECT_EQ(host.tones.size(), 2u) << "two prompts were answered before Esc";
  EXPECT_FALSE(p.pc.keyboard.waiting());
}

}  // namespace
}  // namespace kliv
