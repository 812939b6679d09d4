// The colour aid: marks over the presented picture that say what each colour does in play, for
// players who cannot tell the colours apart. Deadly colours are hatched, walls edged in black
// with a brick course, fragile walls edged in dashes and dotted, the exit chequered at its edge and dotted, the bubble
// ringed in black and yellow. Drawn by the host into the frame only, from the game's one table
// of colour classes, and only while a level is in play: screen memory, the game's reads of it and
// its traces stay as they are.
#pragma once

#include "frame/pc/pc.h"

namespace kliv {

struct Frame;

// Over frame, the presented picture of v with its border; nothing unless view says a level is in
// play in the 640 x 480 mode.
void drawColourAid(Frame& frame, const Video& v, const Pc::PlayView& view);

}  // namespace kliv
