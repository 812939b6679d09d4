// Collision detection by reading the screen: the rim scan and the wall response.
#pragma once

namespace kliv {

struct Program;

// Samples the rim at the bubble centre; returns, or leaves for a burst or the level completion.
void collisionScan(Program& p);
// After a wall contact: slides the bubble up to the wall, redraws it and makes it rebound.
void wallResponse(Program& p);

// The scan without its way out: Burst and Goal name the outcome collisionScan leaves for (for
// Goal the centre has already been set to the last drawn position in whole pixels); Wall means
// the wall response has run.
enum class ScanResult { Clear, Wall, Burst, Goal };
ScanResult scanRim(Program& p);

}  // namespace kliv
