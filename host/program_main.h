// What the mains of the programs share: the options parsed, --help and --version answered, and
// whatever ends a program before or around its run reported under the program's own name.
#pragma once

#include <functional>

#include "host/options.h"

namespace kliv {

struct ProgramMain {
  const char* name;               // "kliv", "plopp", ...: in every message
  const char* usage;              // the lines --help prints before the options
  bool hasVersion = true;         // --version is offered
  bool userSettings = false;      // the window's settings file is the program's own
  int failureStatus = 1;          // the status of a failure the run does not handle itself
};

// Runs run(options) with the parsed options; returns the program's exit status. A bad option is
// status 2 with one line; a host that gives up ends with its status; any other failure that
// escapes the run is one line "NAME: reason" and failureStatus.
int programMain(const ProgramMain& program, int argc, char** argv, const std::function<int(HostOptions&)>& run);

}  // namespace kliv
