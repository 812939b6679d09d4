#include "tools/solve/field_maps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

#include "play/colour_class.h"

namespace kliv::tools {
namespace {

constexpr int kCell = 2;
constexpr float kFar = 1e9f;
// The cost of a pixel of way: where the bubble fits, where it would touch, inside a wall.
constexpr float kFitsCost = 1, kTouchesCost = 6, kSolidCost = 200;
static_assert(kFitsCost == 1, "the way costs are in pixels of free way");

// Chamfer distances (3-4, in pixels) to the nearest source pixel; beyond the screen's edge
// everything counts as a source.
std::vector<float> distanceTo(const std::vector<bool>& source, int w, int h) {
  const int pw = w + 2, ph = h + 2;
  constexpr int kInf = std::numeric_limits<int>::max() / 4;
  std::vector<int> d(static_cast<std::size_t>(pw) * ph, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d[(y + 1) * pw + x + 1] = source[y * w + x] ? 0 : kInf;
  auto relax = [&](int i, int j, int cost) { d[i] = std::min(d[i], d[j] + cost); };
  for (int y = 1; y <= h; ++y)
    for (int x = 1; x <= w; ++x) {
      const int i = y * pw + x;
      relax(i, i - 1, 3);
      relax(i, i - pw, 3);
      relax(i, i - pw - 1, 4);
      relax(i, i - pw + 1, 4);
    }
  for (int y = h; y >= 1; --y)
    for (int x = w; x >= 1; --x) {
      const int i = y * pw + x;
      relax(i, i + 1, 3);
      relax(i, i + pw, 3);
      relax(i, i + pw + 1, 4);
      relax(i, i + pw - 1, 4);
    }
  std::vector<float> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[y * w + x] = static_cast<float>(d[(y + 1) * pw + x + 1]) / 3.0f;
  return out;
}

// The cells that may lie inside a goal's disc, a cell to spare on each side: only these are
// measured against it (the hypotenuse of every cell of the screen cost more than the way).
struct CellBox {
  int x0, y0, x1, y1;  // inclusive; empty where x1 < x0 or y1 < y0
};
CellBox cellsNear(const SubGoal& g, int cellsX, int cellsY) {
  const auto cell = [](float v) {
    return static_cast<int>(std::clamp(std::floor(v / kCell), -1.0f, 1e6f));
  };
  if (!(g.radius >= 0 && std::isfinite(g.radius) && std::isfinite(g.x) && std::isfinite(g.y))) return {0, 0, cellsX - 1, cellsY - 1};
  return {std::max(0, cell(g.x - g.radius) - 1), std::max(0, cell(g.y - g.radius) - 1),
          std::min(cellsX - 1, cell(g.x + g.radius) + 1), std::min(cellsY - 1, cell(g.y + g.radius) + 1)};
}

}  // namespace

FieldMaps::FieldMaps(const Program& p, const std::vector<SubGoal>& goals, const WayCosts& moving, WorkerPool& pool) {
  const Video& v = p.pc.video;
  width_ = v.width;
  height_ = v.height;
  const uint8_t* pixels = v.drawPixels();
  std::vector<bool> blocking(static_cast<std::size_t>(width_) * height_), deadly(blocking.size());
  for (std::size_t i = 0; i < blocking.size(); ++i) {
    const ColourClass c = colourClass(pixels[i]);
    blocking[i] = c == ColourClass::Wall || c == ColourClass::FragileWall || c == ColourClass::Deadly;
    deadly[i] = c == ColourClass::Deadly;
  }
  blockDistance_ = distanceTo(blocking, width_, height_);
  // Where a special behaviour runs, walls and deadly shapes may move, open or vanish.
  const WayCosts costs = p.state.specialNumber > 0 ? moving : WayCosts{kSolidCost, kSolidCost, kTouchesCost};
  inside_.resize(blocking.size());
  for (std::size_t i = 0; i < blocking.size(); ++i)
    inside_[i] = !blocking[i] ? costs.touching : deadly[i] ? costs.deadly : costs.wall;
  cellsX_ = (width_ + kCell - 1) / kCell;
  cellsY_ = (height_ + kCell - 1) / kCell;
  const float radius = 10 * p.state.sizeFactor;
  wayTo_.resize(goals.size());
  pool.run(goals.size(), [&](std::size_t i, int) { wayTo_[i] = measureWays(goals[i], radius); });
  // From each goal on: the shortest way from anywhere inside it to the next, and so on.
  beyond_.assign(goals.size(), 0);
  for (std::size_t i = goals.size() - 1; i-- > 0;) {
    float best = kFar;
    const SubGoal& g = goals[i];
    const CellBox box = cellsNear(g, cellsX_, cellsY_);
    for (int cy = box.y0; cy <= box.y1; ++cy)
      for (int cx = box.x0; cx <= box.x1; ++cx)
        if (std::hypot(cx * kCell + 0.5f - g.x, cy * kCell + 0.5f - g.y) <= g.radius)
          best = std::min(best, wayTo_[i + 1][cy * cellsX_ + cx]);
    if (best >= kFar) best = wayLeft(i + 1, g.x, g.y) - beyond_[i + 1];
    beyond_[i] = best + beyond_[i + 1];
  }
}

std::vector<float> FieldMaps::measureWays(const SubGoal& goal, float radius) const {
  std::vector<float> way(static_cast<std::size_t>(cellsX_) * cellsY_, kFar);
  std::vector<float> cost(way.size());
  for (int cy = 0; cy < cellsY_; ++cy)
    for (int cx = 0; cx < cellsX_; ++cx) {
      const std::size_t at = static_cast<std::size_t>(std::min(cy * kCell, height_ - 1)) * width_ +
                             static_cast<std::size_t>(std::min(cx * kCell, width_ - 1));
      const float c = blockDistance_[at] >= radius ? kFitsCost : inside_[at];
      cost[cy * cellsX_ + cx] = c * kCell;
    }
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  const CellBox box = cellsNear(goal, cellsX_, cellsY_);
  for (int cy = box.y0; cy <= box.y1; ++cy)
    for (int cx = box.x0; cx <= box.x1; ++cx)
      if (std::hypot(cx * kCell + 0.5f - goal.x, cy * kCell + 0.5f - goal.y) <= goal.radius) {
        way[cy * cellsX_ + cx] = 0;
        open.push({0, cy * cellsX_ + cx});
      }
  if (open.empty()) {  // a goal smaller than a cell: the cell it lies in
    const int cx = std::clamp(static_cast<int>(goal.x) / kCell, 0, cellsX_ - 1);
    const int cy = std::clamp(static_cast<int>(goal.y) / kCell, 0, cellsY_ - 1);
    way[cy * cellsX_ + cx] = 0;
    open.push({0, cy * cellsX_ + cx});
  }
  constexpr int dx[] = {1, -1, 0, 0, 1, 1, -1, -1}, dy[] = {0, 0, 1, -1, 1, -1, 1, -1};
  while (!open.empty()) {
    const auto [d, i] = open.top();
    open.pop();
    if (d > way[i]) continue;
    const int cx = i % cellsX_, cy = i / cellsX_;
    for (int k = 0; k < 8; ++k) {
      const int nx = cx + dx[k], ny = cy + dy[k];
      if (nx < 0 || ny < 0 || nx >= cellsX_ || ny >= cellsY_) continue;
      const int j = ny * cellsX_ + nx;
      const float step = cost[j] * (k < 4 ? 1.0f : 1.41421356f);
      if (d + step < way[j]) {
        way[j] = d + step;
        open.push({way[j], j});
      }
    }
  }
  return way;
}

float FieldMaps::wayLeft(std::size_t goal, float x, float y) const {
  const float beyond = beyond_[goal];
  if (!(x >= 0 && y >= 0 && x < width_ && y < height_)) return kFar;
  const int cx = static_cast<int>(x) / kCell, cy = static_cast<int>(y) / kCell;
  return wayTo_[goal][cy * cellsX_ + cx] + beyond;
}

}  // namespace kliv::tools
