// Transfers of control that leave the running flow for good. They are thrown by [[noreturn]]
// functions and end at a program's top-level trampoline (kliv's runKliv, plopp's runPlopp), the
// page's programs included; a catch elsewhere only adds to a failure's cause or notes an end on
// its way there and throws it on. What a host throws before the run begins ends at the program's
// main. Nothing else uses exceptions.
// They derive from no std::exception on purpose, so no catch of library errors swallows one.
#pragma once

#include <string>

namespace kliv {

struct ControlTransfer {
  virtual ~ControlTransfer() = default;
};

// The program ends with this exit status (menu quit, window closed, script done).
struct ProgramEnd : ControlTransfer {
  int status = 0;
  explicit ProgramEnd(int s) : status(s) {}
};

// A run-time failure: a missing or bad data file, an invalid argument to a service. The cause is
// for the developer's line on stderr; the player sees the program's own error screen.
struct RuntimeFailure : ControlTransfer {
  std::string cause;
  explicit RuntimeFailure(std::string c) : cause(std::move(c)) {}
};

[[noreturn]] inline void endProgram(int status) { throw ProgramEnd(status); }
[[noreturn]] inline void fail(std::string cause) { throw RuntimeFailure(std::move(cause)); }

}  // namespace kliv
