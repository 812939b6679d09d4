// How much a recording forgives: copies of it, each with the code of a few consecutive passes
// at a random place replaced by a random code, flown to see how many still reach the exit.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frame/program/program.h"
#include "tools/solve/worker_pool.h"

namespace kliv::tools {

constexpr int kPerturbedCopies = 200;
constexpr int kPerturbedPasses = 4;

struct Robustness {
  AttemptOutcome outcome = AttemptOutcome::RecordingEnded;  // of the recording itself
  int pass = 0;           // in which it ended
  int stillReach = 0;     // copies that still reach the exit
  int copies = 0;         // copies flown (0 when the recording does not reach the exit)
  long long passesSimulated = 0;
};

// Flies recording on level (p prepared by prepareProgram, left as it was) and, if it reaches the
// exit, kPerturbedCopies copies perturbed with the random numbers of seed.
Robustness assessRecording(const Program& p, int level, const std::vector<uint8_t>& recording, uint64_t seed,
                           WorkerPool& pool);

}  // namespace kliv::tools
