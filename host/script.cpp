/*
 * Parses script text into commands and plays them against a Pc at virtual times. parseScript hands
 * each line to parseCommand, whose helpers throw BadLine at the first mistake, so a script with a
 * bad line yields no commands at all. When playing, run() delivers the keys that are due, holds
 * while a press, wait or wait-text is under way, then lets start() begin the next command, often
 * by setting times that later turns act on. Times are compared on clock(), which follows the Pc in
 * play and the script's own count in a pause. A run ends by a thrown ProgramEnd.
 */
#include "host/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "frame/pc/cp437.h"
#include "frame/pc/pc.h"
#include "frame/pc/present.h"
#include "frame/pc/read_file.h"
#include "frame/pc/shown_text.h"
#include "frame/pc/text.h"
#include "frame/pc/transfer.h"
#include "host/blink.h"
#include "host/colour_aid.h"
#include "host/options.h"
#include "host/pause_sign.h"
#include "host/png_writer.h"

namespace kliv {
namespace {

constexpr int kShotBorder = 16;
constexpr double kMaxSeconds = 1e8;  // keeps every virtual time far inside int64 nanoseconds

struct Token {
  std::string text;
  bool quoted = false;
};

// A bad line; parsing reports it with the file name and line number.
struct BadLine {
  std::string what;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A carriage return is cut at the end only, so a script with CRLF line ends reads like one with
// plain newlines.
std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The line up to a '#' that stands outside quotes.
std::string_view withoutComment(std::string_view line) {
  bool inQuote = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // The character after a backslash is skipped unseen, so in "a\"#b" the escaped quote does not
    // end the text and the # stays part of it. This has to agree with what tokenize() takes as an
    // escape, or the two would disagree about where a text ends.
    if (inQuote && c == '\\' && i + 1 < line.size()) {
      ++i;
    } else if (c == '"') {
      inQuote = !inQuote;
    } else if (c == '#' && !inQuote) {
      return line.substr(0, i);
    }
  }
  return line;
}

// Blank-separated words and "quoted texts" (\" and \\ inside quotes stand for " and \).
std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    if (isBlank(s[i])) {
      ++i;
      continue;
    }
    Token t;
    if (s[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < s.size()) {
        const char c = s[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < s.size() && (s[i] == '"' || s[i] == '\\')) {
          t.text += s[i++];
        } else {
          t.text += c;
        }
      }
      if (!closed) throw BadLine{"missing closing quote"};
      // Otherwise "a"b would pass as two words, though nothing separates them.
      if (i < s.size() && !isBlank(s[i])) throw BadLine{"a blank must follow a closing quote"};
    } else {
      while (i < s.size() && !isBlank(s[i])) {
        // Quotes open a text only at the start of a token, so ab"c d" is refused instead of being
        // cut at the blank inside it.
        if (s[i] == '"') throw BadLine{"a quote inside a word"};
        t.text += s[i++];
      }
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

// Converting while parsing makes a character the Pc cannot have on its screen a mistake reported
// before the run, instead of a wait-text that could never succeed.
std::string toCp437(const std::string& utf8) {
  std::optional<std::string> cp = cp437Exact(utf8);
  if (!cp) throw BadLine{"\"" + utf8 + "\" has a character that code page 437 lacks"};
  return *cp;
}

double secondsArg(const std::string& s) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole word must be used up, so "1.5s" is refused at its s. from_chars also reads inf and
  // nan, which the isfinite test keeps out, since they would make no usable time in nanos().
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v) || v < 0 || v > kMaxSeconds)
    throw BadLine{"'" + s + "' is not a number of seconds"};
  return v;
}

int intArg(const std::string& s, int low, int high, const char* what) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // A number too large for an int sets ec and is refused with the same message as one outside low
  // to high.
  if (ec != std::errc() || ptr != s.data() + s.size() || v < low || v > high)
    throw BadLine{"'" + s + "' is not " + what};
  return v;
}

KeyInfo keyArg(const std::string& s) {
  std::optional<KeyInfo> k = keyByName(s);
  if (!k) throw BadLine{"unknown key '" + s + "'"};
  return *k;
}

// Checked before the arguments are indexed: the args[0] and args[1] in parseCommand rely on it.
void expectCount(const std::vector<Token>& args, std::size_t low, std::size_t high, const char* usage) {
  if (args.size() < low || args.size() > high) throw BadLine{std::string("usage: ") + usage};
}

ScriptCommand parseCommand(std::string_view source) {
  ScriptCommand c;
  c.source = std::string(source);
  // Only the command word is split off here. The rest stays uncut because type without quotes
  // takes it literally, blanks and all.
  std::size_t wordEnd = 0;
  while (wordEnd < source.size() && !isBlank(source[wordEnd])) ++wordEnd;
  const std::string word(source.substr(0, wordEnd));
  const std::string_view rest = trim(source.substr(wordEnd));

  if (word == "type") {
    c.op = ScriptOp::Type;
    // Unquoted text is the rest of the line with its outer blanks gone: type a  b keeps both inner
    // blanks. Text that begins with a quote goes through tokenize() instead, which is how outer
    // blanks, a # or escaped quotes can be typed.
    std::string text(rest);
    if (!rest.empty() && rest.front() == '"') {
      std::vector<Token> args = tokenize(rest);
      if (args.size() != 1) throw BadLine{"usage: type TEXT or type \"TEXT\""};
      text = args[0].text;
    }
    // start() reads the last queued key event of a type, so there must be at least one character.
    if (text.empty()) throw BadLine{"type needs a text"};
    c.text = toCp437(text);
    return c;
  }

  const std::vector<Token> args = tokenize(rest);
  if (word == "wait") {
    c.op = ScriptOp::Wait;
    expectCount(args, 1, 1, "wait SECONDS");
    c.seconds = secondsArg(args[0].text);
  } else if (word == "wait-text") {
    c.op = ScriptOp::WaitText;
    // A text of several words needs its quotes: wait-text Level 3 is two arguments and waits up to
    // 3 seconds for "Level".
    expectCount(args, 1, 2, "wait-text \"TEXT\" [SECONDS]");
    c.text = toCp437(args[0].text);
    c.seconds = args.size() == 2 ? secondsArg(args[1].text) : kWaitTextDefaultSeconds;
  } else if (word == "expect-text") {
    c.op = ScriptOp::ExpectText;
    expectCount(args, 1, 1, "expect-text \"TEXT\"");
    c.text = toCp437(args[0].text);
  } else if (word == "down") {
    c.op = ScriptOp::Down;
    expectCount(args, 1, 2, "press|down|up KEY (down KEY repeat: with typematic repeats)");
    c.key = keyArg(args[0].text);
    if (args.size() == 2 && args[1].text != "repeat") throw BadLine{"usage: down KEY [repeat]"};
    c.repeat = args.size() == 2;
  } else if (word == "press" || word == "up") {
    c.op = word == "press" ? ScriptOp::Press : ScriptOp::Up;
    expectCount(args, 1, 1, "press|down|up KEY");
    c.key = keyArg(args[0].text);
  } else if (word == "shot") {
    c.op = ScriptOp::Shot;
    expectCount(args, 1, 1, "shot FILE.png");
    // Only shot "" gets here, as an unquoted word has at least one character.
    if (args[0].text.empty()) throw BadLine{"shot needs a file name"};
    c.text = args[0].text;
  } else if (word == "expect-pixel") {
    c.op = ScriptOp::ExpectPixel;
    expectCount(args, 3, 3, "expect-pixel X Y COLOUR");
    c.x = intArg(args[0].text, 0, 639, "an x coordinate 0..639");
    c.y = intArg(args[1].text, 0, 479, "a y coordinate 0..479");
    // -1 is allowed because shownPixel() gives it for the text mode and for places outside the
    // picture, so a script can expect that too.
    c.value = intArg(args[2].text, -1, 15, "a colour -1..15");
  } else if (word == "stick") {
    c.op = ScriptOp::Stick;
    expectCount(args, 2, 2, "stick X Y");
    c.x = intArg(args[0].text, 0, 65535, "an axis count 0..65535");
    c.y = intArg(args[1].text, 0, 65535, "an axis count 0..65535");
  } else if (word == "button") {
    c.op = ScriptOp::Button;
    expectCount(args, 2, 2, "button N down|up");
    c.value = intArg(args[0].text, 1, 2, "button 1 or 2");
    if (args[1].text != "down" && args[1].text != "up") throw BadLine{"usage: button N down|up"};
    c.down = args[1].text == "down";
  } else if (word == "focus-lost" || word == "focus-back") {
    c.op = word == "focus-lost" ? ScriptOp::FocusLost : ScriptOp::FocusBack;
    expectCount(args, 0, 0, word == "focus-lost" ? "focus-lost" : "focus-back");
  } else if (word == "quit") {
    c.op = ScriptOp::Quit;
    expectCount(args, 0, 0, "quit");
  } else {
    throw BadLine{"unknown command '" + word + "'"};
  }
  return c;
}

// A paused game takes no keys: a key pressed during a pause would wait in the buffer and reach
// the game after it, where the window never lets one. Only a release gets through, as the
// window lets the release of a held key through, so that no key sticks.
void checkPauseOrder(const ScriptCommand& c, bool& paused) {
  // Commands run strictly in line order, so the order of the focus commands can be checked while
  // parsing. The flag lives in parseScript's loop and carries over from line to line.
  switch (c.op) {
    case ScriptOp::FocusLost:
      if (paused) throw BadLine{"the focus is lost already"};
      paused = true;
      break;
    case ScriptOp::FocusBack:
      if (!paused) throw BadLine{"focus-back without a focus-lost before it"};
      paused = false;
      break;
    case ScriptOp::Press:
    case ScriptOp::Down:
    case ScriptOp::Type:
      if (paused) throw BadLine{"a paused game takes no keys: only up may come before focus-back"};
      break;
    default:
      break;
  }
}

// With seconds held to kMaxSeconds the result is at most 1e17, well below the int64 limit of about
// 9.2e18. Rounding makes the repeat step of 1/30 s 33,333,333 ns.
int64_t nanos(double seconds) { return std::llround(seconds * kNanosPerSecond); }

}  // namespace

std::optional<Script> parseScript(std::string_view utf8, const std::string& name, std::string& error) {
  Script script;
  script.name = name;
  // A UTF-8 byte order mark would otherwise become part of the first command word and make it
  // unknown.
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  int lineNumber = 0;
  bool paused = false;
  while (!utf8.empty()) {
    // Counted before blank and comment lines are skipped, so the number in a message is the one an
    // editor shows.
    ++lineNumber;
    const std::size_t end = utf8.find('\n');
    const std::string_view line = utf8.substr(0, end);
    // The last line may lack its newline: find() then gives npos, for which substr() above took
    // all that is left, and the whole rest is removed here to end the loop.
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    const std::string_view source = trim(withoutComment(line));
    if (source.empty()) continue;
    try {
      ScriptCommand c = parseCommand(source);
      c.line = lineNumber;
      checkPauseOrder(c, paused);
      script.commands.push_back(std::move(c));
    } catch (const BadLine& bad) {
      error = name + ":" + std::to_string(lineNumber) + ": " + shownText(bad.what);
      return std::nullopt;
    }
  }
  return script;
}

std::optional<Script> loadScript(const std::string& path, std::string& error) {
  // Scripts are a few kilobytes; a device or a fifo named by mistake must not be read forever.
  constexpr std::uintmax_t kLargestScript = 4u << 20;
  // The path also serves as the script's name, so messages about reading, parsing and running all
  // name the file alike.
  const FileRead read = readRegularFile(path, kLargestScript);
  if (!read.ok()) {
    error = path + ": " + read.error;
    return std::nullopt;
  }
  return parseScript(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()), path,
                     error);
}

std::unique_ptr<ScriptRunner> scriptRunnerFor(const HostOptions& options) {
  if (options.script.empty()) return nullptr;
  std::string error;
  std::optional<Script> script = loadScript(options.script, error);
  if (!script) {
    std::cerr << options.programName << ": " << error << "\n";
    throw ProgramEnd(kScriptInvalidStatus);
  }
  return std::make_unique<ScriptRunner>(std::move(*script));
}

int shownPixel(const Pc& pc, int x, int y) {
  const Video& v = pc.video;
  if (!v.graphics() || v.shownPage < 0 || v.shownPage >= static_cast<int>(v.pages.size())) return -1;
  if (x < 0 || y < 0 || x >= v.width || y >= v.height) return -1;
  const std::vector<uint8_t>& page = v.pages[v.shownPage];
  // Pages hold one byte a pixel, row after row: on a picture 640 wide, (10, 2) is at 2 * 640 + 10
  // = 1290.
  const std::size_t at = static_cast<std::size_t>(y) * v.width + x;
  return at < page.size() ? page[at] : -1;
}

ScriptRunner::ScriptRunner(Script script, bool letterSteering)
    : script_(std::move(script)), translator_(letterSteering) {}

ScriptRunner::State ScriptRunner::save(int64_t origin) const {
  State s;
  s.next = next_;
  // Times leave as distances from origin and restore() adds the new one: a wait ending at 7 s,
  // saved with origin 5 s and restored with origin 100 s, ends at 102 s.
  s.resumeAt = resumeAt_ - origin;
  for (const KeyEvent& e : keys_) s.keys.push_back({e.at - origin, e.down, e.key});
  s.waiting = waitingFor_.has_value();
  s.waitingFor = waitingFor_.value_or(0);
  s.waitDeadline = waitDeadline_ - origin;
  return s;
}

void ScriptRunner::restore(const State& s, int64_t origin) {
  // The state may not fit this script, so a position past the end becomes the end, and a wait-text
  // index outside the commands is dropped below.
  next_ = std::min(s.next, script_.commands.size());
  resumeAt_ = s.resumeAt + origin;
  keys_.clear();
  for (const State::Key& k : s.keys) keys_.push_back({k.at + origin, k.down, k.key});
  waitingFor_.reset();
  if (s.waiting && s.waitingFor < script_.commands.size()) waitingFor_ = s.waitingFor;
  waitDeadline_ = s.waitDeadline + origin;
}

std::optional<std::string> ScriptRunner::unfinished(int64_t now) const {
  std::size_t at = next_;
  if (waitingFor_) {
    at = *waitingFor_;
  } else if (next_ > 0 && (!keys_.empty() || now < resumeAt_)) {
    // run() moves next_ on as it starts a command, so the one still working is the one before it.
    // This case comes before the test for the end, or a last press not yet released would count as
    // finished.
    at = next_ - 1;  // a wait or a press still under way
  } else if (next_ >= script_.commands.size()) {
    return std::nullopt;
  }
  const ScriptCommand& c = script_.commands[at];
  return script_.name + ":" + std::to_string(c.line) + ": " + c.source;
}

void ScriptRunner::failCommand(const ScriptCommand& c, const std::string& detail, int status) const {
  std::cerr << script_.name << ":" << c.line << ": " << c.source << " failed";
  if (!detail.empty()) std::cerr << ": " << detail;
  std::cerr << "\n";
  throw ProgramEnd(status);
}

void ScriptRunner::advance(Pc& pc) {
  // In a pause this does nothing, so the commands after a focus-lost are left to advancePaused(),
  // which in turn does nothing outside a pause.
  if (!paused_) run(pc);
}

void ScriptRunner::advancePaused(Pc& pc, int64_t pausedFor) {
  if (!paused_) return;
  // A smaller length than one already seen is ignored, so the script's clock never runs backwards
  // within a pause.
  pausedFor_ = std::max(pausedFor_, pausedFor);
  run(pc);
}

int64_t ScriptRunner::pauseNextDue() const {
  // Keys cannot be pending in a pause, and the screen cannot change in one: what comes next is
  // the end of a wait, or a wait-text's deadline.
  const int64_t now = pauseStart_ + pausedFor_;
  // A press into the options screen leaves its release queued during that pause, and this finds
  // its time. The max keeps an event already due from giving a length shorter than the pause so
  // far.
  if (!keys_.empty()) return std::max(keys_.front().at, now) - pauseStart_;
  if (now < resumeAt_) return resumeAt_ - pauseStart_;
  // run() gives up only when the clock is past the deadline, not at it, so one nanosecond more is
  // the first moment at which the wait-text can fail.
  if (waitingFor_) return std::max(waitDeadline_ + 1, now) - pauseStart_;
  return pausedFor_;
}

int64_t ScriptRunner::clock(const Pc& pc) const { return paused_ ? pauseStart_ + pausedFor_ : pc.now; }

void ScriptRunner::endPause(const Pc& pc) {
  // Taken while paused_ is still set, because clock() answers with the Pc's own time afterwards
  // and the shift would be 0.
  const int64_t shift = clock(pc) - pc.now;
  // With the Pc standing at 10 s and 3 s of pause gone by, the shift is 3 s: a wait due at 14 s on
  // the script's clock is now due at 11 s on the Pc's.
  resumeAt_ -= shift;
  waitDeadline_ -= shift;
  for (KeyEvent& e : keys_) e.at -= shift;
  for (Repeating& r : repeating_) r.nextAt -= shift;
  paused_ = false;
  pausedFor_ = 0;
}

void ScriptRunner::run(Pc& pc) {
  for (;;) {
    const bool wasPaused = paused_;
    deliverKeys(pc);
    // Returning with keys still queued keeps the next command from starting before the running
    // press or type has let go of its last key.
    if (!keys_.empty() || clock(pc) < resumeAt_) return;
    if (waitingFor_) {
      const ScriptCommand& waiting = script_.commands[*waitingFor_];
      // The text grid rarely changes from one look to the next: search it only when it has.
      const bool unchanged =
          missedText_ && missedFor_ == *waitingFor_ && text::sameShadowText(pc.video, *missedText_);
      if (!unchanged && text::shadowContains(pc.video, waiting.text)) {
        waitingFor_.reset();
        // The next wait-text may look for another text, so the remembered miss goes with the wait
        // that made it.
        missedText_.reset();
      } else if (clock(pc) > waitDeadline_) {
        std::ostringstream detail;
        detail << "not on the screen within " << waiting.seconds << " s";
        failCommand(waiting, detail.str());
      } else {
        // Remembered with the index of its command, since a grid that lacks one text may well hold
        // another.
        if (!unchanged) missedText_ = text::shownShadowText(pc.video), missedFor_ = *waitingFor_;
        return;
      }
    }
    // Reached only once the last command's keys and waits are over, so a final press is also
    // released and a final wait lasts its full time.
    if (next_ >= script_.commands.size()) throw ProgramEnd(kScriptDoneStatus);
    // next_ moves on before the command runs; unfinished() counts on that, and a wait-text keeps
    // its own index in waitingFor_.
    start(pc, next_++);
    // The pause is the host's to hold: it goes on with advancePaused().
    if (paused_ && !wasPaused) return;
  }
}

void ScriptRunner::setOptionsScreen(OptionsScreen* screen, std::function<void(OptionsScreen::Change)> applied) {
  // The pointer is kept and not owned: the screen has to live as long as the runner uses it.
  screen_ = screen;
  applied_ = std::move(applied);
}

void ScriptRunner::setSteering(const Settings& s) {
  translator_.setLetterSteering(s.letterSteering);
  translator_.setBindings(boundScans(s.keyBindings));
  colourAid_ = s.colourAid;
}

bool ScriptRunner::toScreen(const KeyEvent& e, const Pc& pc) {
  if (!screen_) return false;
  if (!e.down) {
    // A release belongs to whoever got the press. A key held since before the screen opened is not
    // in the set, so its release still reaches the game and the key does not stick there.
    if (screenKeys_.erase(e.key.scan) == 0) return false;
    // The game goes on when the key that closed the screen is let go: the whole press belongs
    // to the screen, so a script's times in play stay as they were without it.
    if (closing_ && *closing_ == e.key.scan) {
      closing_.reset();
      endPause(pc);
    }
    return true;
  }
  if (closing_) {
    // Closed and not yet let go: a new key is the game's, so the pause ends here.
    closing_.reset();
    endPause(pc);
    return false;
  }
  if (!screen_->isOpen()) {
    if (e.key.scan != scan::kF1 || e.key.kind != KeyKind::Extended || paused_) return false;
    // The game stands still from here, as in a pause, until the screen closes.
    screen_->open();
    screenKeys_.insert(e.key.scan);
    paused_ = true;
    pauseStart_ = clock(pc);
    pausedFor_ = 0;
    return true;
  }
  screenKeys_.insert(e.key.scan);
  const OptionsScreen::Change change = screen_->key(e.key);
  if (change == OptionsScreen::Change::Closed) {
    // The screen is closed but the pause holds on until this key's release, or until another key
    // goes down.
    closing_ = e.key.scan;
    return true;
  }
  if (change != OptionsScreen::Change::None) {
    if (applied_) applied_(change);
  }
  return true;
}

void ScriptRunner::deliverKeys(Pc& pc) {
  const int64_t now = clock(pc);
  for (;;) {
    // A paused game takes no keys, so a held key does not repeat into it (its repeats resume
    // after the pause, on the game's clock).
    auto r = paused_ ? repeating_.end()
                     : std::min_element(repeating_.begin(), repeating_.end(),
                                        [](const Repeating& a, const Repeating& b) { return a.nextAt < b.nextAt; });
    const bool repeatDue = r != repeating_.end() && r->nextAt <= now;
    const bool keyDue = !keys_.empty() && keys_.front().at <= now;
    if (!repeatDue && !keyDue) return;
    // On equal times the queued key event goes first, as the comparison is strict.
    if (repeatDue && (!keyDue || r->nextAt < keys_.front().at)) {
      translator_.keyDownTyping(pc.keyboard, r->key, true);
      // Counted from the time the repeat was due and not from now, so the rate holds when the host
      // calls late; repeats missed in between follow in the same loop. A down at 0 repeats at
      // about 500, 533 and 567 ms.
      r->nextAt += nanos(kRepeatStepSeconds);
      continue;
    }
    const KeyEvent e = keys_.front();
    keys_.pop_front();
    if (toScreen(e, pc)) {
      // Opening or closing the screen moved the script's times: look again from the start.
      return deliverKeys(pc);
    }
    if (e.down) {
      translator_.keyDownTyping(pc.keyboard, e.key);
    } else {
      translator_.keyUp(pc.keyboard, e.key);
    }
  }
}

void ScriptRunner::start(Pc& pc, std::size_t index) {
  const ScriptCommand& c = script_.commands[index];
  const int64_t now = clock(pc);
  switch (c.op) {
    case ScriptOp::Wait:
      // The command itself takes no time here: run() returns on its next turn and starts nothing
      // more until the clock gets there.
      resumeAt_ = now + nanos(c.seconds);
      break;
    case ScriptOp::WaitText:
      waitingFor_ = index;
      // Forces at least one fresh search, even if the screen is the same as when an earlier
      // wait-text missed.
      missedText_.reset();
      waitDeadline_ = now + nanos(c.seconds);
      break;
    case ScriptOp::Press:
      // Both events are queued at once: deliverKeys() sends the down on the next turn of run() and
      // the up 50 ms later, and resumeAt_ holds the next command until that up.
      keys_.push_back({now, true, c.key});
      keys_.push_back({now + nanos(kKeyHoldSeconds), false, c.key});
      resumeAt_ = keys_.back().at;
      break;
    case ScriptOp::Down:
      // A down is handed over at once, without the queue, and sets no resumeAt_, so the next
      // command starts at the same virtual time. If the screen takes the key, no repeat is set up
      // for it.
      if (toScreen({now, true, c.key}, pc)) break;
      translator_.keyDownTyping(pc.keyboard, c.key);
      // A second down of a key replaces its repeat, so one key never has two timers; a plain down
      // after a repeating one ends the repeats.
      std::erase_if(repeating_, [&](const Repeating& r) { return r.key.scan == c.key.scan; });
      if (c.repeat) repeating_.push_back({c.key, now + nanos(kRepeatDelaySeconds)});
      break;
    case ScriptOp::Up:
      // Done before the screen is asked, so the repeats end with the up whoever takes the release.
      std::erase_if(repeating_, [&](const Repeating& r) { return r.key.scan == c.key.scan; });
      if (toScreen({now, false, c.key}, pc)) break;
      translator_.keyUp(pc.keyboard, c.key);
      break;
    case ScriptOp::Type:
      for (std::size_t i = 0; i < c.text.size(); ++i) {
        const KeyInfo k = keyForCharacter(static_cast<uint8_t>(c.text[i]));
        // Each time is worked out from the start, so rounding does not add up over a long text.
        // "ab" gives a down at 0 and up at 50 ms, b down at 100 and up at 150 ms. The step must
        // stay longer than the hold, or the queue would lose its time order.
        const int64_t at = now + nanos(kTypeStepSeconds * static_cast<double>(i));
        keys_.push_back({at, true, k});
        keys_.push_back({at + nanos(kKeyHoldSeconds), false, k});
      }
      resumeAt_ = keys_.back().at;
      break;
    case ScriptOp::Shot: {
      // What the window shows: during a pause, the sign over the picture.
      Frame frame = presentFrame(pc.video, blinkPhaseOn(pc.now), kShotBorder);
      // Drawn before the options screen or the pause sign, so that these lie on top of the marks.
      if (colourAid_) drawColourAid(frame, pc.video, pc.playView);
      if (screen_ && screen_->isOpen()) screen_->draw(frame);
      else if (paused_) drawPauseSign(frame);
      std::string error;
      if (!writePng(frame, c.text, error)) failCommand(c, error, kOutputFailedStatus);
      break;
    }
    case ScriptOp::ExpectText:
      // Looks once and fails at once; a text that may still be on its way needs wait-text.
      if (!text::shadowContains(pc.video, c.text)) failCommand(c, "not on the screen");
      break;
    case ScriptOp::ExpectPixel: {
      const int colour = shownPixel(pc, c.x, c.y);
      if (colour != c.value) failCommand(c, "the pixel has colour " + std::to_string(colour));
      break;
    }
    case ScriptOp::Stick:
      pc.gamePort.axisX = c.x;
      pc.gamePort.axisY = c.y;
      break;
    case ScriptOp::Button:
      pc.gamePort.setButton(c.value, c.down);
      break;
    case ScriptOp::FocusLost:
      // The parser cannot see this case, as it does not follow whether an F1 opened the screen.
      // The status is still that of an invalid script, since the order of its lines is what is at
      // fault.
      if (screen_ && screen_->isOpen()) failCommand(c, "the options screen is open: close it first", kScriptInvalidStatus);
      paused_ = true;
      pauseStart_ = now;
      pausedFor_ = 0;
      break;
    case ScriptOp::FocusBack:
      endPause(pc);
      break;
    case ScriptOp::Quit:
      throw ProgramEnd(kScriptDoneStatus);
  }
}

}  // namespace kliv
