#include "closing/run_plopp.h"

#include <exception>

#include "closing/closing_screen.h"
#include "closing/command_line.h"
#include "closing/night_sequence.h"
#include "closing/skip_to_closing.h"

namespace kliv {

int runPlopp(Plopp& p, std::string_view tail, std::ostream& errors) {
  try {
    // plopp finds the screen as the command prompt left it: the colour text mode.
    p.pc.setMode(DisplayMode::Text80x25);
    if (!tailCarriesToken(tail)) {
      refuseOnScreen(p.pc);
      return kPloppRefusedStatus;
    }
    try {
      nightSequence(p);
    } catch (const SkipToClosing&) {
      // A key at any key check: the rest of the night, the ground's fade included, is skipped.
    }
    closingScreen(p);
    return kPloppDoneStatus;
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (const RuntimeFailure& failure) {
    errors << "plopp: " << failure.cause << "\n";
    return kPloppFailedStatus;
  } catch (const std::exception& e) {
    // What the library throws is a failure like any other: the same report, never an abort.
    errors << "plopp: " << e.what() << "\n";
    return kPloppFailedStatus;
  }
}

}  // namespace kliv
