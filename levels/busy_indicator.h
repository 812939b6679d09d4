// The once-per-second busy indicator of the level loader.
#pragma once

namespace kliv {

struct Program;

// Arms the indicator: once a second, between two loading steps, the border alternates between
// (63, 0, 63) and (0, 25, 63), the key buffer is emptied and a key still held is waited for.
// Its phase is the program's busyPhase.
void armBusyIndicator(Program& p);
void disarmBusyIndicator(Program& p);

}  // namespace kliv
