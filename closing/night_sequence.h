// The night sequence of plopp on the paged 640 x 350 screen: the bubble emerging from an opening
// disc, growing in front of a landscape that lights up, shrinking toward the horizon at sunset,
// rising as a star that bursts, and the stars falling from the sky. Frames are double-buffered
// over the two pages up to the sunset's end; every frame ends with a key check, which leaves the
// sequence through SkipToClosing.
#pragma once

#include "closing/plopp_state.h"

namespace kliv {

// The whole sequence, from the display set-up to the ground's fade-out. Returns normally at its
// end; throws SkipToClosing from a key check.
void nightSequence(Plopp& p);

// Its steps, in order. Each continues from the state the previous one left.
void nightSetup(Plopp& p);          // paged mode, palette, star table, disc, calibration
void openingDisc(Plopp& p);         // 15 frames
void breakingRing(Plopp& p);        // 16 frames
void growingBubble(Plopp& p);       // 80 frames
void landscapeFadesIn(Plopp& p);    // 105 frames
void sunset(Plopp& p);              // until the bubble has gone, one frame more without it
void fallingStars(Plopp& p);        // until every star has left the sky
void groundFadesOut(Plopp& p);      // 1500 palette steps

// The falling stars one pass at a time, for tools and tests that step them. start puts the
// bubble's star where the bubble vanished and shows the sunset's last frame; a pass handles one
// star and returns false once a whole cycle found no star left in the sky.
void startFallingStars(Plopp& p);
bool fallingStarPass(Plopp& p);

// A page flip: the next frame is drawn on the page toggle's page while the other one is shown.
void flip(Plopp& p);

}  // namespace kliv
