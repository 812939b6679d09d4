#include "play/collision.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "frame/pc/numbers.h"
#include "frame/pc/unfinished_picture.h"
#include "frame/program/program.h"
#include "play/bubble.h"
#include "play/bubble_look.h"
#include "play/colour_class.h"
#include "play/outcomes.h"
#include "play/rim_rows.h"
#include "play/sign.h"

namespace kliv {

namespace {

constexpr float kFragileSpeed = 4.0f;  // a fragile wall breaks under anything faster
constexpr int kSlideStart = 5;         // the slide toward the wall tries 5, 4, ... 1 pixels


bool freeAt(Pc& pc, float x, float y) { return isFreeColour(pc.point(x, y)); }

// The fragile wall breaks only when the bubble moves toward the sampled side fast enough.
bool breaksFragileWall(const GameState& g, float sx, float sy) {
  return (std::fabs(g.vx) > kFragileSpeed && sgn(g.vx) == sx) || (std::fabs(g.vy) > kFragileSpeed && sgn(g.vy) == sy);
}

// One slide test: seven rows of the cyclic walk around (px, py), all 28 samples read; the walk
// goes on from here in the next test.
bool slideTestFree(Pc& pc, RimWalk& walk, float radius, float px, float py) {
  bool free = true;
  bool extended = false;
  float c = 0;
  for (;;) {
    for (float sx = -1; sx <= 1; sx += 2)
      for (float sy = -1; sy <= 1; sy += 2)
        if (!freeAt(pc, px + (walk.row() + 1.0f) * sx, py + walk.halfHeight() * sy)) free = false;
    walk.advance();
    const float next = nextRimRow(c, radius);
    if (next > radius) {
      if (extended) break;
      // The row counter gets a second run near the rim: seven rows per test in all.
      extended = true;
      c = radius - 2.0f * (radius / 10.0f);
      continue;
    }
    if (!(next > c)) break;  // a bubble of no size: one row, no hang
    c = next;
  }
  return free;
}

// A rebound probe: the full row sequence of the scan, row 0 reaching R + 1 up and down.
bool probeFree(Pc& pc, float radius, float px, float py) {
  for (RimRows rows(radius); !rows.done(); rows.advance()) {
    const float u = rows.row();
    const float h = u == 0 ? radius + 1.0f : rimHalfHeight(u, radius);
    for (float sx = -1; sx <= 1; sx += 2)
      for (float sy = -1; sy <= 1; sy += 2)
        if (!freeAt(pc, px + (u + 1.0f) * sx, py + h * sy)) return false;
  }
  return true;
}

// Erases the bubble where it is drawn and draws it at the centre, with the aspect it has.
void redrawAtCentre(Program& p, float radius) {
  GameState& g = p.state;
  const UnfinishedPicture redrawing(p.pc);
  bubble_look::draw(p.pc, g.lastDrawnX, g.lastDrawnY, radius, g.aspect, 0, 0);
  g.lastDrawnX = g.bubbleX;
  g.lastDrawnY = g.bubbleY;
  bubble_look::draw(p.pc, g.bubbleX, g.bubbleY, radius, g.aspect, 1, 2);
}

// The rows of a scan with their half-heights, for the radius scanned last: the bubble keeps its
// size for many passes, and each row would cost a square root again.
struct ScanRow {
  float u, h;
};
const std::vector<ScanRow>& scanRows(float radius) {
  thread_local uint32_t lastRadius = 0;
  thread_local std::vector<ScanRow> rows;
  const uint32_t bits = std::bit_cast<uint32_t>(radius);
  if (rows.empty() || bits != lastRadius) {
    rows.clear();
    for (RimRows r(radius); !r.done(); r.advance()) rows.push_back({r.row(), rimHalfHeight(r.row(), radius)});
    lastRadius = bits;
  }
  return rows;
}

}  // namespace

ScanResult scanRim(Program& p) {
  GameState& g = p.state;
  Pc::PointReads read(p.pc);
restart:
  const float radius = bubble_look::kRadius * g.sizeFactor;
  for (const auto& [u, h] : scanRows(radius)) {
    // The four samples of a row, x side by y side from -1 to 1: x + (u + 1) * -1 is x - (u + 1).
    const float across = u + 1.0f;
    for (int side = 0; side < 4; ++side) {
      const float sx = side < 2 ? -1.0f : 1.0f, sy = side & 1 ? 1.0f : -1.0f;
      const float x = side < 2 ? g.bubbleX - across : g.bubbleX + across;
      const float y = side & 1 ? g.bubbleY + h : g.bubbleY - h;
      const int c = read(x, y);
      switch (colourClass(c)) {
        case ColourClass::Free:
          continue;
        case ColourClass::Deadly:
          if (g.collisionsOff == 0) return ScanResult::Burst;
          // A bubble may not grow into an obstacle: it keeps the size it is drawn with.
          if (g.sizeFactor != g.drawnSizeFactor) {
            g.sizeFactor = g.drawnSizeFactor;
            goto restart;
          }
          g.bubbleX = g.lastDrawnX;
          g.bubbleY = g.lastDrawnY;
          g.vx = 0;
          g.vy = 0;
          continue;
        case ColourClass::Goal:
          g.bubbleX = static_cast<float>(roundToInt(g.lastDrawnX));
          g.bubbleY = static_cast<float>(roundToInt(g.lastDrawnY));
          return ScanResult::Goal;
        case ColourClass::FragileWall:
          if (breaksFragileWall(g, sx, sy)) return ScanResult::Burst;
          [[fallthrough]];
        case ColourClass::Wall:
          if (g.sizeFactor != g.drawnSizeFactor) {
            g.sizeFactor = g.drawnSizeFactor;
            goto restart;
          }
          g.bubbleX = g.lastDrawnX;
          g.bubbleY = g.lastDrawnY;
          g.contactColour = static_cast<float>(c);
          wallResponse(p);
          return ScanResult::Wall;
      }
    }
  }
  return ScanResult::Clear;
}

void collisionScan(Program& p) {
  switch (scanRim(p)) {
    case ScanResult::Burst:
      burst(p);
    case ScanResult::Goal:
      levelCompletion(p);
    case ScanResult::Clear:
    case ScanResult::Wall:
      return;
  }
}

void wallResponse(Program& p) {
  GameState& g = p.state;
  if (g.vx == 0 && g.vy == 0) return;
  g.verticalFlag = 0;
  g.horizontalFlag = 0;

  // Direction of motion with its larger component +-1, and that component's speed.
  float dx, dy, m;
  const float ax = std::fabs(g.vx), ay = std::fabs(g.vy);
  if (ax > ay && g.vx != 0) {
    m = ax;
    dx = sgn(g.vx);
    dy = g.vy / m;
  } else if (ay > ax && g.vy != 0) {
    m = ay;
    dy = sgn(g.vy);
    dx = g.vx / m;
  } else {
    m = ay;
    dx = sgn(g.vx);
    dy = sgn(g.vy);
  }

  // Slide up to the wall, making a step smaller only when it is blocked: along a wall one contact
  // can carry the bubble far, which every recording's flight relies on (docs/departures.md).
  const float radius = bubble_look::kRadius * g.sizeFactor;
  RimWalk walk(radius);
  for (int n = kSlideStart; n >= 1;) {
    const float px = g.bubbleX + dx * static_cast<float>(n), py = g.bubbleY + dy * static_cast<float>(n);
    if (slideTestFree(p.pc, walk, radius, px, py)) {
      g.bubbleX = px;
      g.bubbleY = py;
    } else {
      --n;
    }
  }
  redrawAtCentre(p, radius);

  // The first free probe decides: straight on, x reversed, y reversed, both reversed; with no
  // free probe both are reversed.
  float a = 0, b = -1;
  for (;;) {
    if (b == -1 && a == 0) {
      b = 0;
    } else if (b == 0 && a == 0) {
      b = 1;
      dx = -dx;
    } else if (b == 1 && a == 0) {
      b = 0;
      dx = -dx;
      a = 1;
      dy = -dy;
    } else if (b == 0 && a == 1) {
      b = 1;
      dx = -dx;
    } else {
      break;
    }
    if (probeFree(p.pc, radius, g.bubbleX + 2.0f * sgn(dx), g.bubbleY + 2.0f * sgn(dy))) break;
  }

  g.verticalFlag = a;
  g.horizontalFlag = b;
  g.vy = dy * m;
  g.vx = dx * m;
  if (g.verticalFlag == 1) {
    g.vy = g.vy * g.reboundFactor;
    g.bubbleY = g.bubbleY + g.vy;
  }
  if (g.horizontalFlag == 1) {
    g.vx = g.vx * g.reboundFactor;
    g.bubbleX = g.bubbleX + g.vx;
  }
  if (g.bubbleX != g.lastDrawnX || g.bubbleY != g.lastDrawnY) redrawAtCentre(p, radius);
}

}  // namespace kliv
