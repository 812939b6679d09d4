// The solver's search: best-first over held steering codes on copies of the whole game, from
// the start of an attempt until the bubble reaches the exit, shown the way by sub-goals in
// order. It flies in a few styles (how much passes, nearness to deadly pixels and speed weigh)
// and returns every flight to the exit it found.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frame/program/program.h"
#include "tools/solve/hints.h"
#include "tools/solve/steering_codes.h"
#include "tools/solve/worker_pool.h"

namespace kliv::tools {

struct SearchSettings {
  int budget = 30000;     // nodes to expand at most in each style of flying
  uint64_t maxMemory = 0;  // bytes the process may hold; the search stops beyond (0: no limit)
};

struct SearchEffort {
  long long expanded = 0;
  long long passesSimulated = 0;
  long long passesReflown = 0;  // besides those: flown again from a checkpoint to a node
};

// A person's recording that reaches the exit, and the passes of its attempt (the one reaching
// the exit among them).
struct Solution {
  std::vector<uint8_t> recording;
  int passes = 0;
};

struct SearchResult {
  std::vector<Solution> candidates;  // in the order found; empty when none was
  std::size_t goalsPassed = 0;  // the sub-goals passed by the flight that came nearest the exit
  float nearest = 0;            // its way left to the exit in pixels
  int styles = 0;               // the styles of flying searched, each within the budget
  bool outOfMemory = false;     // stopped at the memory limit (what was found before it is kept)
  SearchEffort effort;
};

// Searches level on p (prepared by prepareProgram; left as it was). goals are the sub-goals
// before the exit.
SearchResult searchLevel(const Program& p, int level, const std::vector<SubGoal>& goals,
                         const SearchSettings& settings, WorkerPool& pool);

}  // namespace kliv::tools
