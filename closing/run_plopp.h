// The trampoline of plopp: the command-line check, the night sequence, the closing screen, end.
#pragma once

#include <ostream>
#include <string_view>

#include "closing/plopp_state.h"

namespace kliv {

// Exit statuses of plopp's own.
constexpr int kPloppDoneStatus = 0;
constexpr int kPloppRefusedStatus = 1;  // the tail did not carry the launch token
constexpr int kPloppFailedStatus = 1;   // a run-time failure, reported on errors

// Runs plopp with the command-line tail on p's screen until it ends; returns the exit status.
// A key during the night sequence continues with the closing screen. A run-time failure (a
// missing picture) ends the run with one line on errors; a host ending the run (a window
// closed, a script done) gives the host's status.
int runPlopp(Plopp& p, std::string_view tail, std::ostream& errors);

}  // namespace kliv
