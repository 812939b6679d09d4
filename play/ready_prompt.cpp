#include "play/ready_prompt.h"

#include <cstdlib>

#include "frame/program/program.h"

namespace kliv {

namespace {

// Text row 13, columns 30 to 51: the 22 characters of the prompt.
constexpr float kLeft = 232, kTop = 192, kRight = 407, kBottom = 207;

struct Blink {
  Pc& pc;
  const Block& without;  // the screen as it was
  const Block& with;     // the prompt over it
  float delayCount;
  float counter = 0;
  float toggle = 0;

  // One call per poll: the period is a number of polls proportional to delayCount, so it lasts
  // about the same real time on any machine.
  void poll() {
    counter = counter + 1;
    if (counter > delayCount / 4.0f) {
      counter = 0;
      toggle = 1.0f - toggle;
      pc.putBlock(kLeft, kTop, toggle == 1 ? with : without, draw::PutAction::Replace);
    }
  }
};

}  // namespace

void readyPrompt(Program& p) {
  Pc& pc = p.pc;
  const Block before = pc.getBlock(kLeft, kTop, kRight, kBottom);
  pc.setTextColour(14);
  pc.setCursor(13, 30);
  pc.printText("BEREITMACHEN...", false);
  pc.setTextColour(10);
  pc.printText(" TASTE!", false);
  // Printing blanked the cells; combining the old picture back in puts the text over the level
  // graphics, in its own colours where they were black.
  pc.putBlock(kLeft, kTop, before, draw::PutAction::Xor);
  const Block prompt = pc.getBlock(kLeft, kTop, kRight, kBottom);

  Blink blink{pc, before, prompt, p.state.delayCount};
  for (int i = -5; i <= 5; ++i) pc.playTone(static_cast<float>(std::abs(i) * 520 + 100), 0.1f);
  blink.counter = 6;  // the sweep's counter, left where the sweep ended
  pc.flushKeyboard();

  const float mode = p.state.inputMode;
  if (mode == static_cast<float>(kKeyboard)) {
    // Any key, Esc included, only starts the attempt.
    for (;;) {
      const bool key = !pc.readKey().empty();
      blink.poll();
      if (key) break;
    }
  } else if (mode == static_cast<float>(kJoystick)) {
    // The button must be up and its latch clear before a press counts.
    for (int i = 0; i < 11; ++i) {
      while (pc.buttonLatched() || pc.buttonDown()) {
      }
    }
    while (!pc.buttonDown()) {
      const bool key = !pc.readKey().empty();
      pc.buttonLatched();
      blink.poll();
      if (key) break;
    }
  }
  pc.putBlock(kLeft, kTop, before, draw::PutAction::Replace);
  pc.flushKeyboard();
}

}  // namespace kliv
