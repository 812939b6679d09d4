#include "specials/special_dispatch.h"

#include <string>

#include "frame/pc/numbers.h"
#include "frame/pc/transfer.h"
#include "frame/program.h"

namespace kliv {
namespace {

// Level files name at most ten behaviours; a byte-sized number above them names nothing yet.
constexpr int kLastBehaviour = 10;
constexpr int kFirstInvalidNumber = 256;

// The ten level behaviours. Their routines are not part of this build yet: every case is empty,
// so a level that names one plays as a static drawing until its behaviour arrives.
void runLevelBehaviour(Program& /*p*/, int number) {
  switch (number) {
    case 1:  // switch plates, moving gaps and the size zone
      break;
    case 2:  // pistons and closing jaws
      break;
    case 3:  // mirror ball
      break;
    case 4:  // pushable blocks
      break;
    case 5:  // laser barriers, gates and the ship
      break;
    case 6:  // pulsing size
      break;
    case 7:  // gap columns (7 and 8 are one behaviour)
    case 8:
      break;
    case 9:  // pulsing ring
      break;
    case kLastBehaviour:  // fire and updrafts
      break;
    default:
      break;
  }
}

}  // namespace

void specialBehaviour(Program& p) {
  const int number = roundToInt(p.state.specialNumber);
  if (number >= kFirstInvalidNumber) fail("special behaviour " + std::to_string(number) + " does not exist");
  if (number >= 1 && number <= kLastBehaviour) runLevelBehaviour(p, number);
}

}  // namespace kliv
