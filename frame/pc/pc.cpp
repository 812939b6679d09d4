#include "frame/pc/pc.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "frame/pc/host.h"
#include "frame/pc/numbers.h"
#include "frame/pc/text.h"
#include "frame/pc/transfer.h"

namespace kliv {

// ---------------------------------------------------------------- clock

void Pc::advanceTo(int64_t when) {
  // Never steps over a synchronisation point. With now 0, when 100 and nextSync 40, the clock
  // stops at 40 for the host, and if that sets 80, again at 80, before it reaches 100. A time
  // already past does nothing.
  while (now < when) {
    now = std::min(when, nextSync);
    if (now >= nextSync) syncWithHost();
  }
}

void Pc::syncWithHost() {
  if (!host) {
    // Without a host there is nothing to wait for, so later advances go to their target in one
    // step.
    nextSync = INT64_MAX;
    return;
  }
  const int64_t before = nextSync;
  host->sync(*this);
  if (nextSync <= before) nextSync = now + 1;  // a host must move the point on; never loop here
}

void Pc::charge(int64_t fixed, int64_t perUnit, int64_t units) { spend(fixed + perUnit * units); }

double Pc::secondsSinceMidnight() const { return secondsSinceMidnightAt(now); }

double Pc::secondsSinceMidnightAt(int64_t at) const {
  const int64_t day = 86400 * kNanosPerSecond;
  int64_t t = (startOfDay + at) % day;
  if (t < 0) t += day;
  return static_cast<double>(t) / kNanosPerSecond;
}

int Pc::clockSecondAt(int64_t at) const { return static_cast<int>(std::floor(secondsSinceMidnightAt(at))); }

float Pc::timeOfDay() {
  spend(costs.clockRead);
  // Rounds down to a whole timer tick, so the result moves in tick steps and two reads within one
  // tick are equal.
  const double ticks = std::floor(secondsSinceMidnight() * kTicksPerSecond);
  return static_cast<float>(ticks / kTicksPerSecond);
}

std::string Pc::timeText() {
  spend(costs.clockRead);
  const int s = static_cast<int>(std::floor(secondsSinceMidnight()));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

void Pc::sleepOrKey(float seconds) {
  keyboard.release();  // a wait for a key must see the keys
  // Fractions are dropped: 2.9 waits at most 2 seconds, while 0.9, a negative value or NaN does
  // not wait beyond the first poll.
  const int whole = truncToInt(seconds);
  const int64_t deadline = now + static_cast<int64_t>(std::max(0, whole)) * kNanosPerSecond;
  spend(costs.keyPoll);
  while (!keyboard.waiting() && now < deadline) {
    // Goes no further than the next synchronisation point at a time, because that is where a key
    // can arrive and end the wait early.
    advanceTo(std::min(deadline, nextSync == INT64_MAX ? deadline : nextSync));
  }
}

void Pc::onEverySecond(EverySecondHandler handler) {
  everySecond_ = handler;
  everySecondArmed_ = true;
  everySecondDue_ = now + kNanosPerSecond;
}

void Pc::stopEverySecond() {
  everySecondArmed_ = false;
  everySecond_ = nullptr;
}

void Pc::betweenSteps(Program& p) {
  // inHandler_ keeps a handler that itself reaches betweenSteps from starting a second run inside
  // the first.
  if (!everySecondArmed_ || inHandler_ || now < everySecondDue_) return;
  // A step that took longer than a second still gives one run, not a burst of them.
  while (everySecondDue_ <= now) everySecondDue_ += kNanosPerSecond;
  inHandler_ = true;
  // The destructor clears the flag also when the handler leaves by an exception; otherwise no
  // handler would run again.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{inHandler_};
  if (everySecond_) everySecond_(p);
}

namespace {
int64_t floorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
}  // namespace

int64_t Pc::stepsWhileClockShows(int second) {
  // A step is a clock read (timeText's cost; its text is the second, one text per second of the
  // day) and, while the second stands, a counting step. Runs of whole steps that neither reach
  // the host's next sync nor read another second are counted from the clock at once: a thousand
  // times the speed makes a thousand times as many steps in the same virtual second.
  const int64_t read = std::max<int64_t>(0, costs.clockRead), step = std::max<int64_t>(0, costs.loopStep);
  const int64_t period = read + step;
  int64_t steps = 0;
  for (;;) {
    const int64_t firstRead = now + read;
    if (period > 0 && firstRead < nextSync && clockSecondAt(firstRead) == second) {
      const int64_t since = startOfDay + firstRead;
      const int64_t nextSecond = (floorDiv(since, kNanosPerSecond) + 1) * kNanosPerSecond;
      const int64_t sameSecond = (nextSecond - since - 1) / period + 1;
      const int64_t beforeSync = (nextSync - now - 1) / period;
      const int64_t run = std::min(sameSecond, beforeSync);
      if (run > 0 && clockSecondAt(firstRead + (run - 1) * period) == second) {
        now += run * period;
        steps += run;
      }
    }
    // The next step with the services themselves: it reads another second, or the host is due.
    spend(costs.clockRead);
    if (clockSecondAt(now) != second) return steps;
    ++steps;
    spend(costs.loopStep);
  }
}

void Pc::calibratedDelay(float& units, float& delayCount) {
  if (delayCount == 0) {
    // Wait for the clock's next second, then count the steps until the one after it.
    spend(costs.clockRead);
    stepsWhileClockShows(clockSecondAt(now));
    spend(costs.clockRead);
    const int64_t steps = stepsWhileClockShows(clockSecondAt(now));
    // The count is a float that went up by one a step: it stops rising at 2^24.
    delayCount = static_cast<float>(std::min<int64_t>(steps, int64_t{1} << 24));
    units = units - 1.4f;
  }
  const float product = units * delayCount;
  // floor(product) + 1 idle passes for a non-negative product, none for a negative one.
  if (!(product >= 0)) return;
  // Bounded to a day of virtual time, so a wild argument cannot overflow the clock.
  const double passes = std::min(std::floor(static_cast<double>(product)) + 1,
                                 86400.0 * kNanosPerSecond / static_cast<double>(costs.delayPass));
  advanceTo(now + static_cast<int64_t>(passes) * costs.delayPass);
}

// ---------------------------------------------------------------- pacing of the game loop

void Pc::startPassClock() {
  passStartedAt_ = now;
  passStartWork_ = drawingWork;
}

// The pace of play comes from this floor, not from the cost of the pass's services: a departure
// of ours (docs/departures.md).
void Pc::passLengthWait() {
  // No change in drawingWork since startPassClock means that the pass drew nothing.
  const bool idle = drawingWork == passStartWork_;
  // Released before the wait, so events held during the pass take effect now and those arriving in
  // the wait apply directly. hold must follow the wait, or they would be queued for another pass.
  keyboard.release();
  advanceTo(passStartedAt_ + (idle ? costs.idlePassFloor : costs.passFloor));
  keyboard.hold();
  // The next pass is measured from here, so a pass that overran its floor is not made up for by a
  // shorter one.
  startPassClock();
}

// ---------------------------------------------------------------- random numbers

void Pc::seedRandom(double value) {
  // Works on the bits of the value, not its magnitude, so close seeds still give unrelated states;
  // 0.0 and -0.0 differ too.
  uint64_t z = std::bit_cast<uint64_t>(value) + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // A xorshift state of zero would stay zero for good, so it is replaced by a fixed non-zero one.
  rngState_ = z ? z : 0x853c49e6748fea9bULL;
}

float Pc::random() {
  // xorshift64*: plenty for stars and sparks, and the same sequence on every host.
  rngState_ ^= rngState_ >> 12;
  rngState_ ^= rngState_ << 25;
  rngState_ ^= rngState_ >> 27;
  const uint64_t r = rngState_ * 0x2545F4914F6CDD1DULL;
  // The top 24 bits fit a float exactly, so the result runs from 0 to 16777215/16777216 and never
  // rounds up to 1.
  return static_cast<float>(r >> 40) / static_cast<float>(1 << 24);
}

// ---------------------------------------------------------------- keyboard and joystick

std::string Pc::readKey() {
  spend(costs.keyPoll);
  return keyboard.take();
}

std::string Pc::waitForKey() {
  const int64_t poll = std::max<int64_t>(0, costs.keyPoll);
  for (;;) {
    // Keys reach the buffer only when the host syncs: the empty polls before its next sync are
    // counted from the clock, as many as a thousand times the speed makes of them.
    if (poll > 0 && !keyboard.waiting() && now < nextSync) now += (nextSync - now - 1) / poll * poll;
    std::string key = readKey();
    if (!key.empty()) return key;
  }
}

int Pc::readScanCode() {
  spend(costs.scanRead);
  return keyboard.latestScan;
}

void Pc::flushKeyboard() {
  keyboard.release();  // it waits for a release code: held events must arrive
  int scanCode;
  const int64_t period = std::max<int64_t>(0, costs.scanRead) + std::max<int64_t>(0, costs.keyPoll);
  do {
    // As in waitForKey: until the host's next sync a held key stays held and the buffer empty.
    if (period > 0 && keyboard.latestScan < 100 && !keyboard.waiting() && now < nextSync)
      now += (nextSync - now - 1) / period * period;
    scanCode = readScanCode();
    readKey();
  } while (scanCode < 100);
  int emptyInARow = 0;
  while (emptyInARow < 2) emptyInARow = readKey().empty() ? emptyInARow + 1 : 0;
}

int Pc::stickX() {
  spend(costs.portRead);
  return gamePort.axisX;
}

int Pc::stickY() {
  spend(costs.portRead);
  return gamePort.axisY;
}

bool Pc::buttonDown() {
  spend(costs.portRead);
  return gamePort.button1;
}

bool Pc::buttonLatched() {
  spend(costs.portRead);
  // Reading clears the latch, so a press that was already let go is still reported, but once.
  const bool latched = gamePort.latch1;
  gamePort.latch1 = false;
  return latched;
}

int Pc::readGamePort() {
  spend(costs.portRead);
  return gamePort.statusByte();
}

// ---------------------------------------------------------------- sound

void Pc::playTone(float frequency, float ticks) {
  spend(costs.serviceCall);
  // Written as a negated range so that NaN fails as well.
  if (!(frequency >= 37 && frequency <= 32767))
    fail("playTone: frequency " + std::to_string(frequency) + " Hz outside 37..32767");
  if (!(ticks >= 0 && ticks <= 65535)) fail("playTone: duration " + std::to_string(ticks) + " ticks out of range");
  speaker.dropFinished(now);
  // At most two tones stay scheduled. A third holds the program until the first has ended, while a
  // tone that finds room returns without waiting for its sound.
  while (speaker.scheduled.size() >= 2) {
    advanceTo(speaker.scheduled.front().end);
    speaker.dropFinished(now);
  }
  Tone t;
  // Starts when the tones already scheduled are over, or now if the speaker is idle.
  t.start = speaker.idleFrom(now);
  t.end = t.start + std::llround(static_cast<double>(ticks) / kTicksPerSecond * kNanosPerSecond);
  t.frequency = frequency;
  t.ticks = ticks;
  speaker.scheduled.push_back(t);
  if (host) host->toneScheduled(*this, t);
}

void Pc::beep() {
  spend(costs.serviceCall);
  speaker.dropFinished(now);
  // Unlike playTone, this waits for the whole schedule to run out before the bell starts.
  advanceTo(speaker.idleFrom(now));
  speaker.dropFinished(now);
  Tone t;
  t.start = now;
  t.end = now + std::llround(kBellSeconds * kNanosPerSecond);
  t.frequency = kBellHz;
  t.ticks = kBellSeconds * kTicksPerSecond;
  t.bell = true;
  speaker.scheduled.push_back(t);
  if (host) host->toneScheduled(*this, t);
  advanceTo(t.end);  // the console bell holds the program while it rings
  speaker.dropFinished(now);
}

// ---------------------------------------------------------------- programs

bool Pc::runProgram(const std::string& program, const std::string& tail) {
  spend(costs.fileOpen);
  return host ? host->runProgram(*this, program, tail) : false;
}

std::optional<KeptProgress> Pc::keptProgress() const { return host ? host->keptProgress() : std::nullopt; }

void Pc::keepProgress(int level, const std::string& code) const {
  if (host) host->keepProgress({level, code});
}

// ---------------------------------------------------------------- screen, palette, text, graphics

void Pc::markRowsBetween(float ya, float yb) {
  if (std::isnan(ya) || std::isnan(yb)) {
    markAllRowsWritten(video);
    return;
  }
  // Clamped as floats first: a wild coordinate must not overflow the conversion. Coordinates
  // are rounded to the nearest row, so one row more on each side holds every pixel drawn.
  const float beyond = static_cast<float>(video.height) + 2;
  const float lo = std::clamp(std::min(ya, yb), -2.0f, beyond), hi = std::clamp(std::max(ya, yb), -2.0f, beyond);
  markRowsWritten(video, static_cast<int>(std::floor(lo)) - 1, static_cast<int>(std::ceil(hi)) + 1);
}

void Pc::setMode(DisplayMode mode) {
  ++drawingWork;
  draw::setMode(video, mode);
  // Charged after the switch, so the size is that of the new mode.
  charge(costs.serviceCall, costs.fillPixel, static_cast<int64_t>(video.width) * video.height);
}

void Pc::clearScreen() {
  ++drawingWork;
  draw::clearScreen(video);
  markAllRowsWritten(video);
  charge(costs.serviceCall, costs.fillPixel, static_cast<int64_t>(video.width) * video.height);
}

void Pc::setTextViewport(int top, int bottom) {
  if (top < 1 || bottom > video.rows || top > bottom)
    fail("setTextViewport: rows " + std::to_string(top) + ".." + std::to_string(bottom) + " outside the grid");
  text::setTextViewport(video, top, bottom);
  spend(costs.serviceCall);
}

void Pc::clearTextViewport() {
  ++drawingWork;
  text::clearTextViewport(video);
  markAllRowsWritten(video);
  charge(costs.serviceCall, costs.textCell / 8, static_cast<int64_t>(video.textBottom - video.textTop + 1) * video.cols);
}

void Pc::setGraphicsViewport(float x1, float y1, float x2, float y2, std::optional<float> fill) {
  if (!video.graphics()) fail("setGraphicsViewport in the text mode");
  const int n = draw::setGraphicsViewport(video, x1, y1, x2, y2, fill);
  if (fill) {
    ++drawingWork;
    markAllRowsWritten(video);
  }
  charge(costs.serviceCall, costs.fillPixel, n);
}

void Pc::resetGraphicsViewport() {
  draw::resetGraphicsViewport(video);
  spend(costs.serviceCall);
}

void Pc::setPages(int drawingPage, int shownPage) {
  if (video.mode != DisplayMode::Paged640x350 || drawingPage < 0 || drawingPage > 1 || shownPage < 0 || shownPage > 1)
    fail("setPages: pages " + std::to_string(drawingPage) + "," + std::to_string(shownPage) + " not available");
  draw::setPages(video, drawingPage, shownPage);
  spend(costs.serviceCall);
}

void Pc::resetPalette() {
  ++drawingWork;
  video.dac = defaultDac();
  // Entries 0 to 16: sixteen colours and the border register.
  charge(costs.serviceCall, costs.paletteWrite, 17);
}

void Pc::setPaletteEntry(float index, float red, float green, float blue) {
  ++drawingWork;
  const int i = roundToInt(index);
  if (i < 0 || i > kBorderRegister) fail("setPaletteEntry: index " + std::to_string(i) + " outside 0..16");
  // The data port takes the low 8 bits of each value and the registers keep their low 6.
  auto six = [](float v) { return static_cast<uint8_t>(static_cast<unsigned>(roundToInt(v)) & 63u); };
  // Values wrap instead of being clamped: 64 is stored as 0 and -1 as 63.
  video.dac[i] = {six(red), six(green), six(blue)};
  spend(costs.paletteWrite);
}

void Pc::setCursor(float row, float col) {
  // Rounding comes before the check, so row 0.6 is accepted as 1, while 0.5 goes to the even 0 and
  // fails.
  const int r = roundToInt(row), c = roundToInt(col);
  if (r < 1 || r > video.rows || c < 1 || c > video.cols)
    fail("setCursor: row " + std::to_string(r) + ", column " + std::to_string(c) + " outside the text grid");
  text::setCursor(video, r, c);
  spend(costs.serviceCall);
}

void Pc::setTextColour(float foreground, std::optional<float> background) {
  const int f = roundToInt(foreground);
  // -1 stands for no background given. A background that itself rounds below 0 is told apart by
  // the second test on b and refused.
  const int b = background ? roundToInt(*background) : -1;
  const int maxForeground = video.graphics() ? 15 : 31;
  if (f < 0 || f > maxForeground || b > 7 || (background && b < 0))
    fail("setTextColour: colour " + std::to_string(f) + "," + std::to_string(b) + " not available");
  text::setTextColour(video, f, b);
  spend(costs.serviceCall);
}

void Pc::printText(std::string_view cp437, bool lineBreak) {
  ++drawingWork;
  markAllRowsWritten(video);  // a line break may scroll the text viewport
  const int cells = text::printText(video, cp437, lineBreak);
  charge(costs.serviceCall, costs.textCell, cells);
}

void Pc::printNumber(float value, std::string_view picture, bool lineBreak) {
  printText(text::formatNumber(value, picture), lineBreak);
}

void Pc::line(float x1, float y1, float x2, float y2, float colour, LineKind kind) {
  ++drawingWork;
  // A filled box goes through the plane writes of a fill, not pixel by pixel like an outline.
  const int64_t perPixel = kind == LineKind::FilledBox ? costs.fillPixel : costs.pixel;
  wroteRows(y1, y2);
  charge(costs.serviceCall, perPixel, draw::line(video, x1, y1, x2, y2, colour, kind));
}

void Pc::lineTo(float x2, float y2, float colour) {
  ++drawingWork;
  wroteRows(video.lastY, y2);
  charge(costs.serviceCall, costs.pixel, draw::lineTo(video, x2, y2, colour));
}

void Pc::pset(float x, float y, float colour) {
  ++drawingWork;
  wroteRows(y, y);
  charge(costs.serviceCall, costs.pixel, draw::pset(video, x, y, colour));
}

void Pc::circle(float cx, float cy, float r, float colour, std::optional<draw::ArcRange> arc,
                std::optional<float> aspect) {
  ++drawingWork;
  // Whatever the aspect, an outline reaches no further up or down than the rounded radius.
  wroteRows(cy - std::fabs(r) - 1, cy + std::fabs(r) + 1);
  charge(costs.serviceCall, costs.pixel, draw::circle(video, cx, cy, r, colour, arc, aspect));
}

void Pc::paint(float x, float y, float paintColour, std::optional<float> borderColour) {
  ++drawingWork;
  // The fill marks the rows of its spans itself.
  charge(costs.serviceCall, costs.fillPixel, draw::paint(video, x, y, paintColour, borderColour));
}

Block Pc::getBlock(float x1, float y1, float x2, float y2) {
  // Reading pixels does not raise drawingWork, so a pass that only copies from the screen still
  // counts as idle.
  Block b = draw::getBlock(video, x1, y1, x2, y2);
  charge(costs.serviceCall, costs.pixel, static_cast<int64_t>(b.width) * b.height);
  return b;
}

void Pc::putBlock(float x, float y, const Block& block, draw::PutAction action) {
  ++drawingWork;
  wroteRows(y, y + static_cast<float>(block.height));
  charge(costs.serviceCall, costs.pixel, draw::putBlock(video, x, y, block, action));
}

}  // namespace kliv
