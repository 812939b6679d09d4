#include "host/web_host.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "frame/pc/pc.h"
#include "frame/pc/present.h"
#include "frame/pc/speaker.h"
#include "frame/pc/transfer.h"
#include "host/colour_aid.h"
#include "host/options_screen.h"
#include "host/pacer.h"
#include "host/pause_sign.h"
#include "host/progress.h"
#include "host/web_input.h"
#include "host/web_page.h"
#include "host/window_layout.h"

namespace kliv {
namespace {

// As in the window: often enough for input to arrive within a few milliseconds.
constexpr int64_t kSyncInterval = 4'000'000;
// A game that keeps the page this long without a break would freeze it: it gets a break then.
constexpr double kLongestBusyMs = 50;
// A picture unchanged this long is a resting game (a menu waiting for a key): it runs ahead of
// the wall clock by up to kRestingRunAhead and sleeps until then or until the player does
// something, instead of waking at every display frame.
constexpr double kRestingAfterMs = 500;
constexpr int64_t kRestingRunAhead = 100'000'000;
// Where the page keeps the progress in its store.
constexpr const char* kStoredProgress = "progress";
// The error screen looks this often whether its blinking text turned: half the blink's period.
constexpr int kErrorScreenLookMs = 250;

// The innermost running program's Pc first. Programs run nested, never side by side.
struct Running {
  const Pc* pc;
  std::string name;
};
std::vector<Running>& running() {
  static std::vector<Running> programs;
  return programs;
}

// Lines of the picture: the text mode's cells are drawn 16 pixels high.
int linesOf(const Video& v) { return v.graphics() ? v.height : v.rows * 16; }

class WebHost final : public Host, private PacedHost {
 public:
  WebHost(const HostOptions& options, Pc& pc, std::vector<PageProgram> programs)
      : options_(options), programs_(std::move(programs)), input_(options.letterSteering) {
    input_.setSteering(options_);
    pacer_.restartClock(pc, wallNanos());
    lastBreak_ = page::nowMs();
    pc.host = this;
    pc.nextSync = pc.now + kSyncInterval;
    running().push_back({&pc, options.programName});
  }
  ~WebHost() override { running().pop_back(); }
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  void sync(Pc& pc) override {
    pc.syncWhenPictureFinished = false;
    input_.pump(pc);
    takeOptionsKey();
    // A pause, as a frame, waits for a whole picture.
    if (paused()) {
      if (pc.pictureUnfinished()) pc.syncWhenPictureFinished = true;
      else holdPaused(pc);
    }
    pacer_.pace(pc, *this);
    pc.nextSync = pc.now + kSyncInterval;
  }

  void toneScheduled(const Pc&, const Tone& tone) override {
    const double inSeconds = (wallMsOf(tone.start) - page::nowMs()) / 1000.0;
    page::playTone(inSeconds, static_cast<double>(tone.end - tone.start) / kNanosPerSecond, tone.frequency);
  }

  // A page has no second program to start: plopp runs here, in the same page (docs/departures.md).
  bool runProgram(Pc& pc, const std::string& program, const std::string& tail) override {
    std::string name;
    for (char c : program) name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const auto it = std::find_if(programs_.begin(), programs_.end(), [&](const PageProgram& p) { return p.name == name; });
    if (it == programs_.end()) {
      std::cerr << options_.programName << ": cannot start " << name << ": the page does not carry it\n";
      return false;
    }
    HostOptions theirs = options_;
    theirs.programName = name;
    theirs.commandTail = tail;
    input_.flush(pc);
    it->run(theirs);
    // Its keys were its own; our clock stood still while it ran, and the canvas shows its picture.
    input_.flush(pc);
    pacer_.restartClock(pc, wallNanos());
    pacer_.forgetShown();
    return true;
  }

  // The progress of the last completion, kept in the page's store as the window keeps it in its
  // file, with the same text (docs/departures.md).
  std::optional<KeptProgress> keptProgress() override {
    if (!options_.keepProgress) return std::nullopt;
    const std::optional<std::string> text = page::readStored(kStoredProgress);
    if (!text || text->empty()) return std::nullopt;  // none kept, or cleared
    std::string error;
    std::optional<KeptProgress> p = parseProgress(*text, error);
    if (!p) std::cerr << options_.programName << ": the kept progress is damaged (" << error << "): ignored\n";
    return p;
  }
  void keepProgress(const KeptProgress& progress) override {
    if (options_.keepProgress) page::writeStored(kStoredProgress, progressText(progress));
  }

  void holdErrorScreen(Pc& pc) override {
    input_.flush(pc);
    const double start = page::nowMs();
    for (;;) {
      const int64_t shownFor = static_cast<int64_t>((page::nowMs() - start) * 1e6);
      pacer_.present(pc, *this, false, false, pc.now + shownFor);
      page::waitForEvent(kErrorScreenLookMs);
      input_.pump(pc);
      if (input_.takePress()) return;
    }
  }

 private:
  // ---- for the pacer ----
  int64_t wallNanos() override { return static_cast<int64_t>(page::nowMs() * 1e6); }
  bool frameDue(int64_t) override { return page::frameDue(); }
  void frameTaken(int64_t) override { page::frameTaken(); }
  void show(const Pc& pc, bool blinkOn, bool pauseSign) override {
    lastShownMs_ = page::nowMs();
    const int border = borderForLines(linesOf(pc.video));
    Frame frame = presentFrame(pc.video, blinkOn, border);
    if (options_.colourAid && pc.playView.inPlay) drawColourAid(frame, pc.video, pc.playView);
    if (screen_.isOpen()) screen_.draw(frame);
    else if (pauseSign) drawPauseSign(frame);
    // 0xAARRGGBB words to the R, G, B, A bytes of a canvas.
    rgba_.resize(frame.rgba.size() * 4);
    for (std::size_t i = 0; i < frame.rgba.size(); ++i) {
      const uint32_t c = frame.rgba[i];
      rgba_[4 * i] = static_cast<uint8_t>(c >> 16);
      rgba_[4 * i + 1] = static_cast<uint8_t>(c >> 8);
      rgba_[4 * i + 2] = static_cast<uint8_t>(c);
      rgba_[4 * i + 3] = static_cast<uint8_t>(c >> 24);
    }
    page::showFrame(rgba_.data(), frame.width, frame.height, frameAspect(frame.width, frame.height, border));
  }
  int64_t runAhead() override { return resting() ? kRestingRunAhead : 0; }
  void wait(Pc& pc, int64_t nanos, bool frameHeld) override {
    // Ahead of the wall clock: the browser shows the picture at its next frame and we wait for
    // it; a frame held back waits for the game instead, which goes on when its time has come.
    // A resting game sleeps until its time or the player's next move; the time it ran ahead
    // showed nothing, so the clock starts again from the move.
    const int ms = std::max(1, static_cast<int>(nanos / 1'000'000));
    if (resting()) {
      if (page::waitForEvent(ms)) pacer_.restartClock(pc, wallNanos());
    } else if (frameHeld) {
      page::waitMilliseconds(ms);
    } else {
      page::waitForFrame();
    }
    lastBreak_ = page::nowMs();
    input_.pump(pc);
  }
  bool takeBreakIfDue(int64_t) override {
    if (page::nowMs() - lastBreak_ <= kLongestBusyMs) return false;
    page::waitMilliseconds(0);
    lastBreak_ = page::nowMs();
    return true;
  }

  bool resting() const { return !input_.padConnected() && page::nowMs() - lastShownMs_ > kRestingAfterMs; }

  double wallMsOf(int64_t virtualNow) const { return static_cast<double>(pacer_.wallOf(virtualNow)) / 1e6; }

  // The game stands still while the page wants it or the options screen is open.
  bool paused() const { return page::paused() || screen_.isOpen(); }

  // F1 or the page's button: the options screen opens or closes.
  void takeOptionsKey() {
    if (!input_.takeOptionsKey()) return;
    if (screen_.isOpen()) screen_.close();
    else screen_.open();
    input_.setCapture(screen_.isOpen());
    pacer_.forgetShown();
  }

  // A change from the options screen, applied at once; what the page keeps is stored at once.
  void applyOption(OptionsScreen::Change change) {
    using Change = OptionsScreen::Change;
    switch (change) {
      case Change::None: return;
      case Change::Closed: input_.setCapture(false); break;
      case Change::Volume:
      case Change::Mute:
        page::setSound(options_.mute, std::clamp(options_.volume, 0.0, 1.0));
        page::writeStored(page::kStoredMute, options_.mute ? "1" : "0");
        page::writeStored(page::kStoredVolume, std::to_string(options_.volume));
        break;
      case Change::Scaling:
        page::setScaling(scalingName(options_.scaling));
        page::writeStored(page::kStoredScaling, scalingName(options_.scaling));
        break;
      case Change::Fullscreen: break;  // the browser's, through the page's button and F11
      case Change::LetterSteering:
        page::writeStored(page::kStoredLetterSteering, options_.letterSteering ? "1" : "0");
        input_.setSteering(options_);
        break;
      case Change::ColourAid: page::writeStored(page::kStoredColourAid, options_.colourAid ? "1" : "0"); break;
      case Change::Binding: input_.setSteering(options_); break;
      case Change::ClearProgress: page::writeStored(kStoredProgress, ""); break;
    }
    pacer_.forgetShown();
  }

  // The game's clock stands still, so it resumes exactly where it was; only the sign (or the
  // options screen) shows, and the page sleeps until it may go on or the player does something.
  void holdPaused(Pc& pc) {
    input_.setPaused(true);
    while (paused()) {
      pacer_.present(pc, *this, false, true);
      if (screen_.isOpen()) page::waitForEvent(kErrorScreenLookMs);
      else page::waitUntilResumed();
      input_.pump(pc);
      takeOptionsKey();
      for (const KeyInfo& k : input_.takeScreenKeys()) applyOption(screen_.key(k));
    }
    input_.setPaused(false);
    pacer_.present(pc, *this, true);
    pacer_.restartClock(pc, wallNanos());
    lastBreak_ = page::nowMs();
  }

  HostOptions options_;
  std::vector<PageProgram> programs_;
  WebInput input_;
  Pacer pacer_{true};
  OptionsScreen screen_{options_};
  double lastBreak_ = 0;
  double lastShownMs_ = 0;
  std::vector<uint8_t> rgba_;
};

}  // namespace

std::unique_ptr<Host> makeWebHost(const HostOptions& options, Pc& pc, std::vector<PageProgram> programs) {
  prepareRun(options, pc);
  // The first program's options start the sound; a program it starts finds the player's choice.
  if (running().empty()) {
    page::setSound(options.mute, std::clamp(options.volume, 0.0, 1.0));
    page::setScaling(scalingName(options.scaling));
  }
  return std::make_unique<WebHost>(options, pc, std::move(programs));
}

const Pc* webActivePc() { return running().empty() ? nullptr : running().back().pc; }

std::string webActiveProgram() { return running().empty() ? "" : running().back().name; }

}  // namespace kliv
