/*
 * Draws patterns over the finished picture so that the kinds of obstacle can be told apart without
 * their colours. Each pixel of the shown page is classed by its palette index, and the marks go
 * into the frame only, so the page the game works with stays unchanged. Two rings then mark the
 * bubble. Nothing is drawn outside play or when page and frame do not fit together.
 */
#include "host/colour_aid.h"

#include <cmath>
#include <cstdint>

#include "frame/pc/present.h"
#include "play/colour_class.h"

namespace kliv {
namespace {

constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kYellow = 0xFFFFE000u, kGrey = 0xFF505050u;

}  // namespace

void drawColourAid(Frame& frame, const Video& v, const Pc::PlayView& view) {
  if (!view.inPlay || v.mode != DisplayMode::High640x480 || v.shownPage < 0 ||
      v.shownPage >= static_cast<int>(v.pages.size()))
    return;
  const std::vector<uint8_t>& page = v.pages[v.shownPage];
  const int w = v.width, h = v.height;
  // The page is centred in the frame: 640 by 480 in 720 by 540 leaves margins of 40 and 30. A
  // negative margin means the frame is too small, and nothing is drawn.
  const int bx = (frame.width - w) / 2, by = (frame.height - h) / 2;
  if (bx < 0 || by < 0 || page.size() < static_cast<std::size_t>(w) * h ||
      frame.rgba.size() < static_cast<std::size_t>(frame.width) * frame.height)
    return;
  const int bottom = std::min(view.fieldBottom, h - 1);
  // Everything outside the field counts as free, so an obstacle touching the border gets an edge
  // there as well.
  const auto classAt = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y > bottom) return ColourClass::Free;
    return colourClass(page[static_cast<std::size_t>(y) * w + x]);
  };
  const auto put = [&](int x, int y, uint32_t c) { frame.rgba[static_cast<std::size_t>(y + by) * frame.width + x + bx] = c; };
  for (int y = 0; y <= bottom; ++y) {
    for (int x = 0; x < w; ++x) {
      const ColourClass c = classAt(x, y);
      if (c == ColourClass::Free) continue;
      // A pixel is an edge when one of its four direct neighbours has another class, so two
      // different obstacles that touch are outlined against each other.
      const bool edge = classAt(x - 1, y) != c || classAt(x + 1, y) != c || classAt(x, y - 1) != c || classAt(x, y + 1) != c;
      switch (c) {
        case ColourClass::Deadly:
          // Diagonal stripes, black with a white line beside, readable on any colour.
          if ((x + y) % 8 == 0) put(x, y, kBlack);
          else if ((x + y) % 8 == 1) put(x, y, kWhite);
          break;
        case ColourClass::Wall:
          // A solid black edge and a brick course every eight rows.
          if (edge) put(x, y, kBlack);
          else if (y % 8 == 0) put(x, y, kGrey);
          break;
        case ColourClass::FragileWall:
          // Dashes three pixels long: x + y from 0 to 2 is black, 3 to 5 white.
          if (edge) put(x, y, (x + y) / 3 % 2 ? kWhite : kBlack);
          else if (x % 6 == 0 && y % 6 == 0) put(x, y, kWhite);
          break;
        case ColourClass::Goal:
          // Blocks of two by two pixels alternate: (0, 0) is black, (2, 0) yellow.
          if (edge) put(x, y, (x / 2 + y / 2) % 2 ? kYellow : kBlack);
          else if (x % 4 == 0 && y % 4 == 0) put(x, y, kBlack);
          break;
        case ColourClass::Free:
          break;
      }
    }
  }
  // The bubble: two rings just outside its outline, black within yellow.
  if (view.bubbleRadius > 0) {
    for (int ring = 0; ring < 2; ++ring) {
      const double r = view.bubbleRadius + 2 + ring;
      // About two points per pixel of circumference leave no gaps in the ring; radius 12 gives 150
      // + 8 = 158 steps.
      const int steps = static_cast<int>(2 * 3.14159265358979 * r * 2) + 8;
      for (int i = 0; i < steps; ++i) {
        const double a = 2 * 3.14159265358979 * i / steps;
        const int x = static_cast<int>(std::lround(view.bubbleX + r * std::cos(a)));
        const int y = static_cast<int>(std::lround(view.bubbleY - r * std::sin(a)));
        // put does no range check of its own, so ring points beyond the page are dropped here.
        if (x >= 0 && y >= 0 && x < w && y < h) put(x, y, ring == 0 ? kBlack : kYellow);
      }
    }
  }
}

}  // namespace kliv
