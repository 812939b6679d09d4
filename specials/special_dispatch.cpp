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

struct Special {
  void (*run)(Program&);
  unsigned ownColours;  // bit c: the behaviour draws its own elements in colour c
};

constexpr unsigned bit(int colour) { return 1u << colour; }

// Indexed by special number - 1; 7 and 8 are one behaviour.
constexpr std::array<Special, kLastSpecial> kSpecials{{
    {switchPlates, 0},
    {pistonsAndJaws, bit(5)},
    {mirrorBall, 0},
    {pushBlocks, bit(9)},
    {barriersAndShip, 0},
    {pulsingSize, 0},
    {gapColumns, bit(9)},
    {gapColumns, bit(9)},
    {pulsingRing, bit(9)},
    {fireAndUpdrafts, 0},
}};

}  // namespace

void specialBehaviour(Program& p) {
  const int number = roundToInt(p.state.specialNumber);
  if (number >= kFirstInvalidNumber) fail("special behaviour " + std::to_string(number) + " does not exist");
  if (number >= 1 && number <= kLastSpecial) kSpecials[static_cast<std::size_t>(number - 1)].run(p);
}

bool specialOwnsColour(int number, int colour) {
  if (number < 1 || number > kLastSpecial || colour < 0 || colour > 15) return false;
  return (kSpecials[static_cast<std::size_t>(number - 1)].ownColours & bit(colour)) != 0;
}

}  // namespace kliv
