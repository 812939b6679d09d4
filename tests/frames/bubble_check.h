// Whether a picture shows the bubble whole: every pixel of its outline and its highlight in their
// colours, drawn as the game draws it. For the frame log and its tests, which judge pictures the
// host has shown against the game's state.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/pc/pc.h"

namespace kliv {

class BubbleCheck {
 public:
  BubbleCheck();
  // page: colour indices, width pixels a row, of a 640 x 480 picture (anything else shows no
  // bubble). The bubble of radius r and aspect centred at (x, y).
  bool shows(const std::vector<uint8_t>& page, int width, float x, float y, float r, float aspect);

 private:
  Pc scratch_;  // a PC of its own, without a host: the bubble is drawn here to learn its pixels
};

}  // namespace kliv
