// What kliv-replay and kliv-solve share around the game: their exit statuses, the data root
// they fly on, and one way to run the game for them and report its failures.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "frame/program/program.h"

namespace kliv::tools {

enum PlayToolStatus : int {
  kReached = 0,     // the bubble reached the exit
  kNotReached = 1,  // the attempt ended otherwise
  kWrongLine = 2,   // a wrong command line
  kFailed = 3,      // a file that cannot be read or written, or a failure of the game
  kOutOfMemory = 4, // the memory limit reached, or no more memory to be had
};

// Prepares a fresh program without a host on the data root (dataOption, or when it is empty
// the one beside the executables) and runs body on it. A run-time failure or the program's end
// is reported on standard error as "tool: ..." and gives kFailed; otherwise body's status.
int runOnPreparedProgram(std::string_view tool, const std::string& dataOption,
                         const std::function<int(Program&)>& body);

}  // namespace kliv::tools
