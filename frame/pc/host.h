// What stands below the emulated PC: a window or the headless driver. The Pc hands control to
// its host whenever its virtual clock reaches the next synchronisation point; the host then
// delivers the input that is due, presents the screen and keeps the clock in step with its own.
#pragma once

#include <optional>
#include <string>

namespace kliv {

class Pc;
struct Tone;

// The level a completion led to and its code, as the platform keeps it between runs.
struct KeptProgress {
  int level = 0;
  std::string code;  // code page 437
  bool operator==(const KeptProgress&) const = default;
};

class Host {
 public:
  virtual ~Host() = default;

  // The virtual clock reached pc.nextSync. Deliver due input, present, pace; set pc.nextSync to
  // a later time. May end the program (ProgramEnd) when the window closes or a script is done.
  virtual void sync(Pc& pc) = 0;

  // A tone was added to the speaker schedule (its virtual start and end are in the tone).
  virtual void toneScheduled(const Pc& pc, const Tone& tone) = 0;

  // Runs a program that lives beside this one with the given command-line tail, without a shell,
  // and waits for it. False if it could not be started.
  virtual bool runProgram(Pc& pc, const std::string& program, const std::string& tail) = 0;

  // The error screen is up: keep it visible until the player dismisses it (a window host), or
  // return at once (headless).
  virtual void holdErrorScreen(Pc& pc) = 0;

  // Progress kept between runs (a departure of ours, docs/departures.md): what the last run
  // kept, and a completion's level and code to keep. A host that keeps none (headless without
  // a progress file, the tools) answers nothing and forgets.
  virtual std::optional<KeptProgress> keptProgress() { return std::nullopt; }
  virtual void keepProgress(const KeptProgress&) {}
};

}  // namespace kliv
