// The last life is gone: the bubble falls into a jar, the lid closes, and it sinks onto a fire.
#include "frame/program/control.h"
#include "frame/program/program.h"
#include "levels/level_start.h"
#include "play/bubble.h"
#include "play/bubble_look.h"
#include "play/outcomes.h"

namespace kliv {
namespace {

constexpr int kFireBands = 12;
constexpr float kFirstFireColour = 3;
constexpr float kTipX = 320, kTipY = 300;

// Twelve nested triangles meeting at the tip, each in its own colour, still black.
void buildFire(Pc& pc) {
  for (int i = 0; i < kFireBands; ++i) {
    const float colour = kFirstFireColour + static_cast<float>(i);
    pc.setPaletteEntry(colour, 0, 0, 0);
    pc.line(kTipX, kTipY, 220 + 5 * static_cast<float>(i), 479, colour);
    pc.lineTo(440 - 10 * static_cast<float>(i), 479, colour);
    pc.lineTo(kTipX, kTipY, colour);
    pc.paint((660 - 5 * static_cast<float>(i)) / 2, 478, colour, colour);
  }
}

// The fire glows up as t grows: dark red outside, orange to yellow inside.
void fireColours(Pc& pc, float t) {
  for (int i = 0; i < kFireBands; ++i) {
    const float fi = static_cast<float>(i);
    pc.setPaletteEntry(kFirstFireColour + fi, 20 * t + 43 * fi * t / 11, 33 * fi * t / 11, 0);
  }
}

// The scene's bubble uses the mode's own aspect, not the wobble.
void sceneBubble(Program& p, float outline, float highlight) {
  const GameState& g = p.state;
  bubble_look::draw(p.pc, g.bubbleX, g.bubbleY, bubble_look::kRadius * g.sizeFactor, std::nullopt, outline, highlight);
}

}  // namespace

void gameOverScene(Program& p) {
  GameState& g = p.state;
  Pc& pc = p.pc;
  pc.flushKeyboard();
  pc.clearScreen();
  g.bubbleX = 320;
  g.bubbleY = 20;
  g.lives = -1;
  g.lastDrawnX = 320;
  g.lastDrawnY = 20;
  g.bubbleRadius = 20;
  g.sizeFactor = 2;
  g.drawnSizeFactor = 2;
  pc.resetPalette();
  g.exitAppearFlag = 0;  // only the palette: no exit comes into view here
  statusDisplayFinish(p);
  pc.setPaletteEntry(6, 63, 63, 63);
  pc.setPaletteEntry(16, 0, 0, 0);
  buildFire(pc);
  pc.filledBox(200, 0, 210, 479, 10);
  pc.filledBox(450, 0, 460, 479, 10);

  float t = 0;
  g.vy = 15;
  int phase = 0;
  for (;;) {
    sceneBubble(p, 0, 0);
    if (!pc.readKey().empty()) {
      popAnimation(p);
      jumpTo(Entry::RestartEntry);
    }
    g.sizeFactor = g.sizeFactor + 0.0025f;
    g.bubbleY = g.bubbleY + g.vy;
    g.bubbleRadius = bubble_look::kRadius * g.sizeFactor;
    if (g.bubbleY > 150 && phase == 0) g.vy = g.vy - 1;
    if (g.bubbleY < 160 && phase == 0 && g.vy < 0) {
      phase = 1;
      pc.filledBox(211, 0, 449, 15, 7);  // the lid
    }
    if (g.bubbleY < 160 && phase == 1) g.vy = g.vy + 1;
    if (g.bubbleY > 300 - bubble_look::kRadius * g.sizeFactor) {
      popAnimation(p);
      jumpTo(Entry::RestartEntry);
    }
    sceneBubble(p, 1, 2);
    fireColours(pc, t);
    if (t < 1) {
      t = t + 0.02f;
      if (t > 1) t = 1;
    }
  }
}

}  // namespace kliv
