// The game palette fade of exit_portal.h.
#include "frame/program/program.h"
#include "play/exit_portal.h"
#include "play/float_loop.h"
#include "play/game_palette.h"
#include "play/sign.h"

namespace kliv {

void paletteFade(Program& p, float fade) {
  float start = 1.0f - fade, end = fade;
  // One step of 80 idle passes' worth: the fade lasts about the same time on any machine.
  float step = sgn(fade - 0.5f) * 80.0f / p.state.delayCount;
  if (fade >= 2) {
    start = 1;
    end = 1;
    step = 1;
  }
  floatLoop(start, end, step, [&](float t) {
    for (const GamePaletteEntry& e : kGamePalette) p.pc.setPaletteEntry(e.index, e.red * t, e.green * t, e.blue * t);
  });
}

}  // namespace kliv
