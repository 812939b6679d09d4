// What the window and the page share in how they show the game: the virtual clock paced to the
// wall clock, only whole pictures presented, and every presented picture reported to one sink.
// The host supplies the wall clock, the waiting and the showing (PacedHost); the pacer decides
// when a picture may be shown.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/pc/video.h"

namespace kliv {

class Pc;

// Told of every picture a host presents: a test's record of them.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // page: the colour indices of the presented picture, width pixels a row (empty in the text
  // mode), taken from the PC at virtual time now. gameRunning is false for a frame of a pause or
  // of the error screen, when nothing is in flight.
  virtual void presented(const std::vector<uint8_t>& page, int width, int64_t now, bool gameRunning) = 0;
};

// The one sink of this process, or null (not owned). A test sets it before the program runs.
void setFrameSink(FrameSink* sink);
FrameSink* frameSink();

// The whole-picture rule is on unless a test turns it off to show that it is needed.
void setWholePictureRule(bool on);

// What a host does for its pacer.
class PacedHost {
 public:
  virtual ~PacedHost() = default;
  // The host's steady clock.
  virtual int64_t wallNanos() = 0;
  // Whether the display takes a new picture now; frameTaken: it just got one.
  virtual bool frameDue(int64_t wall) = 0;
  virtual void frameTaken(int64_t wall) = 0;
  // Shows the PC's picture, blinking text in that phase, the pause sign over it if asked.
  virtual void show(const Pc& pc, bool blinkOn, bool pauseSign) = 0;
  // Lets the wall clock run for about nanos, waking earlier for the display's next frame unless
  // a frame is held back (it waits for the game, not for the display).
  virtual void wait(Pc& pc, int64_t nanos, bool frameHeld) = 0;
  // How far the game may run ahead of the wall clock before the pacer waits: a host that sleeps
  // longer while nothing changes (the page: fewer wake-ups) says more than 0.
  virtual int64_t runAhead() { return 0; }
  // A host that must not keep the processor for long without a break (the page, whose browser
  // freezes meanwhile) takes one here when it has gone without one for too long.
  virtual bool takeBreakIfDue(int64_t /*wall*/) { return false; }
};

class Pacer {
 public:
  // onlyChanges: show a picture only when what it shows changed since the last one shown (the
  // page); the window shows one at every frame of its display and compares for itself.
  explicit Pacer(bool onlyChanges) : onlyChanges_(onlyChanges) {}

  // The virtual clock starts again from the wall clock's now: after a pause, or time away.
  void restartClock(const Pc& pc, int64_t wall);
  // The wall time at which the clock reaches that virtual time.
  int64_t wallOf(int64_t virtualNow) const { return wallRef_ + virtualNow - virtualRef_; }
  // Runs the wall clock up to the PC's virtual time, showing whole pictures at the display's
  // frames; a picture held back makes the PC hand over as soon as it is whole.
  void pace(Pc& pc, PacedHost& host);
  // Shows the picture now and reports it (gameRunning as FrameSink says), unless it shows what
  // the last one showed and the host shows changes only. blinkAt: the virtual time whose blink
  // phase the picture shows.
  void present(const Pc& pc, PacedHost& host, bool gameRunning, bool pauseSign = false);
  void present(const Pc& pc, PacedHost& host, bool gameRunning, bool pauseSign, int64_t blinkAt);
  // Forgets what was shown: the next picture is shown whatever it holds (another program drew).
  void forgetShown() { shown_.valid = false; }

 private:
  // What decides the picture, as cheap marks: the count of drawing and palette services (each
  // one counts once, whatever it changed), the mode, the shown page, the blink phase where
  // something blinks, the pause sign.
  struct Marks {
    bool valid = false;
    uint64_t work = 0;
    DisplayMode mode = DisplayMode::Text80x25;
    int shownPage = 0;
    bool blinkOn = false;
    bool pauseSign = false;
    bool operator==(const Marks&) const = default;
  };
  Marks marksOf(const Pc& pc, bool blinkOn, bool pauseSign) const;

  bool onlyChanges_;
  int64_t wallRef_ = 0;
  int64_t virtualRef_ = 0;
  Marks shown_;
};

}  // namespace kliv
