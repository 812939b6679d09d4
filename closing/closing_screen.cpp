#include "closing/closing_screen.h"

#include <cmath>

#include "frame/pc/numbers.h"
#include "levels/picture.h"
#include "play/bubble_look.h"

namespace kliv {

namespace {

constexpr draw::ArcRange kHighlight = bubble_look::kHighlight;
constexpr float kBubbleY = 190;

// The gradient band: 22 tiles of 29 pixels from x = 0, and one more ending exactly at x = 639.
constexpr float kTileWidth = 29, kBandY = 235, kLastTileX = 611;
constexpr int kTiles = 22;

// Sparks fly from x = 160 to 480 at heights 145..235 above the band.
constexpr float kSparkStartX = 160, kSparkEndX = 480;

}  // namespace

void gradientPalette(Pc& pc, float k) {
  pc.setPaletteEntry(kBorderRegister, 63 * k, 63 * k, 0);
  // Dark blue to blue, then green rising over full blue to cyan.
  for (int i = 0; i <= 8; ++i) pc.setPaletteEntry(static_cast<float>(i), 0, 0, (43.0f * i / 8 + 20) * k);
  for (int i = 9; i <= 15; ++i) pc.setPaletteEntry(static_cast<float>(i), 0, (63.0f * i - 378) * k / 9, 63 * k);
}

int fadeOut(Pc& pc, float& k) {
  int steps = 0;
  for (; k >= 0; k -= 0.01f, ++steps) gradientPalette(pc, k);
  return steps;
}

Spark newSpark(Pc& pc, float x) {
  Spark s;
  s.x = x;
  s.y = pc.random() * 90 + 145;
  s.v = pc.random() * 10 + 3;
  return s;
}

void moveSpark(Pc& pc, Spark& spark) {
  pc.pset(spark.x, spark.y, 0);
  spark.x += spark.v;
  if (spark.x > kSparkEndX) spark = newSpark(pc, kSparkStartX);
  // Brightest in the middle of the screen, dark at both ends of the flight.
  const float colour = std::fabs(15 - std::fabs(spark.x - 320) / 11);
  pc.pset(spark.x, spark.y, static_cast<float>(roundToInt(colour)));
}

void startClosingScreen(Plopp& p) {
  Pc& pc = p.pc;
  PloppState& st = p.state;
  st.stars.clear();
  st.stars.shrink_to_fit();
  st.sparks.clear();
  for (int i = 0; i < kSparkCount; ++i) {
    // x first: the generator's order is part of the sequence.
    const float x = pc.random() * 319 + 160;
    st.sparks.push_back(newSpark(pc, x));
  }
  pc.setMode(DisplayMode::High640x480);
  pc.clearScreen();
  for (int i = 0; i <= kBorderRegister; ++i) pc.setPaletteEntry(static_cast<float>(i), 0, 0, 0);
  st.closing = ClosingValues{};
  st.closing.k = 0;
  // Drawn once, while everything is black.
  for (int i = 0; i < kTiles; ++i) drawPicture(pc, kTileWidth * static_cast<float>(i), kBandY, "PICS\\FARBVERL");
  drawPicture(pc, kLastTileX, kBandY, "PICS\\FARBVERL");
  drawPicture(pc, 80, 20, "PICS\\THE");
  drawPicture(pc, 350, 20, "PICS\\END");
  ClosingValues& c = st.closing;
  c.asp = 1;
  c.pasp = 1;
  c.w = 0;
  c.ph = 0;
  c.pr = 10;
  c.pdx = 0;
}

bool closingFrame(Plopp& p) {
  Pc& pc = p.pc;
  ClosingValues& c = p.state.closing;
  if (!pc.readKey().empty()) return false;
  // Once full brightness is reached the palette is left alone.
  if (c.k < 1) {
    c.k += 0.005f;
    if (c.k > 1) c.k = 1;
    gradientPalette(pc, c.k);
  }
  for (Spark& spark : p.state.sparks) moveSpark(pc, spark);

  const float t = std::sin(c.ph);
  c.ph += 0.1f;
  c.r = 5 * t + 15;
  c.dx = 20 * std::cos(0.435f * c.ph);

  // Each shape is erased just before its successor is drawn, so the bubbles never vanish whole.
  const float x = 320 + c.dx, px = 320 + c.pdx;
  const float r = c.r, pr = c.pr, asp = c.asp, pasp = c.pasp;
  pc.circle(px, kBubbleY, 2 * pr, 0, std::nullopt, pasp);
  pc.circle(x, kBubbleY, 2 * r, 11, std::nullopt, asp);
  pc.circle(px, kBubbleY, 4 * pr / 3, 0, kHighlight, pasp);
  pc.circle(x, kBubbleY, 4 * r / 3, 15, kHighlight, asp);
  pc.circle(px, kBubbleY, pr, 0, std::nullopt, 2 - pasp);
  pc.circle(x, kBubbleY, r, 7, std::nullopt, 2 - asp);
  pc.circle(px, kBubbleY, 2 * pr / 3, 0, kHighlight, 2 - pasp);
  pc.circle(x, kBubbleY, bubble_look::highlightRadius(r), 13, kHighlight, 2 - asp);

  c.pdx = c.dx;
  c.pr = c.r;
  c.pasp = c.asp;
  c.asp = std::sin(c.w) * 0.1f + 1;
  c.w = c.w + 0.3f - std::fabs(std::sin(c.w) * 0.18f);
  if (c.w > 6.28f) c.w = 0;
  return true;
}

int closingScreen(Plopp& p) {
  startClosingScreen(p);
  while (closingFrame(p)) {
  }
  p.state.sparks.clear();
  return fadeOut(p.pc, p.state.closing.k);
}

}  // namespace kliv
