#include "tools/solve/robustness.h"

#include <memory>
#include <random>

#include "tools/play/replay_run.h"
#include "tools/solve/steering_codes.h"

namespace kliv::tools {
namespace {

constexpr int kCheckpointEvery = 32;  // passes between the kept copies of the unperturbed flight

struct Checkpoint {
  std::size_t readAt;  // the recording's read position: bytes before it are already flown
  std::unique_ptr<Program> program;
};

struct Perturbation {
  std::size_t at;
  int code;
};

// At most steps passes; the outcome and its pass, or RecordingEnded when there was none.
std::pair<AttemptOutcome, int> flyOn(Program& p, int steps, long long& simulated) {
  for (int i = 1; i <= steps; ++i) {
    ++simulated;
    if (const std::optional<AttemptOutcome> end = stepPass(p)) return {*end, i};
  }
  return {AttemptOutcome::RecordingEnded, steps};
}

}  // namespace

Robustness assessRecording(const Program& prepared, int level, const std::vector<uint8_t>& recording,
                           uint64_t seed, WorkerPool& pool) {
  Robustness r;
  // The attempt ends by itself when the recording runs out; this only bounds one that would not
  // (a pass a special abandons reads no byte).
  const int steps = 2 * static_cast<int>(recording.size()) + 16;
  std::vector<Checkpoint> checkpoints;
  {
    auto p = std::make_unique<Program>(prepared);
    startAttempt(*p, level);
    OpenFile& file = p->pc.files.at(2);
    file.data = recording;
    for (int pass = 1; pass <= steps; ++pass) {
      if ((pass - 1) % kCheckpointEvery == 0)
        checkpoints.push_back({p->pc.files.at(2).pos, std::make_unique<Program>(*p)});
      ++r.passesSimulated;
      if (const std::optional<AttemptOutcome> end = stepPass(*p)) {
        r.outcome = *end;
        r.pass = pass;
        break;
      }
    }
  }
  if (r.outcome != AttemptOutcome::Completed || recording.size() < kPerturbedPasses) return r;

  // Drawn in one sequence before any is flown, so the threads never change the copies.
  std::mt19937_64 random(seed);
  std::vector<Perturbation> copies;
  const std::size_t places = recording.size() - kPerturbedPasses + 1;
  constexpr std::size_t kCodes = std::size(kHeldCodes);
  for (int i = 0; i < kPerturbedCopies; ++i) {
    const std::size_t at = static_cast<std::size_t>(random() % places);
    copies.push_back({at, kHeldCodes[random() % kCodes]});
  }
  std::vector<char> reached(copies.size(), 0);
  std::vector<long long> simulated(copies.size(), 0);
  pool.run(copies.size(), [&](std::size_t i, int) {
    const Perturbation& c = copies[i];
    std::size_t from = 0;
    while (from + 1 < checkpoints.size() && checkpoints[from + 1].readAt <= c.at) ++from;
    auto p = std::make_unique<Program>(*checkpoints[from].program);
    std::vector<uint8_t>& data = p->pc.files.at(2).data;
    for (std::size_t k = 0; k < kPerturbedPasses; ++k) data[c.at + k] = recordingByte(c.code);
    const int left = steps - static_cast<int>(checkpoints[from].readAt);
    reached[i] = flyOn(*p, left, simulated[i]).first == AttemptOutcome::Completed;
  });
  r.copies = kPerturbedCopies;
  for (std::size_t i = 0; i < copies.size(); ++i) {
    r.stillReach += reached[i];
    r.passesSimulated += simulated[i];
  }
  return r;
}

}  // namespace kliv::tools
