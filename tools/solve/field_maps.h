// What the solver knows of a level's geometry before it flies, read once from the screen the
// attempt starts on: for every sub-goal the length of the way there around the walls.
#pragma once

#include <vector>

#include "frame/program/program.h"
#include "tools/solve/hints.h"
#include "tools/solve/worker_pool.h"

namespace kliv::tools {

class FieldMaps {
 public:
  // What a pixel of way costs inside a deadly shape, inside a wall, and where the bubble would
  // touch one (a free one costs 1).
  struct WayCosts {
    float deadly, wall, touching;
  };
  // goals: the sub-goals in order, the exit last (its radius: how near the centre completes).
  // Walls and deadly shapes cost a wall's price (so much that the way leads round them) unless a
  // special behaviour runs: they may move, open or vanish then, and cost what moving says.
  // The ways to the goals are measured side by side on pool's threads.
  FieldMaps(const Program& p, const std::vector<SubGoal>& goals, const WayCosts& moving, WorkerPool& pool);

  // The way from (x, y) to goal, then on through the later goals to the exit, in pixels; a way
  // through walls counts as very long, not as impossible (a special may open it).
  float wayLeft(std::size_t goal, float x, float y) const;

 private:
  int width_ = 0, height_ = 0;  // the screen
  // Per pixel: the distance to anything the bubble bounces off or bursts on; the cost of a
  // pixel of way where the bubble does not fit.
  std::vector<float> blockDistance_, inside_;
  int cellsX_ = 0, cellsY_ = 0;  // the ways are measured on cells of kCell pixels
  std::vector<std::vector<float>> wayTo_;  // per goal, per cell
  std::vector<float> beyond_;              // per goal: the way from it on to the exit

  std::vector<float> measureWays(const SubGoal& goal, float radius) const;
};

}  // namespace kliv::tools
