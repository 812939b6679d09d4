// A host for unit tests: runs timed actions on the Pc at their virtual times and records tones.
#pragma once

#include <functional>
#include <vector>

#include "frame/pc/host.h"
#include "frame/pc/pc.h"
#include "frame/pc/speaker.h"

namespace kliv::testing {

class TestHost : public Host {
 public:
  struct Action {
    int64_t at;
    std::function<void(Pc&)> run;
  };

  // The Pc keeps a plain pointer to this host, so the host must outlive the running of the Pc. The
  // first sync falls due one step after the current time.
  explicit TestHost(Pc& pc, int64_t step = 1'000'000) : step_(step) {
    pc.host = this;
    pc.nextSync = pc.now + step_;
  }
  void at(double seconds, std::function<void(Pc&)> run) {
    actions_.push_back({static_cast<int64_t>(seconds * kNanosPerSecond), std::move(run)});
  }

  void sync(Pc& pc) override {
    ++syncs;
    for (Action& a : actions_) {
      // An action waits for the first sync at or after its time, so with the default step it can
      // start up to a millisecond late.
      if (a.run && a.at <= pc.now) {
        // The slot is emptied before the call, because a moved-from std::function has no defined
        // content; later syncs, even one made inside run, then skip it.
        auto run = std::move(a.run);
        a.run = nullptr;
        run(pc);
      }
    }
    pc.nextSync = pc.now + step_;
  }
  void toneScheduled(const Pc&, const Tone& t) override { tones.push_back(t); }
  bool runProgram(Pc&, const std::string& program, const std::string& tail) override {
    started.push_back(program + " " + tail);
    return true;
  }
  void holdErrorScreen(Pc&) override { ++errorScreens; }

  std::vector<Tone> tones;
  std::vector<std::string> started;
  int syncs = 0;
  int errorScreens = 0;

 private:
  int64_t step_;
  std::vector<Action> actions_;
};

}  // namespace kliv::testing
