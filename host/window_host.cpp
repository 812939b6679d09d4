// The window backend: paces the virtual clock to the wall clock by sleeping, pumps input and
// presents the screen at the display's refresh, and runs the other program in our place.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "frame/pc/pc.h"
#include "frame/pc/transfer.h"
#include "host/blink.h"
#include "host/pacer.h"
#include "host/screenshot.h"
#include "host/colour_aid.h"
#include "host/options_screen.h"
#include "host/pause_sign.h"
#include "host/progress.h"
#include "host/run_choices.h"
#include "host/script.h"
#include "host/settings.h"
#include "host/spawn.h"
#include "host/window.h"
#include "host/window_audio.h"
#include "host/window_input.h"
#include "host/window_video.h"

extern char** environ;

namespace kliv {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::nanoseconds;

// How often the Pc hands over: often enough for input to arrive within a few milliseconds, rarely
// enough that the hand-over costs nothing.
constexpr int64_t kSyncInterval = 4'000'000;
// Input is fetched from the system at most this often: quicker than anyone notices, and each
// fetch is a round trip to the display server.
constexpr nanoseconds kPumpInterval = std::chrono::milliseconds(8);
// How long a note (a screenshot's name, the sound off or on) stays over the picture.
constexpr nanoseconds kNoteShown = std::chrono::milliseconds(1800);
constexpr const char* kNoJoystickNote = "Kein Joystick gefunden \u2013 ESC: zurück zur Frage";

std::string nameOf(const HostOptions& options) { return options.programName.empty() ? "kliv" : options.programName; }

struct SdlSession {
  explicit SdlSession(const std::string& programName) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::cerr << programName << ": no window: " << SDL_GetError() << "\n";
      throw ProgramEnd(1);
    }
    // Without joysticks the game is played on the keyboard.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      std::cerr << programName << ": no joysticks: " << SDL_GetError() << "\n";
  }
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

class WindowHost final : public Host, private PacedHost {
 public:
  WindowHost(const HostOptions& options, Pc& pc)
      : options_(options),
        sdl_(nameOf(options)),
        video_(nameOf(options), options),
        input_(options.letterSteering),
        audio_(options.mute, options.volume, nameOf(options)),
        script_(scriptRunnerFor(options)),
        progress_(progressFileFor(options), options.programName),
        screen_(options_) {
    input_.setSteering(options_);
    if (script_) {
      script_->setSteering(options_);
      script_->setOptionsScreen(&screen_, [this](OptionsScreen::Change c) { applyOption(c); });
    }
    frameInterval_ = nanoseconds(kNanosPerSecond / video_.refreshRate());
    pacer_.restartClock(pc, wallNanos());
    nextPresent_ = Clock::now();
    pc.host = this;
    pc.nextSync = pc.now + kSyncInterval;
  }

  ~WindowHost() override {
    // The window opens at this size next time (docs/departures.md).
    if (!options_.settingsFile.empty()) {
      const WindowGeometry g = video_.geometry();
      rememberWindowSize(options_.settingsFile, g.width, g.height, options_.programName, std::cerr);
    }
  }
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  void sync(Pc& pc) override {
    pc.syncWhenPictureFinished = false;
    pump(pc);
    // A script plays its keys at their virtual times, which here follow the wall clock, so the
    // same script that tests a run demonstrates it on screen.
    if (script_) script_->advance(pc);
    // The window shows only whole pictures: while the game has the bubble erased and not yet
    // drawn again, a frame, a pause or a screenshot waits, and the PC hands over again the moment
    // the picture is finished, a fraction of a frame later.
    const bool whole = !pc.pictureUnfinished();
    if (!whole && (paused() || screenshotDue_)) pc.syncWhenPictureFinished = true;
    if (whole && screenshotDue_) screenshot(pc);
    if (whole && paused()) holdPaused(pc);
    pacer_.pace(pc, *this);
    pc.nextSync = pc.now + kSyncInterval;
  }

  void toneScheduled(const Pc&, const Tone& tone) override { audio_.play(tone); }

  bool runProgram(Pc& pc, const std::string& program, const std::string& tail) override {
    const std::optional<std::filesystem::path> beside = programBeside(options_.exeDir, program, options_.programName);
    if (!beside) return false;
    ProgramLaunch launch;
    launch.path = *beside;
    if (!tail.empty()) launch.args.push_back(tail);
    // The child's environment: ours, with our window's place for it to open at, and the
    // player's choices as they stand now, the mute key's included (docs/departures.md).
    const WindowGeometry place = video_.geometry();
    launch.environment = environmentWith(
        {std::string(kWindowGeometryVariable) + "=" + formatGeometry(place),
         std::string(kRunChoicesVariable) + "=" + formatRunChoices(runChoicesOf(options_, audio_.muted(), place.fullscreen))});

    bool away = false;
    const bool ran = spawnAndWait(launch, options_.programName, [&] {
      video_.hide();
      audio_.release();
      away = true;
    });
    if (away) {
      // Our own window went away, not the player: the focus it lost with that is no pause.
      SDL_PumpEvents();
      SDL_FlushEvent(SDL_WINDOWEVENT);
      focusLost_ = minimised_ = false;
      audio_.reopen();
      video_.show();
      input_.flush(pc);
      pacer_.restartClock(pc, wallNanos());
    }
    return ran;
  }

  std::optional<KeptProgress> keptProgress() override { return progress_.read(std::cerr); }
  void keepProgress(const KeptProgress& progress) override { progress_.keep(progress, std::cerr); }

  void holdErrorScreen(Pc& pc) override {
    input_.flush(pc);
    onErrorScreen_ = true;
    const Clock::time_point start = Clock::now();
    for (;;) {
      const int64_t shownFor = std::chrono::duration_cast<nanoseconds>(Clock::now() - start).count();
      pacer_.present(pc, *this, false, false, pc.now + shownFor);
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) return;
        video_.handleWindowEvent(e);
        const bool press = WindowInput::isPress(e);
        // The platform's keys do their work and leave the error on the screen; a pause means
        // nothing here, where the game waits anyway.
        const WindowInput::Action action = input_.handle(e, pc);
        if (action != WindowInput::Action::None) {
          // Neither a pause nor the options screen means anything on the error screen.
          if (action != WindowInput::Action::TogglePause && action != WindowInput::Action::ToggleOptions &&
              action != WindowInput::Action::ScreenKey)
            act(action, pc);
          continue;
        }
        if (press) return;
      }
      SDL_Delay(10);
    }
  }

 private:
  // ---- for the pacer ----
  int64_t wallNanos() override {
    return std::chrono::duration_cast<nanoseconds>(Clock::now().time_since_epoch()).count();
  }
  bool frameDue(int64_t) override { return Clock::now() >= nextPresent_; }
  void frameTaken(int64_t) override {
    const Clock::time_point wall = Clock::now();
    nextPresent_ += frameInterval_;
    if (nextPresent_ < wall) nextPresent_ = wall + frameInterval_;
  }
  void show(const Pc& pc, bool blinkOn, bool pauseSign) override {
    // The error screen is the game's alone: nothing lies over it.
    if (onErrorScreen_) video_.present(pc.video, blinkOn);
    else video_.present(pc.video, blinkOn, overlay(pc, pauseSign));
  }
  void wait(Pc& pc, int64_t nanos, bool frameHeld) override {
    // A frame held back is shown when the game goes on: no point waking for it before.
    const nanoseconds ahead(nanos);
    const nanoseconds nap =
        frameHeld ? ahead : std::min(ahead, std::chrono::duration_cast<nanoseconds>(nextPresent_ - Clock::now()));
    SDL_Delay(static_cast<Uint32>(std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::milliseconds>(nap).count())));
    pump(pc);
  }

  void pump(Pc& pc) {
    const Clock::time_point wall = Clock::now();
    if (wall - lastPump_ < kPumpInterval) return;
    lastPump_ = wall;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) throw ProgramEnd(0);
      video_.handleWindowEvent(e);
      noteFocus(e);
      act(input_.handle(e, pc), pc);
    }
  }

  // A player who turns to another window, or puts ours away, is not playing: the game pauses
  // until the window is back (docs/departures.md), unless the settings say otherwise.
  void noteFocus(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT || !options_.pauseOnFocusLoss) return;
    switch (e.window.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
      case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
      default: break;
    }
  }

  void act(WindowInput::Action action, Pc& pc) {
    switch (action) {
      case WindowInput::Action::None: break;
      case WindowInput::Action::ToggleFullscreen:
        video_.toggleFullscreen();
        // Remembered for the next start, like a change on the options screen.
        options_.fullscreen = video_.fullscreen();
        applyOption(OptionsScreen::Change::Fullscreen);
        break;
      case WindowInput::Action::ToggleOptions:
        if (screen_.isOpen()) screen_.close();
        else screen_.open();
        // The keys that follow in the same batch of events are the screen's already.
        input_.setCapture(screen_.isOpen());
        ++overlayVersion_;
        break;
      case WindowInput::Action::ScreenKey:
        if (const OptionsScreen::Change c = screen_.key(input_.screenKey()); c != OptionsScreen::Change::None)
          applyOption(c);
        ++overlayVersion_;
        break;
      case WindowInput::Action::Screenshot:
        screenshotDue_ = true;
        if (!pc.pictureUnfinished()) screenshot(pc);
        break;
      case WindowInput::Action::ToggleMute:
        options_.mute = !audio_.muted();
        applyOption(OptionsScreen::Change::Mute);
        break;
      case WindowInput::Action::TogglePause: pausedByKey_ = !pausedByKey_; break;
    }
  }

  void screenshot(const Pc& pc) {
    screenshotDue_ = false;
    std::string error;
    const std::optional<std::filesystem::path> file = saveScreenshot(
        video_.picture(pc.video, blinkPhaseOn(pc.now)), screenshotPlacesFromEnvironment(), std::time(nullptr), error);
    if (file) std::cerr << options_.programName << ": screenshot " << file->string() << "\n";
    else std::cerr << options_.programName << ": no screenshot: " << error << "\n";
    showNote(file ? "Bildschirmfoto gespeichert: " + file->filename().string() : "Kein Bildschirmfoto: " + error);
  }

  // A change from the options screen, Ctrl+U or F11: applied at once and written into the
  // settings file at once, its comments kept (docs/departures.md).
  void applyOption(OptionsScreen::Change change) {
    using Change = OptionsScreen::Change;
    switch (change) {
      case Change::None:
      case Change::Closed: return;
      case Change::Volume: audio_.setVolume(options_.volume); break;
      case Change::Mute:
        audio_.setMuted(options_.mute);
        showNote(options_.mute ? "Ton aus" : "Ton an");
        break;
      case Change::Scaling: video_.setScaling(options_.scaling); break;
      case Change::Fullscreen: video_.setFullscreen(options_.fullscreen); break;
      case Change::LetterSteering:
      case Change::Binding:
      case Change::ColourAid:
        input_.setSteering(options_);
        if (script_) script_->setSteering(options_);
        break;
      case Change::ClearProgress: progress_.clear(std::cerr); return;
    }
    ++overlayVersion_;
    if (!options_.settingsFile.empty())
      rememberSettings(options_.settingsFile, options_, {screen_.settingOf(change)}, options_.programName, std::cerr);
  }

  // A line over the picture for a moment; the game goes on under it.
  void showNote(std::string text) {
    note_ = std::move(text);
    noteUntil_ = Clock::now() + kNoteShown;
    ++overlayVersion_;
  }

  // What lies over the picture now: the colour aid in play, the options screen or the pause
  // sign, and a note.
  FrameOverlay overlay(const Pc& pc, bool pauseSign) {
    if (!note_.empty() && Clock::now() >= noteUntil_) {
      note_.clear();
      ++overlayVersion_;
    }
    const bool screen = screen_.isOpen();
    const bool aid = options_.colourAid && pc.playView.inPlay;
    // A calibration that waits for a stick nobody attached says so, and how to get out.
    const bool noStick = pc.calibratingJoystick && !input_.hasJoystick();
    if (!screen && !pauseSign && note_.empty() && !aid && !noStick) return {};
    FrameOverlay o;
    o.version = overlayVersion_ * 16 + (screen ? 1 : 0) + (pauseSign ? 2 : 0) + (aid ? 4 : 0) + (noStick ? 8 : 0);
    o.draw = [this, &pc, screen, pauseSign, aid, noStick](Frame& f) {
      if (aid) drawColourAid(f, pc.video, pc.playView);
      if (screen) screen_.draw(f);
      else if (pauseSign) drawPauseSign(f);
      if (!note_.empty()) drawNote(f, note_);
      else if (noStick) drawNote(f, kNoJoystickNote);
    };
    return o;
  }

  bool paused() const {
    return pausedByKey_ || focusLost_ || minimised_ || screen_.isOpen() || (script_ && script_->paused());
  }

  // The game's clock stands still, so it resumes exactly where it was: neither its timing nor
  // its recording can tell. Only the window lives on, with the sign over the picture, and a
  // script's own clock, which follows the wall clock as it does in play.
  void holdPaused(Pc& pc) {
    input_.setPaused(true);
    const Clock::time_point since = Clock::now();
    while (paused()) {
      input_.setCapture(screen_.isOpen());
      pacer_.present(pc, *this, false, !screen_.isOpen());
      if (script_ && script_->paused())
        script_->advancePaused(pc, std::chrono::duration_cast<nanoseconds>(Clock::now() - since).count());
      SDL_Delay(10);
      lastPump_ = Clock::time_point{};
      pump(pc);
    }
    input_.setCapture(false);
    input_.setPaused(false);
    pacer_.present(pc, *this, true);
    pacer_.restartClock(pc, wallNanos());
    nextPresent_ = Clock::now() + frameInterval_;
  }

  HostOptions options_;
  SdlSession sdl_;
  WindowVideo video_;
  WindowInput input_;
  WindowAudio audio_;
  std::unique_ptr<ScriptRunner> script_;  // --script, or null
  Pacer pacer_{false};
  ProgressStore progress_;
  OptionsScreen screen_;
  std::string note_;
  Clock::time_point noteUntil_;
  uint64_t overlayVersion_ = 1;
  Clock::time_point nextPresent_;
  Clock::time_point lastPump_;
  nanoseconds frameInterval_{kNanosPerSecond / 60};
  bool screenshotDue_ = false;  // asked for while the picture was unfinished
  bool onErrorScreen_ = false;
  bool pausedByKey_ = false;
  bool focusLost_ = false;
  bool minimised_ = false;
};

}  // namespace

std::unique_ptr<Host> makeWindowHost(const HostOptions& options, Pc& pc) {
  return std::make_unique<WindowHost>(options, pc);
}

}  // namespace kliv
