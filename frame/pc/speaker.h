// The PC speaker as a schedule in virtual time: square-wave tones one after another, at most one
// playing and one waiting. Times are virtual nanoseconds.
#pragma once

#include <cstdint>
#include <deque>

namespace kliv {

constexpr double kTicksPerSecond = 18.2;  // clock ticks of the timer
constexpr double kBellHz = 900;
constexpr double kBellSeconds = 1.0 / 3.0;

struct Tone {
  int64_t start = 0, end = 0;  // virtual ns
  double frequency = 0;        // Hz
  double ticks = 0;            // duration as asked, in clock ticks
  bool bell = false;
};

struct Speaker {
  std::deque<Tone> scheduled;  // tones not yet finished, in order

  void dropFinished(int64_t now) {
    while (!scheduled.empty() && scheduled.front().end <= now) scheduled.pop_front();
  }
  int64_t idleFrom(int64_t now) const {
    return scheduled.empty() ? now : (scheduled.back().end > now ? scheduled.back().end : now);
  }
};

}  // namespace kliv
