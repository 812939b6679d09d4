/*
 * Puts the cause on stderr before drawing the error screen, so it is already reported if the
 * screen work throws.
 */
#include "frame/program/error_stop.h"

#include <iostream>

#include "frame/pc/files.h"
#include "frame/pc/host.h"
#include "frame/pc/shown_text.h"
#include "frame/pc/transfer.h"
#include "frame/program/program.h"

namespace kliv {

constexpr int kErrorStopStatus = 1;

int errorStop(Program& p, const std::string& cause) {
  Pc& pc = p.pc;
  std::cerr << "kliv: " << shownText(cause, kLongestShownPath) << dataRootNote(cause, pc.files.root) << "\n";
  pc.stopEverySecond();
  try {
    pc.resetPalette();
    pc.setTextColour(12);
    pc.printText(" Systemfehler... Programm abgebrochen!", true);
    pc.printText("", true);
    // Without a host nothing holds the screen and the stop returns at once.
    if (pc.host) pc.host->holdErrorScreen(pc);
  } catch (const ProgramEnd&) {
    // The window was closed while the message was up: the stop stands.
  } catch (const RuntimeFailure& again) {
    std::cerr << "kliv: while stopping: " << shownText(again.cause, kLongestShownPath) << "\n";
  }
  // Reached after either catch too: the trampoline calls this inside its own handler, which would
  // not catch a new throw.
  return kErrorStopStatus;
}

}  // namespace kliv
