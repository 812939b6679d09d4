/*
 * Works out window sizes, where the picture sits inside the window, and how a stick position
 * becomes a game port count, all as plain arithmetic without SDL calls or stored state. The window
 * sizes start from a 640x480 picture plus a border on each side, and openingWindowSize chooses
 * between whole multiples of that and a share of the desktop. Inside the window, integerRect looks
 * for a whole multiple of the frame's lines and falls back on letterbox when none fits. Saved
 * geometry goes out through formatGeometry and is checked strictly when parseGeometry reads it
 * back.
 */
#include "host/window_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kliv {
namespace {

constexpr int kMaxSide = 16384;
constexpr int kPictureWidth = 640, kPictureHeight = 480;

}  // namespace

// The order x, y, width, height, fullscreen is the one parseGeometry expects; change both
// together.
std::string formatGeometry(const WindowGeometry& g) {
  return std::to_string(g.x) + "," + std::to_string(g.y) + "," + std::to_string(g.width) + "," +
         std::to_string(g.height) + "," + (g.fullscreen ? "1" : "0");
}

std::optional<WindowGeometry> parseGeometry(std::string_view text) {
  int v[5] = {};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 5; ++i) {
    if (i > 0) {
      if (p == end || *p != ',') return std::nullopt;
      ++p;
    }
    // from_chars skips no spaces and takes no plus sign, and a number too large for int sets ec,
    // so each of these rejects the whole text.
    auto [next, ec] = std::from_chars(p, end, v[i]);
    if (ec != std::errc() || next == p) return std::nullopt;
    p = next;
  }
  if (p != end) return std::nullopt;
  if (v[2] < 1 || v[2] > kMaxSide || v[3] < 1 || v[3] > kMaxSide) return std::nullopt;
  if (v[4] != 0 && v[4] != 1) return std::nullopt;
  if (std::abs(v[0]) > 4 * kMaxSide || std::abs(v[1]) > 4 * kMaxSide) return std::nullopt;
  return WindowGeometry{v[0], v[1], v[2], v[3], v[4] == 1};
}

// Tries the full width first and goes by the height if that is too tall. For 1920x1080 at 4:3 the
// height would be 1440, so it becomes 1440x1080 at x 240.
PixelRect letterbox(int areaWidth, int areaHeight, double aspect) {
  if (areaWidth <= 0 || areaHeight <= 0 || !(aspect > 0)) return {};
  int w = areaWidth;
  int h = static_cast<int>(std::lround(w / aspect));
  if (h > areaHeight) {
    h = areaHeight;
    w = std::min(areaWidth, static_cast<int>(std::lround(h * aspect)));
  }
  return {(areaWidth - w) / 2, (areaHeight - h) / 2, w, h};
}

// The border is scaled like the picture, so the whole frame is not quite 4:3: a 334x214 frame with
// border 7 holds 320x200, is shown 668 by 513.6, and gives about 1.30.
double frameAspect(int frameWidth, int frameHeight, int border) {
  const int pictureWidth = frameWidth - 2 * border, pictureHeight = frameHeight - 2 * border;
  if (pictureWidth <= 0 || pictureHeight <= 0) return 4.0 / 3.0;
  // Each frame pixel is shown 640/pictureWidth wide and 480/pictureHeight high.
  const double shownWidth = frameWidth * (double(kPictureWidth) / pictureWidth);
  const double shownHeight = frameHeight * (double(kPictureHeight) / pictureHeight);
  return shownWidth / shownHeight;
}

// 480 lines give 16 and 200 give 7; the floor of 1 keeps a border at very low line counts.
int borderForLines(int lines) { return std::max(1, static_cast<int>(std::lround(lines / 30.0))); }

PixelRect initialWindowSize(int desktopWidth, int desktopHeight) {
  const int border = borderForLines(kPictureHeight);
  const int unitW = kPictureWidth + 2 * border, unitH = kPictureHeight + 2 * border;
  // Room for the window's title bar and frame, which the usable desktop does not yet take off.
  constexpr int kDecorationWidth = 16, kDecorationHeight = 48;
  // The unit is 672x512. A 1920x1080 desktop leaves 1904x1032, so k stops at 2 (1344x1024). It
  // starts at 1 untested, so a smaller desktop still gets one full unit.
  int k = 1;
  while ((k + 1) * unitW <= desktopWidth - kDecorationWidth && (k + 1) * unitH <= desktopHeight - kDecorationHeight)
    ++k;
  return {0, 0, k * unitW, k * unitH};
}

PixelRect windowSizeForScale(int scale) {
  const int border = borderForLines(kPictureHeight);
  const int k = std::clamp(scale, 1, 16);
  return {0, 0, k * (kPictureWidth + 2 * border), k * (kPictureHeight + 2 * border)};
}

PixelRect openingWindowSize(int desktopWidth, int desktopHeight, bool integerScaling) {
  if (integerScaling) return initialWindowSize(desktopWidth, desktopHeight);
  constexpr int kMinWidth = 320, kMinHeight = 240;
  const PixelRect unit = windowSizeForScale(1);
  const double shape = double(unit.width) / unit.height;
  // On 1920x1080 this gives 1134x864. On 1080x1920 the width of 2016 exceeds 1026, so the result
  // is 1026x782.
  int h = static_cast<int>(std::lround(desktopHeight * 0.8));
  int w = static_cast<int>(std::lround(h * shape));
  // A desktop narrower than 4:3 (a portrait screen) gives the width its due instead.
  const int widest = desktopWidth * 19 / 20;
  if (w > widest) {
    w = widest;
    h = static_cast<int>(std::lround(w / shape));
  }
  // The minimums apply to each side separately, so on a tiny desktop they may override the shape.
  return {0, 0, std::max(kMinWidth, w), std::max(kMinHeight, h)};
}

PixelRect integerRect(int outWidth, int outHeight, int frameWidth, int frameHeight, double aspect) {
  if (outWidth <= 0 || outHeight <= 0 || frameWidth <= 0 || frameHeight <= 0 || !(aspect > 0)) return {};
  // Only the height is a whole multiple; the width follows the aspect. The largest k whose width
  // fits wins.
  for (int k = outHeight / frameHeight; k >= 1; --k) {
    const int h = k * frameHeight;
    const int w = static_cast<int>(std::lround(h * aspect));
    if (w <= outWidth) return {(outWidth - w) / 2, (outHeight - h) / 2, w, h};
  }
  return letterbox(outWidth, outHeight, aspect);
}

Prescale sharpPrescale(int frameWidth, int frameHeight, int shownWidth, int shownHeight, int maxSide) {
  auto factor = [maxSide](int frame, int shown) {
    if (frame <= 0 || shown <= frame) return 1;
    // Rounds up, so the enlarged frame covers the shown size unless maxSide caps it: 334 shown at
    // 1392 gives 5.
    const int k = (shown + frame - 1) / frame;
    return std::max(1, std::min(k, maxSide / frame));
  };
  return {factor(frameWidth, shownWidth), factor(frameHeight, shownHeight)};
}

// Maps -32768, 0 and 32767 to 1, 100 and 200, the same ends the d-pad sets in Pads::apply. The
// added half divisors round to the nearest count: -16384 gives 50.
int axisCount(int position) {
  const int p = std::clamp(position, -32768, 32767);
  // Two half ranges so that both ends are reached exactly and the rest position is the centre.
  if (p >= 0) return 100 + (p * 100 + 16383) / 32767;
  return 100 - ((-p) * 99 + 16384) / 32768;
}

}  // namespace kliv
