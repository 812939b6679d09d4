/*
 * Cells are filled by a flood fill that stops at the grid lines, so the frame must be drawn before
 * a key is shown; the fill colour and the last shown code stay in the game state between calls.
 */
#include "play/keypad_indicator.h"

#include "frame/pc/keyboard.h"
#include "frame/pc/numbers.h"
#include "frame/program/program.h"

namespace kliv {
namespace {

constexpr int kFirstKeypadCode = scan::kPad7, kLastKeypadCode = scan::kPad3;
constexpr int kBrakeCode = scan::kPad5;
constexpr float kGridColour = 1;

bool hasCell(int code) {
  // The keypad's minus and plus lie between: no cell of the grid.
  return code >= kFirstKeypadCode && code <= kLastKeypadCode && code != scan::kPadMinus && code != scan::kPadPlus;
}

void fillCell(Program& p, int code) {
  if (!hasCell(code)) return;
  const int t = code - kFirstKeypadCode;
  // Codes run four to a row, minus and plus taking the fourth place: the 5 key gives t = 5, row 1,
  // column 1, filled from (585, 431).
  const int row = t / 4;
  const int column = t - 4 * row;
  p.pc.paint(575 + 10 * column, 421 + 10 * row, p.state.cellColour, kGridColour);
}

}  // namespace

void drawKeypadFrame(Program& p) {
  Pc& pc = p.pc;
  pc.filledBox(450, 416, 639, 446, 0);
  pc.line(570, 416, 600, 446, kGridColour, LineKind::Box);
  pc.line(570, 426, 600, 426, kGridColour);
  pc.line(570, 436, 600, 436, kGridColour);
  pc.line(580, 416, 580, 446, kGridColour);
  pc.line(590, 416, 590, 446, kGridColour);
}

void showSteeringKey(Program& p, int code) {
  GameState& g = p.state;
  if (static_cast<float>(code) == g.shownKeyCode) return;
  g.cellColour = 0;
  // Must come before shownKeyCode is overwritten, which alone tells which cell is lit.
  fillCell(p, roundToInt(g.shownKeyCode));
  g.shownKeyCode = static_cast<float>(code);
  g.cellColour = code == kBrakeCode ? 12 : 10;
  fillCell(p, code);
}

}  // namespace kliv
