// Placeholder until the behaviour is written: plays as a static drawing.
#include "frame/program.h"
#include "specials/behaviours.h"

namespace kliv {

void gapColumns(Program&) {}

}  // namespace kliv
