// The trampoline of kliv: enters the entry point that the last jump named, until the program ends
// or a partial run meets its stop condition.
#include "frame/program/control.h"

#include <exception>
#include <stdexcept>

#include "frame/program/error_stop.h"
#include "frame/program/program.h"
#include "frame/program/startup.h"

namespace kliv {
namespace {

// Ends a partial run at an outcome, deep inside the game; only the trampoline below catches it.
// A stop by the count of passes needs none: it falls between two passes, where the loop returns.
struct StopRun : ControlTransfer {
  RunEnd end;
  explicit StopRun(RunEnd e) : end(e) {}
};

// Stands in front of the program's own observer while a run lasts: counts the passes, notes the
// outcomes, and stops the run where its condition says. Everything reaches the observer behind.
class RunWatch : public PlayObserver {
 public:
  RunWatch(Program& p, const RunStop& stop) : p_(p), stop_(stop), behind_(p.observer) { p.observer = this; }
  ~RunWatch() override { p_.observer = behind_; }
  RunWatch(const RunWatch&) = delete;
  RunWatch& operator=(const RunWatch&) = delete;

  void afterPass(const Program& p) override {
    ++passesEnded;
    if (behind_) behind_->afterPass(p);
  }
  void outcome(const Program& p, AttemptOutcome o) override {
    told = o;
    if (behind_) behind_->outcome(p, o);
    if (stop_.atOutcomes.contains(o)) throw StopRun(RunEnd::Outcome);
  }
  bool supplyRecording(Program& p) override { return behind_ && behind_->supplyRecording(p); }

  // Between two passes, the one place where a run stops by its count: false there.
  bool beforePass() {
    if (stop_.afterPasses && passesRun >= *stop_.afterPasses) return false;
    inPass_ = true;
    return true;
  }
  // A pass is over, at its end or abandoned by a jump out of it (a level behaviour that restarts
  // the loop abandons its pass, and the attempt goes on: that pass counts too).
  void passOver() {
    if (inPass_) ++passesRun;
    inPass_ = false;
  }

  RunResult result(RunEnd end) const {
    RunResult r;
    r.end = end;
    r.outcome = told;
    r.passes = passesEnded;
    return r;
  }

  int passesRun = 0;
  int passesEnded = 0;
  std::optional<AttemptOutcome> told;

 private:
  Program& p_;
  const RunStop& stop_;
  PlayObserver* behind_;
  bool inPass_ = false;
};

// The game loop as the trampoline runs it, one pass after another, so that a run can stop
// between two of them: it returns there. Entering the loop starts its pass clock, as the loop's
// own entry does; a run that goes on with the next pass finds the clock running.
void passes(Program& p, RunWatch& watch) {
  while (watch.beforePass()) {
    p.entries->gameLoopPass(p);
    watch.passOver();
    watch.afterPass(p);
  }
}

// Returns only where the run stops by its count of passes; every other way out is a transfer.
void enter(Program& p, Entry e, RunWatch& watch) {
  switch (e) {
    case Entry::Startup:
      startup(p);
    case Entry::FullRestart:
      fullRestartReset(p);
      startup(p);
    case Entry::RestartEntry:
      p.entries->restartEntry(p);
      break;
    case Entry::LevelStartFull:
      p.entries->levelStartFull(p);
      break;
    case Entry::LevelStartRestart:
      p.entries->levelStartRestart(p);
      break;
    case Entry::GameLoop:
      p.pc.startPassClock();
      passes(p, watch);
      return;
    case Entry::NextPass:
      passes(p, watch);
      return;
  }
  // The three entries above end in a jump; coming back from one is a fault of the table.
  fail("an entry point returned");
}

bool inPlay(Entry e) {
  return e == Entry::LevelStartFull || e == Entry::LevelStartRestart || e == Entry::GameLoop || e == Entry::NextPass;
}

// The trampoline: enters begin (a caller's own routine that ends in a jump), or else first, and
// then every entry the last jump names.
RunResult run(Program& p, EntryTable::Routine begin, Entry first, const RunStop& stop) {
  if (!p.entries) throw std::logic_error("runKliv: the program has no entry table");
  RunWatch watch(p, stop);
  Entry next = first;
  for (;;) {
    try {
      if (begin) {
        const EntryTable::Routine routine = begin;
        begin = nullptr;
        routine(p);
        fail("the first routine of a run returned");
      }
      enter(p, next, watch);
      watch.passOver();
      return watch.result(RunEnd::Passes);
    } catch (const JumpTo& jump) {
      watch.passOver();
      next = jump.entry;
      if (stop.leavingPlay && !inPlay(next)) {
        RunResult r = watch.result(RunEnd::LeftPlay);
        r.leftFor = next;
        return r;
      }
    } catch (const StopRun& s) {
      watch.passOver();
      return watch.result(s.end);
    } catch (const ProgramEnd& end) {
      RunResult r = watch.result(RunEnd::ProgramEnded);
      r.status = end.status;
      return r;
    } catch (const RuntimeFailure& failure) {
      if (stop.failuresToCaller) throw;
      RunResult r = watch.result(RunEnd::ProgramEnded);
      r.status = errorStop(p, failure.cause);
      return r;
    } catch (const std::exception& e) {
      // Whatever the standard library throws (memory, a library error) is a run-time failure too:
      // the error stop with its text, never an abort.
      if (stop.failuresToCaller) throw RuntimeFailure(e.what());
      RunResult r = watch.result(RunEnd::ProgramEnded);
      r.status = errorStop(p, e.what());
      return r;
    }
  }
}

}  // namespace

RunResult runKliv(Program& p, Entry first, const RunStop& stop) { return run(p, nullptr, first, stop); }

int runKliv(Program& p, Entry first) { return runKliv(p, first, RunStop{}).status; }

int runKlivFrom(Program& p, EntryTable::Routine begin) { return run(p, begin, Entry::Startup, RunStop{}).status; }

}  // namespace kliv
