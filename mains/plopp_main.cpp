// plopp: the closing sequence that kliv plays after its last level.
#include <unistd.h>

#include <iostream>
#include <memory>

#include "closing/command_line.h"
#include "closing/run_plopp.h"
#include "host/program_main.h"
#include "host/run_choices.h"

int main(int argc, char** argv) {
  const kliv::ProgramMain plopp{.name = "plopp",
                                .usage = "Usage: plopp [OPTION]... TOKEN\nThe closing sequence; kliv starts it with its token.\n",
                                .userSettings = true,
                                .failureStatus = kliv::kPloppFailedStatus};
  return kliv::programMain(plopp, argc, argv, [](kliv::HostOptions& options) {
    // kliv always passes the token (docs/departures.md). Without it, plopp started by hand from a
    // terminal answers on that terminal, as a program at the command prompt would, instead of
    // opening a window just to say no; headless (or with no terminal) the emulated screen shows
    // the answer.
    if (!kliv::tailCarriesToken(options.commandTail) && !options.headless && ::isatty(STDOUT_FILENO)) {
      kliv::refuseOnTerminal(std::cout);
      return kliv::kPloppRefusedStatus;
    }
    // kliv's run goes on here: its sound, speed and picture as the player has them now.
    kliv::applyInheritedChoices(options, std::cerr);
    // The program object is large (screen pages); keep it off the stack.
    auto plopp = std::make_unique<kliv::Plopp>();
    std::unique_ptr<kliv::Host> host = kliv::makeHost(options, plopp->pc);
    return kliv::runPlopp(*plopp, options.commandTail, std::cerr);
  });
}
