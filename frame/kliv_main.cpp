// kliv: a bubble on a long journey.
#include <exception>
#include <iostream>

#include "frame/control.h"
#include "frame/host/options.h"
#include "frame/pc/transfer.h"
#include "frame/host/pacer.h"
#include "frame/program.h"
#include "tests/frames/frame_log.h"

int main(int argc, char** argv) {
  std::string error;
  std::optional<kliv::HostOptions> options = kliv::parseHostOptions(argc, argv, error);
  if (!options) {
    std::cerr << "kliv: " << error << "\nTry 'kliv --help'.\n";
    return 2;
  }
  if (options->help) {
    std::cout << "Usage: kliv [OPTION]...\nThe game. Without options it opens its window.\n\n"
              << kliv::hostOptionsHelp()
              << "  --version            show the version\n";
    return 0;
  }
  if (options->version) {
    std::cout << kliv::versionLine("kliv");
    return 0;
  }
  // The window's settings file is ours (headless runs use one only with --config).
  options->userSettings = true;
  // The program object is large (screen pages); keep it off the stack.
  auto program = std::make_unique<kliv::Program>();
  try {
    // Only a test asks for it (KLIV_FRAME_LOG); it watches play and the window's frames.
    const std::unique_ptr<kliv::FrameLog> frameLog = kliv::FrameLog::fromEnvironment();
    kliv::setFrameSink(frameLog.get());
    program->observer = frameLog.get();
    std::unique_ptr<kliv::Host> host = kliv::makeHost(*options, program->pc);
    return kliv::runKliv(*program);
  } catch (const kliv::ProgramEnd& end) {
    return end.status;  // the host gave up before the program started
  } catch (const std::exception& e) {
    std::cerr << "kliv: " << e.what() << "\n";  // before the game runs, or in a host's last words
    return 1;
  }
}
