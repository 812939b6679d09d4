// The exit disc: it glows up at a level start, opens into a hole for the arriving bubble and
// closes over it with a flash. The glow is palette entry 15, so the disc changes colour without
// being redrawn.
#include "play/exit_portal.h"

#include <cmath>

#include "frame/program/program.h"
#include "play/float_loop.h"

namespace kliv {

namespace {

constexpr float kExit = 15;        // colour of the exit disc
constexpr float kPortalRadius = 15;

// The four arcs around right, up, left and down of half-width t on the disc's rim.
void rimArcs(Pc& pc, float x, float y, float t, float colour) {
  pc.circle(x, y, kPortalRadius, colour, draw::ArcRange{6.28f - t, t});
  pc.circle(x, y, kPortalRadius, colour, draw::ArcRange{1.57f - t, 1.57f + t});
  pc.circle(x, y, kPortalRadius, colour, draw::ArcRange{3.14f - t, 3.14f + t});
  pc.circle(x, y, kPortalRadius, colour, draw::ArcRange{4.71f - t, 4.71f + t});
}

void flash(Pc& pc, float first, float last, float step) {
  floatLoop(first, last, step, [&](float g) { pc.setPaletteEntry(kExit, 63, g / 2.0f + 31.0f, 63); });
}

void glow(Pc& pc, float first, float last, float step) {
  floatLoop(first, last, step, [&](float g) { pc.setPaletteEntry(kExit, g, g / 2.0f, g); });
}

void appear(Pc& pc, float x, float y) {
  pc.setPaletteEntry(kExit, 0, 0, 0);
  pc.circle(x, y, kPortalRadius, kExit);
  pc.paint(x, y, kExit, kExit);
  glow(pc, 0, 63, 0.1f);
  flash(pc, 0, 63, 0.5f);
  flash(pc, 63, 0, -0.5f);
}

void open(Pc& pc, float x, float y) {
  float toggle = 0;
  // A black hole with a rim flickering between colours 2 and 1 grows to the disc's edge.
  floatLoop(2, 15, 0.1f, [&](float r) {
    toggle = 1.0f - toggle;
    pc.circle(x, y, r, 1.0f + toggle);
    pc.paint(x, y, 0, 1.0f + toggle);
    pc.circle(x, y, kPortalRadius, kExit);
  });
  floatLoop(0, 0.8f, 0.02f, [&](float t) { rimArcs(pc, x, y, t, 0); });
}

void close(Program& p, float x, float y) {
  Pc& pc = p.pc;
  floatLoop(0, 0.8f, 0.02f, [&](float t) { rimArcs(pc, x, y, t, kExit); });
  // The disc fills again from its top and bottom edges toward the middle, over the bubble.
  floatLoop(15, 0, -1, [&](float k) {
    const float w = std::sqrt(kPortalRadius * kPortalRadius - k * k) - 1.0f;
    pc.line(x - w, y - k, x + w, y - k, kExit);
    pc.line(x - w, y + k, x + w, y + k, kExit);
    float units = 0.05f;
    pc.calibratedDelay(units, p.state.delayCount);
  });
  flash(pc, 0, 63, 0.5f);
  flash(pc, 63, 0, -0.5f);
  glow(pc, 63, 0, -0.1f);
  pc.setPaletteEntry(kExit, 0, 0, 0);
  pc.circle(x, y, kPortalRadius, 0);
  pc.paint(x, y, 0, 0);
}

}  // namespace

void exitPortalAnimation(Program& p, float x, float y, float mode) {
  if (mode == 0) {
    appear(p.pc, x, y);
  } else if (mode == 1) {
    open(p.pc, x, y);
  } else if (mode == 2) {
    close(p, x, y);
  }
}

}  // namespace kliv
