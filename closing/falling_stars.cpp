// The end of the night sequence: the bubble's star rises and bursts while the other stars fall,
// then the ground fades out. Drawn straight onto the page on view, one pixel at a time.
#include <cmath>

#include "closing/night_sequence.h"
#include "closing/skip_to_closing.h"

namespace kliv {

namespace {

constexpr float kStar = 7, kFlash = 15, kSky = 3, kBurst = 12, kGround = 5;
constexpr float kGoneY = -10;  // off the top: a star that has left the sky is no longer drawn

// Nine pixels on a ring of radius 3 around the star, as the burst draws and erases them.
template <typename Each>
void burstRing(const Star& star, Each each) {
  for (float a = 0; a <= 6; a += 0.75f) each(star.x - 3 * std::cos(a), star.y + 3 * std::sin(a));
}

void burst(Plopp& p, const Star& star) {
  Pc& pc = p.pc;
  burstRing(star, [&](float x, float y) { pc.pset(x, y, kBurst); });
  for (float f = 150; f >= 50; f -= 50) pc.playTone(5 * (100 + f), (175 - f) / 1000);
  float units = 0.25f;
  pc.calibratedDelay(units, p.state.delayCount);
  burstRing(star, [&](float x, float y) { pc.pset(x, y, 0); });
}

}  // namespace

void startFallingStars(Plopp& p) {
  NightValues& n = p.state.night;
  // Where the bubble vanished, just above the ground.
  p.state.stars[kBubbleStar] = {400, 200};
  // The sunset's last frame (without the bubble) comes into view, and from now on the page on
  // view is also the one drawn on: nothing is flipped any more.
  const int lastDrawn = 1 - n.page;
  p.pc.setPages(lastDrawn, lastDrawn);
  n.done = false;
  n.any = false;
  n.j = 0;
}

bool fallingStarPass(Plopp& p) {
  Pc& pc = p.pc;
  NightValues& n = p.state.night;
  std::vector<Star>& stars = p.state.stars;
  // The stars whiten. The ramp starts at k = -1, where the sunset ended: the red values below 0
  // reach the register as their low six bits, as the data port passes them.
  if (n.k < 1) {
    n.k += 0.005f;
    if (n.k > 1) n.k = 1;
  }
  pc.setPaletteEntry(kStar, 63 * n.k, 63, 63);

  if (stars[n.j].y > -1) n.any = true;
  ++n.j;
  if (n.j > kBubbleStar) {
    if (!n.any) return false;
    n.any = false;
    n.j = 0;
  }
  Star& star = stars[n.j];
  for (float colour : {kStar, kFlash, kSky, kFlash, 0.0f}) pc.pset(star.x, star.y, colour);

  if (star.y >= 0 && (n.j != kBubbleStar || n.done)) {
    star.y += 1;
  } else if (n.j == kBubbleStar && !n.done) {
    star.y -= 1;  // the bubble's star rises, one pixel a cycle
    if (star.y < 1) {
      n.done = true;
      burst(p, star);
    }
  }
  if (star.y > 200) star.y = kGoneY;
  pc.pset(star.x, star.y, kStar);
  keyCheck(pc);
  return true;
}

void fallingStars(Plopp& p) {
  startFallingStars(p);
  while (fallingStarPass(p)) {
  }
}

void groundFadesOut(Plopp& p) {
  for (float g = 15; g >= 0; g -= 0.01f) p.pc.setPaletteEntry(kGround, g, 0, 0);
}

}  // namespace kliv
