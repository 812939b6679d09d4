#include "specials/special_dispatch.h"

#include <array>
#include <string>

#include "frame/pc/numbers.h"
#include "frame/pc/transfer.h"
#include "frame/program/program.h"
#include "specials/behaviours.h"

namespace kliv {
namespace {

// Level files name at most ten behaviours; a byte-sized number above them names nothing.
constexpr int kFirstInvalidNumber = 256;

// Indexed by special number - 1; 7 and 8 are one behaviour.
constexpr std::array<void (*)(Program&), 10> kBehaviours{
    switchPlates, pistonsAndJaws, mirrorBall, pushBlocks, barriersAndShip,
    pulsingSize,  gapColumns,     gapColumns, pulsingRing, fireAndUpdrafts,
};

}  // namespace

void specialBehaviour(Program& p) {
  const int number = roundToInt(p.state.specialNumber);
  if (number >= kFirstInvalidNumber) fail("special behaviour " + std::to_string(number) + " does not exist");
  if (number >= 1 && number <= static_cast<int>(kBehaviours.size())) kBehaviours[number - 1](p);
}

}  // namespace kliv
