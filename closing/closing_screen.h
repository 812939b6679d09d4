// The closing screen of plopp on the 640 x 480 screen: a gradient band of tiles, the title words,
// sparks flying across and two nested wobbling bubbles, all fading in from black; a key fades
// everything out again and ends the sequence.
#pragma once

#include "closing/plopp_state.h"

namespace kliv {

// Runs the closing screen from its start to the end of its fade-out and returns the number of
// fade-out steps. A missing picture is a RuntimeFailure of the picture operation.
int closingScreen(Plopp& p);

// Its parts, for tools and tests that step it. start creates the sparks, switches the mode and
// draws the pictures while the palette is black; a frame returns false when a key was taken.
void startClosingScreen(Plopp& p);
bool closingFrame(Plopp& p);

// Moves one spark along: it is erased, moved by its speed, restarted at x = 160 with a new height
// and speed once past x = 480, and drawn in the gradient colour of its place.
void moveSpark(Pc& pc, Spark& spark);
Spark newSpark(Pc& pc, float x);

// The seventeen registers (16 gradient colours, the border) for fade factor k.
void gradientPalette(Pc& pc, float k);

// From k down to 0 in steps of 0.01; returns the number of steps. k ends below 0.
int fadeOut(Pc& pc, float& k);

}  // namespace kliv
