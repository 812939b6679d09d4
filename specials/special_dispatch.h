// The level's own behaviour, run at the end of every pass.
#pragma once

namespace kliv {

struct Program;

// Calls the behaviour of the rounded special number (7 and 8 share one); 11..255 run nothing,
// 256 or more is a run-time failure.
void specialBehaviour(Program& p);

}  // namespace kliv
