// The common start of the play tests: a bubble of radius 10 drawn in the middle of an empty
// 640 x 480 screen, three lives, no steering device, and a record of how the attempt ended.
#pragma once

#include <optional>

#include "frame/control.h"
#include "frame/program.h"
#include "play/bubble.h"

namespace kliv::testing {

struct OutcomeLog : PlayObserver {
  std::optional<AttemptOutcome> last;
  void outcome(const Program&, AttemptOutcome o) override { last = o; }
};

struct PlayScene {
  Program p;
  GameState& g = p.state;
  OutcomeLog seen;

  PlayScene() {
    p.observer = &seen;
    p.pc.setMode(DisplayMode::High640x480);
    g.delayCount = 5000;
    g.inputMode = 0;
    g.lives = 3;
    g.sizeFactor = 1;
    g.bubbleX = 320;
    g.bubbleY = 240;
    bubbleDrawing(p);
  }
  // Runs a routine of the game; the entry point it jumped to, if it left.
  std::optional<Entry> jumpOf(void (*routine)(Program&)) {
    try {
      routine(p);
    } catch (const JumpTo& j) {
      return j.entry;
    }
    return std::nullopt;
  }
  int at(int x, int y) const { return p.pc.video.pages[0][static_cast<std::size_t>(y) * 640 + x]; }
};

}  // namespace kliv::testing
