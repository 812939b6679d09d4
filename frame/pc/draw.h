// Pixel graphics on the indexed pages of Video: our own rasteriser, so a pixel read returns
// exactly the colour index last drawn there. Coordinates, radii and colours given as floats are
// rounded to the nearest integer (halves to even); a colour outside 0..15 keeps its low four bits.
// Every routine clips to the graphics viewport and returns how many pixels it wrote, which the Pc
// charges to the virtual clock. Drawing into a text cell forgets its shadow character.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/pc/numbers.h"
#include "frame/pc/video.h"

namespace kliv {

// What the line service draws between its two corners.
enum class LineKind : uint8_t {
  Segment,    // the straight line from the first corner to the second
  Box,        // the rectangle's outline
  FilledBox,  // the whole rectangle
};

}  // namespace kliv

namespace kliv::draw {

// Mode and pages.
void setMode(Video& v, DisplayMode mode);  // clears, resets viewports, cursor and palette
void clearScreen(Video& v);                // every pixel or cell blank, cursor home
int setGraphicsViewport(Video& v, float x1, float y1, float x2, float y2, std::optional<float> fill);
void resetGraphicsViewport(Video& v);
void setPages(Video& v, int drawingPage, int shownPage);  // paged mode only

// Drawing.
int pset(Video& v, float x, float y, float colour);
int line(Video& v, float x1, float y1, float x2, float y2, float colour, LineKind kind = LineKind::Segment);
int lineTo(Video& v, float x2, float y2, float colour);

// Arc angles in radians, counter-clockwise as seen on screen, 0 pointing right. A negative
// angle means its absolute value plus a radius line from the centre to that end.
struct ArcRange {
  float start = 0, end = 0;
};
// aspect: nullopt for the mode's default (1 in 640 x 480, 0.7292 in 640 x 350).
int circle(Video& v, float cx, float cy, float r, float colour, std::optional<ArcRange> arc,
           std::optional<float> aspect);

// Flood fill through 4-connected neighbours up to pixels of borderColour, clipped to the
// viewport. A start pixel of the border colour fills nothing.
int paint(Video& v, float x, float y, float paintColour, std::optional<float> borderColour);

// Colour index 0..15, or -1 outside the graphics viewport. Inline: the collision scan reads
// some two dozen pixels in every pass.
inline int point(const Video& v, float x, float y) {
  const int px = roundFloatToInt(x), py = roundFloatToInt(y);
  if (!v.graphics() || !v.viewport.contains(px, py)) return -1;
  return v.drawPixels()[static_cast<std::size_t>(py) * v.width + px];
}

enum class PutAction { Replace, Xor };
// The block holds the part of the rectangle inside the viewport (empty if none is).
Block getBlock(const Video& v, float x1, float y1, float x2, float y2);
int putBlock(Video& v, float x, float y, const Block& block, PutAction action);

// The default ellipse aspect of the current mode: 4/3 of height over width, since the pixels of
// the 640 x 350 mode are taller than wide. Inline: every bubble drawn asks for it.
inline float defaultAspect(const Video& v) { return v.mode == DisplayMode::Paged640x350 ? 0.7292f : 1.0f; }

}  // namespace kliv::draw
