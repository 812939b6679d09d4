// The grid of behaviour 4 (the pushed blocks), shared with the level checker, which must find the
// cells the behaviour would push.
#pragma once

namespace kliv::push_grid {

constexpr int kCell = 25;
constexpr int kTargetColour = 9;
// Blocks are found where a cell's top row is block-coloured 7 pixels in; cells starting below
// this row are scenery and need not be sunk.
constexpr int kSampleOffsetX = 7, kLastSampleX = 632, kLastSampleY = 350;
// How far ahead of the bubble centre the block must show, and how far across a cell the far
// and near edges of the next cell are from the middle of the pushed one.
constexpr int kLookAhead = 30, kFarEdge = 37, kNearEdge = 13;
constexpr int kMiddle = 12;
// How far off the middle of the block, across the push, the bubble may be.
constexpr int kOffCentre = 10;

// Whether the set-up samples the cell with this top left corner.
constexpr bool countedAt(int bx, int by) { return bx >= 0 && by >= 0 && bx + kSampleOffsetX <= kLastSampleX && by <= kLastSampleY; }

}  // namespace kliv::push_grid
