#include "closing/night_sequence.h"

#include <cmath>

#include "closing/skip_to_closing.h"
#include "play/bubble_look.h"

namespace kliv {

namespace {

// The bubble's highlight: the upper-left part of its outline.
constexpr draw::ArcRange kHighlight = bubble_look::kHighlight;

// Colours of the night sequence.
constexpr float kOutline = 1, kShimmer = 2, kSky = 3, kSun = 4, kGround = 5, kStar = 7, kShimmerLight = 11;

constexpr float kDiscRadius = 30;

// Every pixel of the drawing page becomes colour 0.
void clearPage(Pc& pc) { pc.setGraphicsViewport(0, 0, 639, 349, 0.0f); }

// A filled disc of radius 30 in the opening's colour, with a rim.
void openingDiscShape(Plopp& p) {
  NightValues& n = p.state.night;
  p.pc.circle(n.cx, n.cy, kDiscRadius, kSky);
  p.pc.paint(n.cx, n.cy, kStar, kSky);
}

// The landscape of the fade-in and the sunset, drawn whole in every frame so that no clear is
// needed: sky, stars, the sun around (400, sunY) filled from fillY, and the ground over the sun's
// lower part.
void landscape(Plopp& p, float sunY, float fillY) {
  Pc& pc = p.pc;
  pc.filledBox(0, 0, 639, 200, kSky);
  for (int i = 0; i < kRandomStars; ++i) pc.pset(p.state.stars[i].x, p.state.stars[i].y, kStar);
  pc.circle(400, sunY, 80, kSun);
  pc.paint(400, fillY, kSun, kSun);
  pc.filledBox(0, 201, 639, 349, kGround);
}

void bubble(Plopp& p) {
  NightValues& n = p.state.night;
  const float radius = 10 * n.s;
  bubble_look::draw(p.pc, n.cx, n.cy, radius, std::nullopt, kOutline, kShimmer);
}

}  // namespace

void keyCheck(Pc& pc) {
  if (!pc.readKey().empty()) skipToClosing();
}

void flip(Plopp& p) {
  int& page = p.state.night.page;
  p.pc.setPages(page, 1 - page);
  page = 1 - page;
}

void nightSetup(Plopp& p) {
  Pc& pc = p.pc;
  NightValues& n = p.state.night;
  n = NightValues{};
  n.page = 0;
  pc.setMode(DisplayMode::Paged640x350);
  pc.setPages(n.page, 1 - n.page);
  n.page = 1 - n.page;
  pc.clearScreen();

  pc.setPaletteEntry(kOutline, 7, 20, 63);
  pc.setPaletteEntry(kShimmer, 15, 40, 63);
  for (float entry : {kSky, kSun, kGround, kStar}) pc.setPaletteEntry(entry, 0, 0, 0);
  n.cy = 240;
  n.cx = 320;
  n.asp = 0.76f;

  // Each star is a sky pixel not taken yet: a pick off the sky box (x rounds to 640) or onto an
  // earlier star (already turned to 0) is drawn again.
  pc.filledBox(0, 0, 639, 200, kSky);
  p.state.stars.assign(kStarCount, Star{});
  for (int i = 0; i < kRandomStars; ++i) {
    float x = 0, y = 0;
    do {
      x = pc.random() * 640;
      y = pc.random() * 200;
    } while (pc.point(x, y) != kSky);
    pc.pset(x, y, 0);
    p.state.stars[i] = {x, y};
  }

  n.s = 2;
  clearPage(pc);
  openingDiscShape(p);
  flip(p);
  pc.clearScreen();
  openingDiscShape(p);

  pc.setPaletteEntry(kStar, 63, 31, 63);
  pc.setPaletteEntry(kSky, 40, 16, 40);
  // The program's first delay: it only measures the calibration count.
  float units = 1;
  pc.calibratedDelay(units, p.state.delayCount);
}

void openingDisc(Plopp& p) {
  Pc& pc = p.pc;
  NightValues& n = p.state.night;
  for (float r = 2; r <= 30; r += 2) {
    flip(p);
    clearPage(pc);
    const float radius = 10 * n.s;
    pc.circle(n.cx, n.cy, kDiscRadius, kStar);
    pc.paint(n.cx, n.cy, kStar, kStar);
    pc.circle(n.cx, n.cy, r, kSky);
    pc.paint(n.cx, n.cy, 0, kSky);
    pc.circle(n.cx, n.cy, kDiscRadius, kSky);
    if (bubble_look::highlightRadius(radius) <= r) {
      pc.circle(n.cx, n.cy, bubble_look::highlightRadius(radius), kShimmer, kHighlight);
      if (r >= radius) pc.circle(n.cx, n.cy, radius, kOutline);
    }
    keyCheck(pc);
  }
}

void breakingRing(Plopp& p) {
  Pc& pc = p.pc;
  NightValues& n = p.state.night;
  for (float a = 0; a <= 0.8f; a += 0.05f) {
    flip(p);
    clearPage(pc);
    pc.circle(n.cx, n.cy, kDiscRadius, kSky);
    // Four gaps around the rim's right, top, left and bottom, widening with a.
    pc.circle(n.cx, n.cy, kDiscRadius, 0, draw::ArcRange{6.28f - a, a});
    pc.circle(n.cx, n.cy, kDiscRadius, 0, draw::ArcRange{1.57f - a, 1.57f + a});
    pc.circle(n.cx, n.cy, kDiscRadius, 0, draw::ArcRange{3.14f - a, 3.14f + a});
    pc.circle(n.cx, n.cy, kDiscRadius, 0, draw::ArcRange{4.71f - a, 4.71f + a});
    bubble(p);
    keyCheck(pc);
  }
  pc.setPaletteEntry(kStar, 0, 0, 0);
  pc.setPaletteEntry(kSky, 0, 0, 0);
}

void growingBubble(Plopp& p) {
  Pc& pc = p.pc;
  NightValues& n = p.state.night;
  for (n.s = 2; n.s <= 10; n.s += 0.1f) {
    flip(p);
    clearPage(pc);
    bubble(p);
    keyCheck(pc);
  }
}

void landscapeFadesIn(Plopp& p) {
  Pc& pc = p.pc;
  NightValues& n = p.state.night;
  n.ph = 0;
  for (n.s = 70; n.s >= 18; n.s -= 0.5f) {
    flip(p);
    landscape(p, 150, 190);
    n.k = 1 - (n.s - 18) / 52;
    const float k = n.k;
    pc.setPaletteEntry(kSky, 0, 0, 63 * k);
    pc.setPaletteEntry(kSun, 63 * k, 63 * k, 0);
    pc.setPaletteEntry(kGround, 10 * k, 50 * k, 10 * k);
    pc.setPaletteEntry(kStar, 0, 0, 63 * k);
    n.asp = std::sin(n.ph) * 0.05f + 0.76f;
    n.ph += 0.5f;
    // The bubble, and a large ring closing in on it.
    pc.circle(n.cx, n.cy, 100, kOutline, std::nullopt, n.asp);
    pc.circle(n.cx, n.cy, 67, kShimmer, kHighlight, n.asp);
    pc.circle(n.cx, n.cy, 10 * n.s, kShimmer);
    pc.circle(n.cx, n.cy, 6.6f * n.s, kShimmerLight, kHighlight);
    keyCheck(pc);
  }
}

void sunset(Plopp& p) {
  Pc& pc = p.pc;
  NightValues& n = p.state.night;
  for (float f = 100; f >= 50; f -= 25) pc.playTone(5 * (100 + f), (350 - f) / 1000);
  n.ph = 0;
  n.k = 1;
  n.dy = 0;
  n.asp2 = 1.52f - n.asp;
  n.done = false;
  while (n.k >= 0) {
    flip(p);
    n.dy = (1 - n.k) * 110;
    landscape(p, 150 + n.dy, 150 + n.dy);
    const float k = n.k;
    pc.setPaletteEntry(kSky, 0, 0, 63 * k);
    pc.setPaletteEntry(kSun, 23 * k + 40, 63 * k, 0);
    pc.setPaletteEntry(kGround, 10 * k + 15 * (1 - k), 50 * k, 10 * k);
    pc.setPaletteEntry(kStar, 0, 63 * (1 - k), 63);
    if (!n.done) {
      pc.circle(n.cx, n.cy, 100 * k, kOutline, std::nullopt, n.asp);
      pc.circle(n.cx, n.cy, 200 * k / 3, kShimmer, kHighlight, n.asp);
      pc.circle(n.cx, n.cy, 180 * k, kShimmer, std::nullopt, n.asp2);
      pc.circle(n.cx, n.cy, 120 * k, kShimmerLight, kHighlight, n.asp2);
    }
    if (n.k == 0) {
      n.k = -1;
      n.done = true;
    } else {
      n.k -= 0.0025f;
      // One frame more is drawn at k = 0, without the bubble.
      if (n.k < 0) {
        n.k = 0;
        n.done = true;
      }
    }
    // The bubble drifts toward (400, 200) while it shrinks.
    n.cx = 320 + 80 * (1 - n.k);
    n.cy = 240 - 40 * (1 - n.k);
    n.asp = std::sin(n.ph) * 0.1f + 0.76f;
    n.ph += 0.2f;
    n.asp2 = 1.52f - n.asp;
    keyCheck(pc);
  }
}

void nightSequence(Plopp& p) {
  nightSetup(p);
  openingDisc(p);
  breakingRing(p);
  growingBubble(p);
  landscapeFadesIn(p);
  sunset(p);
  fallingStars(p);
  groundFadesOut(p);
}

}  // namespace kliv
