#include "host/pacer.h"

#include <algorithm>

#include "host/blink.h"
#include "frame/pc/pc.h"

namespace kliv {
namespace {

// Virtual time this far behind the wall clock is not made up: the wall reference slips instead,
// so a slow host or a debugger stop is not followed by a burst of fast play.
constexpr int64_t kMaxLag = 100'000'000;
// Waiting less than this is not worth it: a wait ends a little late anyway.
constexpr int64_t kMinWait = 1'000'000;

FrameSink* theSink = nullptr;
bool wholePictureRule = true;

const std::vector<uint8_t>& noPixels() {
  static const std::vector<uint8_t> none;
  return none;
}

}  // namespace

void setFrameSink(FrameSink* sink) { theSink = sink; }
FrameSink* frameSink() { return theSink; }
void setWholePictureRule(bool on) { wholePictureRule = on; }

void Pacer::restartClock(const Pc& pc, int64_t wall) {
  wallRef_ = wall;
  virtualRef_ = pc.now;
}

void Pacer::pace(Pc& pc, PacedHost& host) {
  // A picture with the bubble erased and not yet drawn again is held back: it is shown the
  // moment it is whole, a fraction of a frame later.
  const bool whole = !wholePictureRule || !pc.pictureUnfinished();
  if (host.wallNanos() - wallOf(pc.now) > kMaxLag) restartClock(pc, host.wallNanos());
  for (;;) {
    const int64_t wall = host.wallNanos();
    const bool due = host.frameDue(wall);
    if (due && whole) {
      present(pc, host, true);
      host.frameTaken(wall);
      continue;
    }
    if (due) pc.syncWhenPictureFinished = true;
    // The host may restart the clock while it waits: the target follows.
    const int64_t ahead = wallOf(pc.now) - wall;
    if (ahead < std::max(kMinWait, host.runAhead())) {
      if (host.takeBreakIfDue(wall)) continue;
      break;
    }
    host.wait(pc, ahead, due);
  }
}

Pacer::Marks Pacer::marksOf(const Pc& pc, bool blinkOn, bool pauseSign) const {
  const Video& v = pc.video;
  Marks m;
  m.valid = true;
  m.work = pc.drawingWork;
  m.mode = v.mode;
  m.shownPage = v.shownPage;
  m.pauseSign = pauseSign;
  // The blink phase changes the picture only where something blinks: a look at the text cells
  // twice a second, when the phase turns, not at every frame.
  m.blinkOn = shown_.blinkOn;
  if (blinkOn != shown_.blinkOn && !v.graphics() &&
      std::any_of(v.cells.begin(), v.cells.end(), [](const TextCell& c) { return (c.attr & 0x80) != 0; }))
    m.blinkOn = blinkOn;
  return m;
}

void Pacer::present(const Pc& pc, PacedHost& host, bool gameRunning, bool pauseSign) {
  present(pc, host, gameRunning, pauseSign, pc.now);
}

void Pacer::present(const Pc& pc, PacedHost& host, bool gameRunning, bool pauseSign, int64_t blinkAt) {
  const bool blinkOn = blinkPhaseOn(blinkAt);
  if (onlyChanges_) {
    const Marks now = marksOf(pc, blinkOn, pauseSign);
    if (shown_.valid && now == shown_) return;
    shown_ = now;
  }
  host.show(pc, blinkOn, pauseSign);
  if (theSink) {
    const Video& v = pc.video;
    theSink->presented(v.graphics() ? v.pages[static_cast<std::size_t>(v.shownPage)] : noPixels(), v.width, pc.now,
                       gameRunning);
  }
}

}  // namespace kliv
