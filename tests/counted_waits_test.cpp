// The waits that count their steps from the clock instead of taking them one by one: the delay
// calibration, the wait for a key and the keyboard flush must end with the same counts, at the
// same virtual time and after the same host syncs at the same times as the literal loops of
// services they stand for, at any speed, time of day and sync interval.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/pc/costs.h"
#include "frame/pc/host.h"
#include "frame/pc/pc.h"

namespace kliv {
namespace {

// Syncs every step nanoseconds, notes when, and presses a key (make code, then its release
// code a sync later) at the first sync at or after keyAt, and again every 1.5 s after that.
class NotingHost : public Host {
 public:
  NotingHost(Pc& pc, int64_t step, int64_t keyAt) : step_(step), keyAt_(keyAt) {
    pc.host = this;
    pc.nextSync = pc.now + step_;
  }
  void sync(Pc& pc) override {
    syncs.push_back(pc.now);
    if (!down_ && pc.now >= keyAt_) {
      pc.keyboard.keyDown(0x1e, 'a');
      down_ = true;
      keyAt_ += 1'500'000'000;
    } else if (down_) {
      pc.keyboard.keyUp(0x1e);
      down_ = false;
    }
    pc.nextSync = pc.now + step_;
  }
  void toneScheduled(const Pc&, const Tone&) override {}
  bool runProgram(Pc&, const std::string&, const std::string&) override { return false; }
  void holdErrorScreen(Pc&) override {}

  std::vector<int64_t> syncs;

 private:
  int64_t step_, keyAt_;
  bool down_ = false;
};

// The calibration as a loop of services, one step at a time, and the delay of the units it
// leaves (1 - 1.4) that the first call then waits.
float calibrationByLoop(Pc& pc) {
  float delayCount = 0;
  const std::string start = pc.timeText();
  while (pc.timeText() == start) pc.spend(pc.costs.loopStep);
  const std::string reference = pc.timeText();
  for (;;) {
    if (pc.timeText() != reference) break;
    delayCount += 1;
    pc.spend(pc.costs.loopStep);
  }
  const float product = (1 - 1.4f) * delayCount;
  if (product >= 0) pc.advanceTo(pc.now + (static_cast<int64_t>(product) + 1) * pc.costs.delayPass);
  return delayCount;
}

struct Setting {
  double speed;
  int64_t startOfDay, start, syncStep;
  int64_t clockRead = 0;  // instead of the speed's, when not 0
};

const Setting kSettings[] = {
    {1, 12LL * 3600 * kNanosPerSecond, 0, 1'000'000},
    {60, 12LL * 3600 * kNanosPerSecond, 123'456'789, 1'000'000},
    {40, 12LL * 3600 * kNanosPerSecond, 0, 4'000'000},
    {7.3, 86399LL * kNanosPerSecond + 999'999'000, 17, 333},  // a second before midnight
    {30, 5 * kNanosPerSecond - 1, 0, 1'000'000'000},          // a sync slower than the second
    {1, 0, 0, 1'000'000, 1'300'000'000},                      // every clock read longer than a second
};

TEST(CountedWaits, TheCalibrationCountsAsItsLoopOfServices) {
  for (const Setting& s : kSettings) {
    Pc counted, looped;
    for (Pc* pc : {&counted, &looped}) {
      pc->costs = Costs{}.scaled(s.speed);
      if (s.clockRead) pc->costs.clockRead = s.clockRead;
      pc->startOfDay = s.startOfDay;
      pc->now = s.start;
    }
    NotingHost countedHost(counted, s.syncStep, INT64_MAX), loopedHost(looped, s.syncStep, INT64_MAX);
    float units = 1, count = 0;
    counted.calibratedDelay(units, count);
    const float expected = calibrationByLoop(looped);
    const std::string what = "speed " + std::to_string(s.speed) + ", sync every " + std::to_string(s.syncStep);
    EXPECT_EQ(count, expected) << what;
    if (!s.clockRead) {
      EXPECT_GT(count, 0) << what;
    }
    EXPECT_EQ(counted.now, looped.now) << what;
    EXPECT_EQ(countedHost.syncs, loopedHost.syncs) << what;
  }
  // Without a host there is no sync point at all.
  Pc counted, looped;
  counted.costs = looped.costs = Costs{}.scaled(50);
  float units = 1, count = 0;
  counted.calibratedDelay(units, count);
  EXPECT_EQ(count, calibrationByLoop(looped));
  EXPECT_EQ(counted.now, looped.now);
}

TEST(CountedWaits, TheWaitForAKeyAndTheFlushEndAsTheirLoopsOfServices) {
  for (const Setting& s : kSettings) {
    for (const int64_t keyAt : {int64_t{0}, int64_t{2'345'678'901}}) {
      Pc counted, looped;
      for (Pc* pc : {&counted, &looped}) {
        pc->costs = Costs{}.scaled(s.speed);
        pc->now = s.start;
        pc->keyboard.setLatestScan(0x1e);  // a key held from before: the flush waits for its release
      }
      NotingHost countedHost(counted, s.syncStep, keyAt), loopedHost(looped, s.syncStep, keyAt);
      const std::string what = "speed " + std::to_string(s.speed) + ", key at " + std::to_string(keyAt);

      counted.flushKeyboard();
      int scanCode;
      do {
        scanCode = looped.readScanCode();
        looped.readKey();
      } while (scanCode < 100);
      int emptyInARow = 0;
      while (emptyInARow < 2) emptyInARow = looped.readKey().empty() ? emptyInARow + 1 : 0;
      EXPECT_EQ(counted.now, looped.now) << what;

      const std::string key = counted.waitForKey();
      std::string loopedKey;
      while (loopedKey.empty()) loopedKey = looped.readKey();
      EXPECT_EQ(key, loopedKey) << what;
      EXPECT_EQ(counted.now, looped.now) << what;
      EXPECT_EQ(countedHost.syncs, loopedHost.syncs) << what;
    }
  }
}

}  // namespace
}  // namespace kliv
