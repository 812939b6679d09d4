// The emulated PC that both programs run on: screen memory and colour registers, text grid,
// keyboard, joystick A, speaker, virtual clock, file slots and random numbers. The game calls
// only these services. Each one charges its cost (costs.h) to the virtual clock, and whenever the
// clock reaches the next synchronisation point the host takes over briefly (host.h).
// A Pc is a plain value: copying it snapshots the machine (the host pointer is shared).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/pc/costs.h"
#include "frame/pc/draw.h"
#include "frame/pc/files.h"
#include "frame/pc/gameport.h"
#include "frame/pc/host.h"
#include "frame/pc/keyboard.h"
#include "frame/pc/numbers.h"
#include "frame/pc/speaker.h"
#include "frame/pc/video.h"

namespace kliv {

class Host;
struct Program;  // the program running on this PC: the PC only hands it to the handler it calls

constexpr int64_t kNanosPerSecond = 1'000'000'000;

class Pc {
 public:
  Video video;
  Keyboard keyboard;
  GamePort gamePort;
  Speaker speaker;
  Files files;
  Costs costs;

  // Virtual clock: nanoseconds since the program started, and the time of day at that moment.
  int64_t now = 0;
  int64_t startOfDay = 12LL * 3600 * kNanosPerSecond;
  int64_t nextSync = INT64_MAX;  // set by the host
  Host* host = nullptr;

  // ---- mode and screen ----
  void setMode(DisplayMode mode);
  void clearScreen();
  void setTextViewport(int top, int bottom);
  void clearTextViewport();
  void setGraphicsViewport(float x1, float y1, float x2, float y2, std::optional<float> fill = std::nullopt);
  void resetGraphicsViewport();
  void setPages(int drawingPage, int shownPage);

  // ---- palette ----
  void resetPalette();
  void setPaletteEntry(float index, float red, float green, float blue);

  // ---- text (code page 437 bytes) ----
  void setCursor(float row, float col);
  void setTextColour(float foreground, std::optional<float> background = std::nullopt);
  void printText(std::string_view cp437, bool lineBreak);
  void printNumber(float value, std::string_view picture, bool lineBreak);

  // ---- graphics ----
  void line(float x1, float y1, float x2, float y2, float colour, LineKind kind = LineKind::Segment);
  void filledBox(float x1, float y1, float x2, float y2, float colour) {
    line(x1, y1, x2, y2, colour, LineKind::FilledBox);
  }
  void lineTo(float x2, float y2, float colour);
  void pset(float x, float y, float colour);
  void circle(float cx, float cy, float r, float colour, std::optional<draw::ArcRange> arc = std::nullopt,
              std::optional<float> aspect = std::nullopt);
  void paint(float x, float y, float paintColour, std::optional<float> borderColour = std::nullopt);
  int point(float x, float y) {
    spend(costs.pixelRead);
    return draw::point(video, x, y);
  }
  // point() for reads in a row, with the drawing page and viewport looked up once and each read
  // charged as point() charges it: the collision scan reads two dozen pixels in every pass. Only
  // reads may happen while one is in use (no drawing, no mode or viewport change); a sync with
  // the host between two reads looks them up again.
  class PointReads {
   public:
    explicit PointReads(Pc& pc) : pc_(pc), cost_(pc.costs.pixelRead) { look(); }
    int operator()(float x, float y) {
      if (cost_ > 0) pc_.now += cost_;
      if (pc_.now >= pc_.nextSync) {
        pc_.syncWithHost();
        look();
      }
      const int px = roundFloatToInt(x), py = roundFloatToInt(y);
      if (!pixels_ || !viewport_.contains(px, py)) return -1;
      return pixels_[static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(px)];
    }

   private:
    void look() {
      const Video& v = pc_.video;
      pixels_ = v.graphics() ? v.drawPixels() : nullptr;
      width_ = v.width;
      viewport_ = v.viewport;
    }
    Pc& pc_;
    int64_t cost_;
    const uint8_t* pixels_ = nullptr;
    int width_ = 0;
    Rect viewport_;
  };
  Block getBlock(float x1, float y1, float x2, float y2);
  void putBlock(float x, float y, const Block& block, draw::PutAction action);

  // ---- keyboard ----
  std::string readKey();
  // readKey until it gives a key.
  std::string waitForKey();
  int readScanCode();
  void flushKeyboard();

  // ---- joystick A ----
  int stickX();
  int stickY();
  bool buttonDown();
  bool buttonLatched();
  int readGamePort();

  // ---- sound ----
  void playTone(float frequency, float ticks);
  void beep();

  // ---- clock and waiting ----
  float timeOfDay();
  std::string timeText();
  void sleepOrKey(float seconds);
  // The once-per-second event: a plain function over the program it serves, so that a copied
  // machine calls it for the copy; whatever state it keeps lives in that program.
  using EverySecondHandler = void (*)(Program&);
  void onEverySecond(EverySecondHandler handler);
  void stopEverySecond();
  // The main flow of p is between two of its steps: run the once-per-second handler if it is due.
  void betweenSteps(Program& p);
  // Busy-wait of units × delayCount idle passes; the first call with delayCount 0 measures it
  // and takes 1.4 off the caller's units.
  void calibratedDelay(float& units, float& delayCount);

  // ---- pacing of the game loop ----
  // The first pass starts now.
  void startPassClock();
  // Ends a pass's own work: delivers the key events held back during it, waits until the pass
  // has lasted costs.passFloor (costs.idlePassFloor if no drawing service ran since the last
  // wait; a longer pass is not lengthened), then holds key events back again.
  void passLengthWait();
  // Drawing and palette services called so far: what tells a drawing pass from an idle one.
  uint64_t drawingWork = 0;

  // ---- whole pictures (unfinished_picture.h) ----
  // Drawing is under way that leaves screen memory in no state to be shown.
  bool pictureUnfinished() const { return unfinishedPictures_ > 0; }
  void beginUnfinishedPicture() { ++unfinishedPictures_; }
  // When the last one ends, a host that held a frame back meanwhile gets its next sync at once.
  void endUnfinishedPicture() {
    if (--unfinishedPictures_ == 0 && syncWhenPictureFinished) nextSync = now;
  }
  bool syncWhenPictureFinished = false;  // set by the host, cleared by it at the sync

  // What a host may know of play for its aids over the picture (the colour aid): the game loop
  // sets it after every pass and an attempt's end clears it. The game never reads it, and no
  // virtual time passes, so play cannot tell.
  struct PlayView {
    bool inPlay = false;
    float bubbleX = 0, bubbleY = 0, bubbleRadius = 0;  // as last drawn
    int fieldBottom = 479;                              // the playfield's last row
  } playView;
  // Likewise: the joystick calibration is waiting for a stick, so a host that has none attached
  // can say so over the picture.
  bool calibratingJoystick = false;

  // ---- other ----
  // Starts program (a name beside this executable) with the command-line tail; false if it
  // could not be started.
  bool runProgram(const std::string& program, const std::string& tail);
  // The platform's kept progress (host.h); no virtual time passes, so play cannot tell.
  std::optional<KeptProgress> keptProgress() const;
  void keepProgress(int level, const std::string& code) const;
  void seedRandom(double value);
  float random();

  // ---- for hosts, tools and tests ----
  // Charges virtual time; hands over to the host when due.
  void spend(int64_t nanos) {
    if (nanos > 0) now += nanos;
    if (now >= nextSync) syncWithHost();
  }
  void advanceTo(int64_t when);  // let virtual time pass idly up to when
  double secondsSinceMidnight() const;

 private:
  void charge(int64_t fixed, int64_t perUnit, int64_t units);
  double secondsSinceMidnightAt(int64_t at) const;
  int clockSecondAt(int64_t at) const;  // the whole second timeText shows at that time
  // The calibration's counting loop: steps until a clock read shows another second.
  int64_t stepsWhileClockShows(int second);
  void syncWithHost();
  // Marks the pixel rows a drawing between the heights ya and yb may touch (video.writtenRows),
  // if they are tracked.
  void wroteRows(float ya, float yb) {
    if (video.tracksWrittenRows) markRowsBetween(ya, yb);
  }
  void markRowsBetween(float ya, float yb);

  uint64_t rngState_ = 0x853c49e6748fea9bULL;
  int64_t passStartedAt_ = 0;
  uint64_t passStartWork_ = 0;
  int unfinishedPictures_ = 0;
  bool everySecondArmed_ = false;
  bool inHandler_ = false;
  int64_t everySecondDue_ = 0;
  EverySecondHandler everySecond_ = nullptr;
};

}  // namespace kliv
