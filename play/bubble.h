// The bubble on the screen: the redraw step of every pass, its drawing with the wobble, erasing,
// the spokes and tones of a burst, and the pop animation.
#pragma once

namespace kliv {

struct Program;
class Pc;

// Clears the scan results; on an idle pass raises time left by 0.09 and draws nothing; otherwise
// scans at the new centre (which may leave for a burst or the completion), erases and redraws.
void redrawStep(Program& p);
// Draws the bubble at its centre with the next wobble aspect; it becomes the last drawn position.
void bubbleDrawing(Program& p);
// Outline and highlight in colour 0 at the last drawn position, current radius and aspect.
void eraseBubble(Program& p);
// The six spokes of a bursting bubble around its centre.
void drawSpokes(Program& p, float colour);
void popTones(Pc& pc);
void popAnimation(Program& p);

}  // namespace kliv
