#include "levels/busy_indicator.h"

#include "frame/pc/pc.h"
#include "frame/pc/video.h"

namespace kliv {

void armBusyIndicator(Pc& pc, float& busyPhase) {
  busyPhase = 0;
  pc.onEverySecond([&pc, &busyPhase] {
    busyPhase = 1 - busyPhase;
    pc.setPaletteEntry(kBorderRegister, 63 * busyPhase, 25 * (1 - busyPhase), 63);
    while (!pc.readKey().empty()) {
    }
    // Unlike flushKeyboard, this first empties the buffer and then waits for a release code,
    // reading one key after each code so a held key's repeats do not pile up.
    int code;
    do {
      code = pc.readScanCode();
      pc.readKey();
    } while (code < 100);
  });
}

void disarmBusyIndicator(Pc& pc) { pc.stopEverySecond(); }

}  // namespace kliv
