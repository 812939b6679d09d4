// The fixed entry points of kliv and the one-way jumps to them. A jump abandons whatever runs
// (the rest of a game-loop pass, a menu, an animation) and the trampoline enters the point.
// The same trampoline runs the program and every partial run of it (replays, recordings, the
// solver, tests, benchmarks): a partial run only adds a condition at which it stops.
#pragma once

#include <initializer_list>
#include <optional>

#include "frame/pc/transfer.h"
#include "frame/program/entries.h"
#include "frame/program/program.h"

namespace kliv {

enum class Entry {
  Startup,            // program entry: the start-up sequence
  FullRestart,        // every field reset, files closed, start-up again
  RestartEntry,       // the graphics intro
  LevelStartFull,     // level start with its intro page
  LevelStartRestart,  // the same level again after a burst
  GameLoop,           // the game loop from its first step
  // Not a jump target: a run that stopped between two passes goes on here with the next pass,
  // the loop's pass clock running on as if it had never stopped.
  NextPass,
};

struct JumpTo : ControlTransfer {
  Entry entry;
  explicit JumpTo(Entry e) : entry(e) {}
};

[[noreturn]] inline void jumpTo(Entry e) { throw JumpTo(e); }

// A set of attempt outcomes, for the outcomes a run stops at.
class OutcomeSet {
 public:
  constexpr OutcomeSet() = default;
  constexpr OutcomeSet(std::initializer_list<AttemptOutcome> outcomes) {
    for (AttemptOutcome o : outcomes) bits_ |= bit(o);
  }
  static constexpr OutcomeSet any() {
    return {AttemptOutcome::Completed, AttemptOutcome::Burst, AttemptOutcome::RecordingEnded, AttemptOutcome::Escaped};
  }
  constexpr bool contains(AttemptOutcome o) const { return (bits_ & bit(o)) != 0; }

 private:
  static constexpr unsigned bit(AttemptOutcome o) { return 1u << static_cast<unsigned>(o); }
  unsigned bits_ = 0;
};

// When a partial run stops short of the program's end. The default stops nowhere: the program.
struct RunStop {
  // Stop as soon as the game tells one of these outcomes, before it goes on to the next attempt,
  // level, scene or finale.
  OutcomeSet atOutcomes;
  // Stop once this many game-loop passes have run (ended or abandoned by a jump), just before
  // the next one; 0 stops where the loop would run its first pass. Resume with Entry::NextPass.
  std::optional<int> afterPasses;
  // Stop at a jump out of play: to any entry but the level start's two and the game loop.
  bool leavingPlay = false;
  // A run-time failure reaches the caller as RuntimeFailure instead of ending in the error stop.
  bool failuresToCaller = false;

  // The run of one attempt as tools, tests and benchmarks make it: it stops at any outcome, at
  // any way out of play and, if given, after that many passes; its failures are the caller's.
  static RunStop attempt(std::optional<int> passes = std::nullopt) {
    RunStop stop;
    stop.atOutcomes = OutcomeSet::any();
    stop.afterPasses = passes;
    stop.leavingPlay = true;
    stop.failuresToCaller = true;
    return stop;
  }
};

enum class RunEnd {
  ProgramEnded,  // the program ended (status holds its exit status, the error stop's included)
  Outcome,       // an outcome of atOutcomes was told
  Passes,        // afterPasses passes have run
  LeftPlay,      // a jump left play (leavingPlay)
};

struct RunResult {
  RunEnd end = RunEnd::ProgramEnded;
  int status = 0;                         // the exit status when the program ended
  std::optional<AttemptOutcome> outcome;  // the outcome told last during the run, if any
  int passes = 0;                         // game-loop passes that ran to their end
  Entry leftFor = Entry::Startup;         // where the jump out of play led (LeftPlay)
};

// Runs kliv from an entry point (program entry for the program itself; tools and tests enter
// elsewhere) until it ends; returns the exit status.
int runKliv(Program& p, Entry first = Entry::Startup);
// The same run, stopping where stop says. The program's observer, if any, still sees every pass
// and outcome; the run's own watcher stands in front of it only while the run lasts.
RunResult runKliv(Program& p, Entry first, const RunStop& stop);
// The program's run entered through a routine of the caller's own that ends in a jump or another
// transfer (the page's test of the finale sets the scene and goes on from the finale): the
// trampoline takes whatever it throws as it takes an entry point's, the error stop included.
int runKlivFrom(Program& p, EntryTable::Routine begin);

}  // namespace kliv
