// The levels' own behaviours. Each runs once at the end of every game-loop pass while its
// number is the level's special number; on its first pass after a level load (first-pass flag
// 0) it does its set-up, sets the flag and then goes on with the ordinary work of the pass.
// State lives in GameState's position, direction and flag tables, so a copied game plays on
// identically.
#pragma once

namespace kliv {

struct Program;

// 1: switch plates at y = 350 start three moving gaps on the right; a size zone beyond x = 450.
void switchPlates(Program& p);
// 2: eight pistons stabbing down beside the bubble, jaws at x = 550 closing as it moves right.
void pistonsAndJaws(Program& p);
// 3: a mirror ball copying the bubble's motion; it strikes on contact, vanishes off screen.
void mirrorBall(Program& p);
// 4: blocks on a 25-pixel grid pushed onto target cells; the exit opens when all have sunk.
void pushBlocks(Program& p);
// 5: six flickering laser barriers, gates opened by the first rebound, the ship that beams the
// barriers away once the bubble reaches the top left corner.
void barriersAndShip(Program& p);
// 6: the bubble's size swings between 0.5 and 2.
void pulsingSize(Program& p);
// 7 and 8: six coloured columns, each with a gap sliding up and down.
void gapColumns(Program& p);
// 9: a square ring shrinking and growing around the screen centre.
void pulsingRing(Program& p);
// 10: colour 12 flickers like fire; updraft zones lift the bubble.
void fireAndUpdrafts(Program& p);

}  // namespace kliv
