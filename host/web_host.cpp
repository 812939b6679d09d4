#include "host/web_host.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "frame/pc/pc.h"
#include "frame/pc/present.h"
#include "frame/pc/speaker.h"
#include "frame/pc/transfer.h"
#include "host/blink.h"
#include "host/pause_sign.h"
#include "host/web_input.h"
#include "host/web_page.h"
#include "host/window_layout.h"

namespace kliv {
namespace {

// As in the window: often enough for input to arrive within a few milliseconds.
constexpr int64_t kSyncInterval = 4'000'000;
// Virtual time this far behind the wall clock is not made up: the wall reference slips instead.
constexpr double kMaxLagMs = 100;
// Less ahead than this is not worth giving the browser a frame for.
constexpr double kMinAheadMs = 1;
// A game that keeps the page this long without a break would freeze it: it gets a break then.
constexpr double kLongestBusyMs = 50;
// How often a paused game looks whether it may go on.
constexpr int kPausedPollMs = 50;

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

class WebHost final : public Host {
 public:
  WebHost(const HostOptions& options, Pc& pc, std::vector<PageProgram> programs)
      : options_(options), programs_(std::move(programs)), input_(options.letterSteering) {
    restartClock(pc);
    lastBreak_ = page::nowMs();
    pc.host = this;
    pc.nextSync = pc.now + kSyncInterval;
    running().push_back({&pc, options.programName});
  }
  ~WebHost() override { running().pop_back(); }
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  void sync(Pc& pc) override {
    input_.pump(pc);
    if (page::paused()) holdPaused(pc);
    if (page::nowMs() - wallMsOf(pc.now) > kMaxLagMs) restartClock(pc);
    for (;;) {
      const double wall = page::nowMs();
      if (wallMsOf(pc.now) - wall < kMinAheadMs) {
        if (wall - lastBreak_ > kLongestBusyMs) {
          page::waitMilliseconds(0);
          lastBreak_ = page::nowMs();
          present(pc, false);
        }
        break;
      }
      // Ahead of the wall clock: the browser shows the picture at its next frame and we wait.
      page::waitForFrame();
      lastBreak_ = page::nowMs();
      present(pc, false);
      input_.pump(pc);
      if (page::paused()) holdPaused(pc);
    }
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
    // Its keys were its own; our clock stood still while it ran.
    input_.flush(pc);
    restartClock(pc);
    shown_.clear();
    return true;
  }

  void holdErrorScreen(Pc& pc) override {
    input_.flush(pc);
    for (;;) {
      page::waitForFrame();
      present(pc, false);
      input_.pump(pc);
      if (input_.takePress()) return;
    }
  }

 private:
  double wallMsOf(int64_t virtualNow) const { return wallRefMs_ + static_cast<double>(virtualNow - virtualRef_) / 1e6; }

  void restartClock(const Pc& pc) {
    wallRefMs_ = page::nowMs();
    virtualRef_ = pc.now;
  }

  // The game's clock stands still, so it resumes exactly where it was; only the sign shows.
  void holdPaused(Pc& pc) {
    input_.setPaused(true);
    while (page::paused()) {
      present(pc, true);
      page::waitMilliseconds(kPausedPollMs);
      input_.pump(pc);
    }
    input_.setPaused(false);
    present(pc, false);
    restartClock(pc);
    lastBreak_ = page::nowMs();
  }

  void present(const Pc& pc, bool pauseSign) {
    const int border = borderForLines(linesOf(pc.video));
    Frame frame = presentFrame(pc.video, blinkPhaseOn(pc.now), border);
    if (pauseSign) drawPauseSign(frame);
    // 0xAARRGGBB words to the R, G, B, A bytes of a canvas.
    std::vector<uint8_t> rgba(frame.rgba.size() * 4);
    for (std::size_t i = 0; i < frame.rgba.size(); ++i) {
      const uint32_t c = frame.rgba[i];
      rgba[4 * i] = static_cast<uint8_t>(c >> 16);
      rgba[4 * i + 1] = static_cast<uint8_t>(c >> 8);
      rgba[4 * i + 2] = static_cast<uint8_t>(c);
      rgba[4 * i + 3] = static_cast<uint8_t>(c >> 24);
    }
    // An unchanged picture is not sent again.
    if (rgba == shown_ && frame.width == shownWidth_) return;
    page::showFrame(rgba.data(), frame.width, frame.height, frameAspect(frame.width, frame.height, border));
    shown_ = std::move(rgba);
    shownWidth_ = frame.width;
  }

  HostOptions options_;
  std::vector<PageProgram> programs_;
  WebInput input_;
  double wallRefMs_ = 0;
  int64_t virtualRef_ = 0;
  double lastBreak_ = 0;
  std::vector<uint8_t> shown_;
  int shownWidth_ = 0;
};

}  // namespace

std::unique_ptr<Host> makeWebHost(const HostOptions& options, Pc& pc, std::vector<PageProgram> programs) {
  prepareRun(options, pc);
  // The first program's options start the sound; a program it starts finds the player's choice.
  if (running().empty()) page::setSound(options.mute, std::clamp(options.volume, 0.0, 1.0));
  return std::make_unique<WebHost>(options, pc, std::move(programs));
}

const Pc* webActivePc() { return running().empty() ? nullptr : running().back().pc; }

std::string webActiveProgram() { return running().empty() ? "" : running().back().name; }

}  // namespace kliv
