#include "levels/busy_indicator.h"

#include "frame/program/program.h"

namespace kliv {
namespace {

void busyTick(Program& p) {
  Pc& pc = p.pc;
  float& busyPhase = p.state.busyPhase;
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
}

}  // namespace

void armBusyIndicator(Program& p) {
  p.state.busyPhase = 0;
  p.pc.onEverySecond(busyTick);
}

void disarmBusyIndicator(Program& p) { p.pc.stopEverySecond(); }

}  // namespace kliv
