#include "host/pause_sign.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "frame/pc/glyphs.h"
#include "frame/pc/present.h"

namespace kliv {
namespace {

constexpr std::string_view kText = "PAUSE";
constexpr int kGlyphWidth = 8, kGlyphHeight = 16;
constexpr int kPadding = 6;   // between the outline and the letters, in unscaled pixels
constexpr int kTopGap = 12;   // between the frame's top and the sign
constexpr uint32_t kInk = 0xFFFFFFFFu;
constexpr uint32_t kPaper = 0xFF000000u;

// Frames of 640 x 480 and their like get the sign at its own size; a larger frame scales it, so
// it stays small but readable at any window size the frame is shown in.
int scaleFor(int frameHeight) { return std::max(1, frameHeight / 480); }

SignBox unclipped(int frameWidth, int scale) {
  SignBox b;
  b.width = (static_cast<int>(kText.size()) * kGlyphWidth + 2 * kPadding + 2) * scale;
  b.height = (kGlyphHeight + 2 * kPadding + 2) * scale;
  b.x = (frameWidth - b.width) / 2;
  b.y = kTopGap * scale;
  return b;
}

}  // namespace

SignBox pauseSignBox(int frameWidth, int frameHeight) {
  const SignBox b = unclipped(frameWidth, scaleFor(frameHeight));
  SignBox c;
  c.x = std::max(0, b.x);
  c.y = std::max(0, b.y);
  c.width = std::max(0, std::min(b.x + b.width, frameWidth) - c.x);
  c.height = std::max(0, std::min(b.y + b.height, frameHeight) - c.y);
  if (c.width == 0 || c.height == 0) c = SignBox{};
  return c;
}

void drawPauseSign(Frame& frame) {
  const int scale = scaleFor(frame.height);
  const SignBox b = unclipped(frame.width, scale);
  const SignBox clip = pauseSignBox(frame.width, frame.height);
  if (clip.width == 0 || frame.rgba.size() < static_cast<std::size_t>(frame.width) * frame.height) return;
  for (int y = clip.y; y < clip.y + clip.height; ++y) {
    const int v = (y - b.y) / scale;  // row in unscaled sign pixels
    for (int x = clip.x; x < clip.x + clip.width; ++x) {
      const int u = (x - b.x) / scale;
      const int w = b.width / scale, h = b.height / scale;
      bool ink = u == 0 || v == 0 || u == w - 1 || v == h - 1;
      const int gx = u - 1 - kPadding, gy = v - 1 - kPadding;
      if (!ink && gx >= 0 && gy >= 0 && gy < kGlyphHeight && gx < static_cast<int>(kText.size()) * kGlyphWidth) {
        const auto ch = static_cast<unsigned char>(kText[static_cast<std::size_t>(gx / kGlyphWidth)]);
        ink = (kGlyphs8x16[ch][gy] >> (7 - gx % kGlyphWidth)) & 1;
      }
      frame.rgba[static_cast<std::size_t>(y) * frame.width + x] = ink ? kInk : kPaper;
    }
  }
}

}  // namespace kliv
