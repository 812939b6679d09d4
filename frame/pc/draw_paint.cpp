// Flood fill, one horizontal run at a time.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "frame/pc/draw.h"
#include "frame/pc/draw_pixels.h"
#include "frame/pc/draw_work.h"

namespace kliv::draw {

using detail::coord;

namespace {

// One bit per screen pixel for the pixels a fill has painted, kept per thread and cleared only
// over the words a fill set, so that a small fill costs no clearing of a whole screen.
class Marks {
 public:
  void resize(std::size_t pixels) {
    if (bits_.size() * 64 >= pixels) return;
    bits_.assign((pixels + 63) / 64, 0);
    drawWork().bytesReserved += bits_.size() * sizeof(uint64_t);
  }
  bool test(std::size_t i) const { return bits_[i / 64] >> (i % 64) & 1; }
  void setRun(std::size_t i, int n) {
    const std::size_t end = i + static_cast<std::size_t>(n);  // one past the run
    while (i < end) {
      const std::size_t word = i / 64, from = i % 64, to = std::min<std::size_t>(64, from + (end - i));
      const uint64_t bits = (to == 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1) & ~((uint64_t{1} << from) - 1);
      if (bits_[word] == 0) touched_.push_back(word);
      bits_[word] |= bits;
      i += to - from;
    }
  }
  void clear() {
    for (std::size_t word : touched_) bits_[word] = 0;
    touched_.clear();
  }

 private:
  std::vector<uint64_t> bits_;
  std::vector<std::size_t> touched_;  // words with bits set
};

Marks& marks(std::size_t pixels) {
  thread_local Marks m;
  m.resize(pixels);
  return m;
}

// The pixels of a region that is a rectangle closed all round by the border colour (or by the
// viewport), painted at once: what the flood would paint there, the same pixels and count,
// without its marks and seeds. The keypad cell the game fills in every steering change is one.
// Returns -1 where the region from the seed is no such rectangle.
int paintClosedRectangle(Video& v, int sx, int sy, uint8_t paintWith, uint8_t border) {
  const Rect& vp = v.viewport;
  const int w = v.width;
  const uint8_t* px = v.drawPixels();
  const auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; };
  if (at(sx, sy) == border) return 0;
  int left = sx, right = sx;
  while (left > vp.x1 && at(left - 1, sy) != border) --left;
  while (right < vp.x2 && at(right + 1, sy) != border) ++right;
  // A row of the rectangle: nothing of the border colour in left..right, and the border (or the
  // viewport's edge) just beside both ends. A closing row: the border all along.
  enum class Row { Inside, Closing, Neither };
  const auto rowAt = [&](int y) {
    const uint8_t* row = px + static_cast<std::size_t>(y) * w;
    const bool first = row[left] == border;
    for (int x = left + 1; x <= right; ++x)
      if ((row[x] == border) != first) return Row::Neither;
    if (first) return Row::Closing;
    if (left > vp.x1 && row[left - 1] != border) return Row::Neither;
    if (right < vp.x2 && row[right + 1] != border) return Row::Neither;
    return Row::Inside;
  };
  int top = sy, bottom = sy;
  for (;;) {
    if (top == vp.y1) break;
    const Row r = rowAt(top - 1);
    if (r == Row::Neither) return -1;
    if (r == Row::Closing) break;
    --top;
  }
  for (;;) {
    if (bottom == vp.y2) break;
    const Row r = rowAt(bottom + 1);
    if (r == Row::Neither) return -1;
    if (r == Row::Closing) break;
    ++bottom;
  }
  int written = 0;
  for (int y = top; y <= bottom; ++y) written += detail::span(v, left, right, y, paintWith);
  drawWork().pixelsVisited += static_cast<uint64_t>(bottom - top + 3) * (right - left + 3);
  return written;
}

}  // namespace

int paint(Video& v, float x, float y, float paintColour, std::optional<float> borderColour) {
  const int sx = coord(x), sy = coord(y);
  if (!v.graphics() || !v.viewport.contains(sx, sy)) return 0;
  const uint8_t paintWith = detail::colour(paintColour);
  const uint8_t border = borderColour ? detail::colour(*borderColour) : paintWith;
  if (const int closed = paintClosedRectangle(v, sx, sy, paintWith, border); closed >= 0) return closed;
  const Rect vp = v.viewport;
  const int w = v.width;
  uint8_t* px = v.drawPixels();

  // A pixel already of the paint colour is still passed through, so painted pixels are marked:
  // otherwise a region of the paint colour would be walked forever or stop the fill.
  Marks& done = marks(static_cast<std::size_t>(w) * v.height);
  uint64_t tests = 0;
  const auto fillable = [&](int fx, int fy) {
    ++tests;
    const std::size_t at = static_cast<std::size_t>(fy) * w + fx;
    return px[at] != border && !done.test(at);
  };

  struct Seed {
    int x, y;
  };
  std::vector<Seed> stack;
  stack.push_back({sx, sy});
  int written = 0;
  const uint64_t allowed = drawWork().fillTestsLeft;
  while (!stack.empty() && tests < allowed) {
    const Seed s = stack.back();
    stack.pop_back();
    if (!fillable(s.x, s.y)) continue;
    int left = s.x, right = s.x;
    while (left > vp.x1 && fillable(left - 1, s.y)) --left;
    while (right < vp.x2 && fillable(right + 1, s.y)) ++right;
    written += detail::span(v, left, right, s.y, paintWith);
    done.setRun(static_cast<std::size_t>(s.y) * w + left, right - left + 1);
    // One seed per run of fillable pixels in the rows above and below the span.
    for (const int ny : {s.y - 1, s.y + 1}) {
      if (ny < vp.y1 || ny > vp.y2) continue;
      bool inRun = false;
      for (int nx = left; nx <= right; ++nx) {
        const bool f = fillable(nx, ny);
        if (f && !inRun) stack.push_back({nx, ny});
        inRun = f;
      }
    }
  }
  done.clear();
  drawWork().fillTestsLeft = allowed - std::min(tests, allowed);
  drawWork().pixelsVisited += tests;
  drawWork().bytesReserved += stack.capacity() * sizeof(Seed);
  return written;
}

}  // namespace kliv::draw
