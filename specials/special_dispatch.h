// The level's own behaviour, run at the end of every pass.
#pragma once

namespace kliv {

struct Program;

// The numbers a level file's special record names (Part of the level format: 0 is none).
enum SpecialNumber : int {
  kNoSpecial = 0,
  kSwitchPlates = 1,
  kPistonsAndJaws = 2,
  kMirrorBall = 3,
  kPushBlocks = 4,
  kBarriersAndShip = 5,
  kPulsingSize = 6,
  kGapColumns = 7,
  kGapColumnsEastWind = 8,
  kPulsingRing = 9,
  kFireAndUpdrafts = 10,
  kLastSpecial = kFireAndUpdrafts,
};

// Whether the behaviour draws elements of its own in this colour, which its level may draw in
// place too (the jaws' grey, the crates' targets, the first gap column and the ring in blue):
// there a deadly colour that would mislead elsewhere is the behaviour's business.
bool specialOwnsColour(int number, int colour);

// Calls the behaviour of the rounded special number (7 and 8 share one); 11..255 run nothing,
// 256 or more is a run-time failure.
void specialBehaviour(Program& p);

}  // namespace kliv
