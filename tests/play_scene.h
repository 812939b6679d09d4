// The common start of the play tests: a bubble of radius 10 drawn in an empty 640 x 480 screen
// (in its middle unless a test says where), three lives, no steering device, and a record of how
// the attempt ended.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frame/program/control.h"
#include "frame/program/program.h"
#include "play/bubble.h"

namespace kliv::testing {

// Runs a routine of the game on p; the entry point it jumped to, if it left.
inline std::optional<Entry> jumpOf(Program& p, void (*routine)(Program&)) {
  try {
    routine(p);
  } catch (const JumpTo& j) {
    return j.entry;
  }
  return std::nullopt;
}

struct OutcomeLog : PlayObserver {
  std::optional<AttemptOutcome> last;
  void outcome(const Program&, AttemptOutcome o) override { last = o; }
};

struct PlayScene {
  Program p;
  GameState& g = p.state;
  OutcomeLog seen;

  // The bubble drawn at (x, y).
  explicit PlayScene(float x = 320, float y = 240) {
    p.observer = &seen;
    p.pc.setMode(DisplayMode::High640x480);
    g.delayCount = 5000;
    g.inputMode = 0;
    g.lives = 3;
    g.sizeFactor = 1;
    g.bubbleX = x;
    g.bubbleY = y;
    bubbleDrawing(p);
  }
  PlayScene(const PlayScene&) = delete;  // the observer points into this scene
  PlayScene& operator=(const PlayScene&) = delete;
  std::optional<Entry> jumpOf(void (*routine)(Program&)) { return testing::jumpOf(p, routine); }
  int at(int x, int y) const { return p.pc.video.pages[0][static_cast<std::size_t>(y) * 640 + x]; }
  std::vector<uint8_t> screen() const { return p.pc.video.pages[0]; }
  // The bubble erased and drawn again at (x, y).
  void moveBubble(float x, float y) {
    eraseBubble(p);
    g.bubbleX = x;
    g.bubbleY = y;
    bubbleDrawing(p);
  }
  void box(float x1, float y1, float x2, float y2, float colour) { p.pc.filledBox(x1, y1, x2, y2, colour); }
  // Wall (colour 7) from inner pixels off the bubble's centre out to the square reach pixels
  // around it: a scan then shows as contact colour 7 instead of a burst.
  void wallRing(int inner, int reach) {
    const int cx = static_cast<int>(g.bubbleX), cy = static_cast<int>(g.bubbleY);
    for (int y = cy - reach; y <= cy + reach; ++y)
      for (int x = cx - reach; x <= cx + reach; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) >= inner * inner)
          p.pc.pset(static_cast<float>(x), static_cast<float>(y), 7);
  }
  // Wall from one pixel outside the scan circle outward, 20 pixels thick.
  void wallRingOutsideScan() {
    const int r = static_cast<int>(g.bubbleRadius) + 1;
    wallRing(r, r + 20);
  }
};

}  // namespace kliv::testing
