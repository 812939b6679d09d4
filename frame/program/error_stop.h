// The one failure path of kliv: any run-time failure ends here.
#pragma once

#include <string>

namespace kliv {

struct Program;

// Shows the error screen (default palette, the message in light red at the cursor), names the
// cause on stderr, keeps the screen up until the player dismisses it, and returns the exit status.
int errorStop(Program& p, const std::string& cause);

}  // namespace kliv
