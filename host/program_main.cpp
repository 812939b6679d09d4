/*
 * Wraps the run of a program: it parses the options, answers help and version itself, and
 * otherwise passes the options to the callback, turning what the callback throws into an exit
 * status.
 */
#include "host/program_main.h"

#include <exception>
#include <iostream>

#include "frame/pc/transfer.h"

namespace kliv {

int programMain(const ProgramMain& program, int argc, char** argv, const std::function<int(HostOptions&)>& run) {
  std::string error;
  std::optional<HostOptions> options = parseHostOptions(argc, argv, error);
  if (!options) {
    std::cerr << program.name << ": " << error << "\nTry '" << program.name << " --help'.\n";
    return 2;
  }
  // Help comes before version, so it wins when both are given.
  if (options->help) {
    std::cout << program.usage << "\n" << hostOptionsHelp();
    if (program.hasVersion) std::cout << "  --version            show the version\n";
    return 0;
  }
  // For a program without a version the flag is passed over here and the run starts.
  if (options->version && program.hasVersion) {
    std::cout << versionLine(program.name);
    return 0;
  }
  options->programName = program.name;
  options->userSettings = program.userSettings;
  try {
    // Handlers are tried from the top, so the general std::exception has to stay last.
    return run(*options);
  } catch (const ProgramEnd& end) {
    return end.status;  // the host gave up before the program started
  } catch (const RuntimeFailure& failure) {
    std::cerr << program.name << ": " << failure.cause << "\n";
    return program.failureStatus;
  } catch (const std::exception& e) {
    std::cerr << program.name << ": " << e.what() << "\n";  // before the run, or a host's last words
    return program.failureStatus;
  }
}

}  // namespace kliv
