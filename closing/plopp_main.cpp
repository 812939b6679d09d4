// plopp: the closing sequence that kliv plays after its last level.
#include <unistd.h>

#include <exception>
#include <iostream>

#include "closing/command_line.h"
#include "closing/run_plopp.h"
#include "frame/host/options.h"
#include "frame/pc/transfer.h"

int main(int argc, char** argv) {
  std::string error;
  std::optional<kliv::HostOptions> options = kliv::parseHostOptions(argc, argv, error);
  if (!options) {
    std::cerr << "plopp: " << error << "\nTry 'plopp --help'.\n";
    return 2;
  }
  if (options->help) {
    std::cout << "Usage: plopp [OPTION]... TOKEN\nThe closing sequence; kliv starts it with its token.\n\n"
              << kliv::hostOptionsHelp()
              << "  --version            show the version\n";
    return 0;
  }
  if (options->version) {
    std::cout << kliv::versionLine("plopp");
    return 0;
  }
  // The window's settings file is ours (headless runs use one only with --config).
  options->userSettings = true;
  // kliv always passes the token (docs/departures.md). Without it, plopp started by hand from a
  // terminal answers on that terminal, as a program at the command prompt would, instead of
  // opening a window just to say no; headless (or with no terminal) the emulated screen shows the
  // answer.
  if (!kliv::tailCarriesToken(options->commandTail) && !options->headless && ::isatty(STDOUT_FILENO)) {
    kliv::refuseOnTerminal(std::cout);
    return kliv::kPloppRefusedStatus;
  }
  // The program object is large (screen pages); keep it off the stack.
  auto plopp = std::make_unique<kliv::Plopp>();
  try {
    std::unique_ptr<kliv::Host> host = kliv::makeHost(*options, plopp->pc);
    return kliv::runPlopp(*plopp, options->commandTail, std::cerr);
  } catch (const kliv::ProgramEnd& end) {
    return end.status;  // the host gave up before the program started
  } catch (const std::exception& e) {
    std::cerr << "plopp: " << e.what() << "\n";
    return kliv::kPloppFailedStatus;
  }
}
