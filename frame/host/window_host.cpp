// The window backend: paces the virtual clock to the wall clock by sleeping, pumps input and
// presents the screen at the display's refresh, and runs the other program in our place.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "frame/host/blink.h"
#include "frame/host/script.h"
#include "frame/host/spawn.h"
#include "frame/host/window.h"
#include "frame/host/window_audio.h"
#include "frame/host/window_input.h"
#include "frame/host/window_video.h"
#include "frame/pc/pc.h"
#include "frame/pc/transfer.h"

extern char** environ;

namespace kliv {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::nanoseconds;

// How often the Pc hands over: often enough for input to arrive within a few milliseconds, rarely
// enough that the hand-over costs nothing.
constexpr int64_t kSyncInterval = 4'000'000;
// Virtual time this far behind the wall clock is not made up: the wall reference slips instead,
// so a slow host or a debugger stop is not followed by a burst of fast play.
constexpr nanoseconds kMaxLag = std::chrono::milliseconds(100);
// Sleeping less than this is not worth it: a sleep wakes a little late anyway.
constexpr nanoseconds kMinSleep = std::chrono::milliseconds(1);
// Input is fetched from the system at most this often: quicker than anyone notices, and each
// fetch is a round trip to the display server.
constexpr nanoseconds kPumpInterval = std::chrono::milliseconds(8);

struct SdlSession {
  SdlSession() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::cerr << "kliv: no window: " << SDL_GetError() << "\n";
      throw ProgramEnd(1);
    }
    // Without joysticks the game is played on the keyboard.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      std::cerr << "kliv: no joysticks: " << SDL_GetError() << "\n";
  }
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

class WindowHost final : public Host {
 public:
  WindowHost(const HostOptions& options, Pc& pc)
      : options_(options),
        video_(options.programName.empty() ? "kliv" : options.programName),
        audio_(options.mute, options.volume),
        script_(scriptRunnerFor(options)) {
    frameInterval_ = nanoseconds(kNanosPerSecond / video_.refreshRate());
    restartClock(pc);
    nextPresent_ = Clock::now();
    pc.host = this;
    pc.nextSync = pc.now + kSyncInterval;
  }

  void sync(Pc& pc) override {
    pump(pc);
    // A script plays its keys at their virtual times, which here follow the wall clock, so the
    // same script that tests a run demonstrates it on screen.
    if (script_) script_->advance(pc);
    Clock::time_point target = wallTimeOf(pc.now);
    if (Clock::now() - target > kMaxLag) {
      restartClock(pc);
      target = wallTimeOf(pc.now);
    }
    for (;;) {
      const Clock::time_point wall = Clock::now();
      if (wall >= nextPresent_) {
        video_.present(pc.video, blinkPhaseOn(pc.now));
        nextPresent_ += frameInterval_;
        if (nextPresent_ < wall) nextPresent_ = wall + frameInterval_;
        continue;
      }
      const nanoseconds ahead = target - wall;
      if (ahead < kMinSleep) break;
      const nanoseconds nap = std::min(ahead, std::chrono::duration_cast<nanoseconds>(nextPresent_ - wall));
      SDL_Delay(static_cast<Uint32>(std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::milliseconds>(nap).count())));
      pump(pc);
    }
    pc.nextSync = pc.now + kSyncInterval;
  }

  void toneScheduled(const Pc&, const Tone& tone) override { audio_.play(tone); }

  bool runProgram(Pc& pc, const std::string& program, const std::string& tail) override {
    const std::optional<std::filesystem::path> beside = programBeside(options_.exeDir, program, options_.programName);
    if (!beside) return false;
    ProgramLaunch launch;
    launch.path = *beside;
    if (!tail.empty()) launch.args.push_back(tail);
    // The child's environment: ours, with our window's place for it to open at.
    const std::string prefix = std::string(kWindowGeometryVariable) + "=";
    launch.environment.emplace();
    for (char** e = environ; e && *e; ++e)
      if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) launch.environment->push_back(*e);
    launch.environment->push_back(prefix + formatGeometry(video_.geometry()));

    bool away = false;
    const bool ran = spawnAndWait(launch, options_.programName, [&] {
      video_.hide();
      audio_.release();
      away = true;
    });
    if (away) {
      audio_.reopen();
      video_.show();
      input_.flush(pc);
      restartClock(pc);
    }
    return ran;
  }

  void holdErrorScreen(Pc& pc) override {
    input_.flush(pc);
    const Clock::time_point start = Clock::now();
    for (;;) {
      const int64_t shownFor = std::chrono::duration_cast<nanoseconds>(Clock::now() - start).count();
      video_.present(pc.video, blinkPhaseOn(pc.now + shownFor));
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) return;
        video_.handleWindowEvent(e);
        const bool press = WindowInput::isPress(e);
        if (input_.handle(e, pc) == WindowInput::Action::ToggleFullscreen) {
          video_.toggleFullscreen();
          continue;
        }
        if (press) return;
      }
      SDL_Delay(10);
    }
  }

 private:
  Clock::time_point wallTimeOf(int64_t virtualNow) const { return wallRef_ + nanoseconds(virtualNow - virtualRef_); }

  void restartClock(const Pc& pc) {
    wallRef_ = Clock::now();
    virtualRef_ = pc.now;
  }

  void pump(Pc& pc) {
    const Clock::time_point wall = Clock::now();
    if (wall - lastPump_ < kPumpInterval) return;
    lastPump_ = wall;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) throw ProgramEnd(0);
      video_.handleWindowEvent(e);
      if (input_.handle(e, pc) == WindowInput::Action::ToggleFullscreen) video_.toggleFullscreen();
    }
  }

  HostOptions options_;
  SdlSession sdl_;
  WindowVideo video_;
  WindowInput input_;
  WindowAudio audio_;
  std::unique_ptr<ScriptRunner> script_;  // --script, or null
  Clock::time_point wallRef_;
  int64_t virtualRef_ = 0;
  Clock::time_point nextPresent_;
  Clock::time_point lastPump_;
  nanoseconds frameInterval_{kNanosPerSecond / 60};
};

}  // namespace

std::unique_ptr<Host> makeWindowHost(const HostOptions& options, Pc& pc) {
  return std::make_unique<WindowHost>(options, pc);
}

}  // namespace kliv
