// Shapes whose numbers come from a data file may be as large as the coordinate clamp allows:
// their cost must stay bounded by the screen. Each case counts the pixels the rasteriser looked
// at and the bytes it reserved, and checks what reached the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "frame/pc/draw.h"
#include "frame/pc/draw_work.h"
#include "frame/pc/video.h"

namespace kliv {
namespace {

constexpr float kHuge = 2.68e8f;  // about the coordinate clamp of 2^28
constexpr uint64_t kScreenPixels = 640 * 480;
// An outline or a line crossing the screen visits a few times the screen's perimeter at most.
constexpr uint64_t kOutlineWork = 16 * (640 + 480);

struct Case {
  std::string name;
  std::function<int(Video&)> draw;
  uint64_t maxVisited, maxBytes;
  int minWritten, maxWritten;  // pixels the service reports
  std::optional<std::pair<int, int>> painted;  // a pixel that must have taken colour 5
  bool eachPixelOnce = true;  // an arc's end pixels and radius lines may repeat its pixels
};

int countColour(const Video& v, int c) {
  int n = 0;
  for (uint8_t p : v.pages[0]) n += p == c;
  return n;
}

TEST(HugeShapes, CostIsBoundedByTheScreenNotByTheNumbers) {
  using draw::ArcRange;
  const Case cases[] = {
      {"huge circle holding the screen", [](Video& v) { return draw::circle(v, 320, 240, kHuge, 5, std::nullopt, 1.0f); },
       kOutlineWork, 64 * 1024, 0, 0, std::nullopt},
      {"huge circle whose rim crosses the screen upright",
       [](Video& v) { return draw::circle(v, 320 - kHuge, 240, kHuge, 5, std::nullopt, 1.0f); }, kOutlineWork,
       64 * 1024, 480, 480 * 3, std::pair{320, 240}},
      {"huge circle whose rim crosses the screen flat",
       [](Video& v) { return draw::circle(v, 320, 240 + kHuge, kHuge, 5, std::nullopt, 1.0f); }, kOutlineWork,
       64 * 1024, 640, 640 * 3, std::pair{320, 240}},
      {"huge circle crossing a corner of the screen",
       [](Video& v) { return draw::circle(v, -1.5e8f, -1.5e8f, 2.12132434e8f, 5, std::nullopt, 1.0f); }, kOutlineWork,
       64 * 1024, 1, 1 << 20, std::nullopt},
      {"ellipse with a tiny aspect crossing the screen",
       [](Video& v) { return draw::circle(v, 320, 240 + kHuge * 0.01f, kHuge, 5, std::nullopt, 0.01f); },
       kOutlineWork, 64 * 1024, 640, 640 * 3, std::pair{320, 240}},
      {"tall ellipse of a huge aspect crossing the screen",
       [](Video& v) { return draw::circle(v, 320 - kHuge / 150, 240, kHuge, 5, std::nullopt, 150.0f); },
       kOutlineWork, 64 * 1024, 480, 480 * 3, std::pair{320, 240}},
      {"arc of a huge circle over the screen",
       [](Video& v) { return draw::circle(v, 320, 240 + kHuge, kHuge, 5, ArcRange{1.0f, 2.0f}, 1.0f); },
       kOutlineWork * 2, 64 * 1024, 640, 640 * 3, std::pair{320, 240}, false},
      {"arc of a huge circle with radius lines",
       [](Video& v) { return draw::circle(v, 320, 240 + kHuge, kHuge, 5, ArcRange{-1.5707964f, -1.6f}, 1.0f); },
       kOutlineWork * 2, 64 * 1024, 480, 640 * 4, std::pair{308, 400}, false},
      {"arc ending on the screen",
       [](Video& v) { return draw::circle(v, 320, 240 + 5e7f, 5e7f, 5, ArcRange{1.5707964f, 3.0f}, 1.0f); },
       kOutlineWork * 2, 64 * 1024, 300, 640 * 2, std::pair{100, 240}, false},
      {"huge circle far beside the screen",
       [](Video& v) { return draw::circle(v, 2e8f, 2e8f, 5e7f, 5, std::nullopt, 1.0f); }, kOutlineWork, 64 * 1024, 0,
       0, std::nullopt},
      {"huge circle passing just beside a corner of the screen",
       [](Video& v) { return draw::circle(v, -1.5e8f, -1.5e8f, 2.12131632e8f, 5, std::nullopt, 1.0f); }, kOutlineWork,
       64 * 1024, 0, 0, std::nullopt},
      {"line between far points across the screen",
       [](Video& v) { return draw::line(v, -2.6e8f, -2.6e8f, 2.6e8f, 2.6e8f, 5); }, 640, 0, 480, 480,
       std::pair{240, 240}},
      {"line between far points beside the screen",
       [](Video& v) { return draw::line(v, -2.6e8f, 2.6e8f, 2.6e8f, 2.6e8f - 1e4f, 5); }, 640, 0, 0, 0,
       std::nullopt},
      {"box outline far around the screen",
       [](Video& v) { return draw::line(v, -1e9f, -1e9f, 1e9f, 1e9f, 5, LineKind::Box); }, 480, 0, 0, 0, std::nullopt},
      {"filled box far around the screen",
       [](Video& v) { return draw::line(v, -1e9f, -1e9f, 1e9f, 1e9f, 5, LineKind::FilledBox); }, 480, 0, 640 * 480,
       640 * 480, std::pair{639, 479}},
      {"paint of the whole screen", [](Video& v) { return draw::paint(v, 320, 240, 5, std::nullopt); },
       8 * kScreenPixels, kScreenPixels, 640 * 480, 640 * 480, std::pair{0, 0}},
      {"paint of a huge circle's inside",
       [](Video& v) {
         draw::circle(v, 320, 240 + kHuge, kHuge, 7, std::nullopt, 1.0f);
         draw::drawWork() = {};
         return draw::paint(v, 320, 400, 5, 7);
       },
       8 * kScreenPixels, kScreenPixels, 640 * 235, 640 * 245, std::pair{320, 479}},
  };
  for (const Case& c : cases) {
    Video v;
    draw::setMode(v, DisplayMode::High640x480);
    // A first call may set up a per-thread buffer of the screen's size: counted too.
    draw::drawWork() = {};
    const int written = c.draw(v);
    const draw::DrawWork work = draw::drawWork();
    EXPECT_LE(work.pixelsVisited, c.maxVisited) << c.name;
    EXPECT_LE(work.bytesReserved, c.maxBytes) << c.name;
    EXPECT_GE(written, c.minWritten) << c.name;
    EXPECT_LE(written, c.maxWritten) << c.name;
    if (c.eachPixelOnce) {
      EXPECT_EQ(countColour(v, 5), written) << c.name << ": each pixel reported once";
    }
    if (c.painted) {
      EXPECT_EQ(draw::point(v, c.painted->first, c.painted->second), 5) << c.name;
    }
  }
}

}  // namespace
}  // namespace kliv
