// Input scripts: the parser, and scripts driving a bare Pc through the headless host.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "frame/pc/pc.h"
#include "frame/pc/transfer.h"
#include "host/handoff.h"
#include "host/headless.h"
#include "host/options.h"
#include "host/script.h"
#include "host/spawn.h"

namespace kliv {
namespace {

namespace fs = std::filesystem;
// The Pc's clock counts virtual nanoseconds, so this is one virtual millisecond. The tests divide
// by it to state times in milliseconds.
constexpr int64_t kMs = 1'000'000;

// ---------------------------------------------------------------- parser

Script parsed(std::string_view text) {
  // A script that does not parse is recorded as a failure with the parser's own message, and the
  // test goes on with an empty Script instead of reading an empty optional.
  std::string error;
  std::optional<Script> s = parseScript(text, "t.txt", error);
  EXPECT_TRUE(s.has_value()) << error;
  return s ? *s : Script{};
}

TEST(ScriptParser, CommandsAndTheirArguments) {
  const Script s = parsed(
      "\xEF\xBB\xBF"  // a byte-order mark is skipped
      "# a whole-line comment\n"
      "\n"
      "wait 1.5\n"
      "wait-text \"Bitte w\xC3\xA4hlen\"   # umlaut in UTF-8\n"
      "wait-text Men\xC3\xBC 3\r\n"
      "press KP8\n"
      "down space\n"
      "up Space\n"
      "type Hallo Welt  # typed without the comment\n"
      "type \"a # b \\\"c\\\"\"\n"
      "shot \"out dir/a.png\"\n"
      "expect-text \"Ende\"\n"
      "expect-pixel 639 479 -1\n"
      "stick 1 200\n"
      "button 2 down\n"
      "button 1 up\n"
      "quit\n");
  ASSERT_EQ(s.commands.size(), 15u);
  const auto& c = s.commands;
  EXPECT_EQ(c[0].op, ScriptOp::Wait);
  EXPECT_EQ(c[0].seconds, 1.5);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].op, ScriptOp::WaitText);
  // The text is kept in code page 437, where a-umlaut is the single byte 0x84, while the script is
  // written in UTF-8. `source` below keeps the UTF-8 spelling, without the trailing comment and
  // the blanks before it, because failure messages quote it.
  EXPECT_EQ(c[1].text, "Bitte w\x84hlen");
  EXPECT_EQ(c[1].seconds, kWaitTextDefaultSeconds);
  EXPECT_EQ(c[1].source, "wait-text \"Bitte w\xC3\xA4hlen\"");
  EXPECT_EQ(c[2].text, "Men\x81");
  // This line ends in \r\n: the carriage return must be dropped before the 3 is read as a number.
  // Its text also shows that a single word needs no quotes.
  EXPECT_EQ(c[2].seconds, 3);
  EXPECT_EQ(c[3].op, ScriptOp::Press);
  EXPECT_EQ(c[3].key, (KeyInfo{72, KeyKind::Keypad, '8'}));
  EXPECT_EQ(c[4].op, ScriptOp::Down);
  EXPECT_EQ(c[4].key, (KeyInfo{57, KeyKind::Text, ' '}));
  EXPECT_EQ(c[5].op, ScriptOp::Up);
  EXPECT_EQ(c[6].op, ScriptOp::Type);
  EXPECT_EQ(c[6].text, "Hallo Welt");
  // Inside quotes a # is plain text and a backslash lets a quote through. In the unquoted `type`
  // line above, the # starts a comment and the blanks before it are cut off.
  EXPECT_EQ(c[7].text, "a # b \"c\"");
  EXPECT_EQ(c[8].op, ScriptOp::Shot);
  EXPECT_EQ(c[8].text, "out dir/a.png");
  EXPECT_EQ(c[9].op, ScriptOp::ExpectText);
  EXPECT_EQ(c[10].op, ScriptOp::ExpectPixel);
  EXPECT_EQ(c[10].x, 639);
  EXPECT_EQ(c[10].y, 479);
  EXPECT_EQ(c[10].value, -1);
  EXPECT_EQ(c[11].op, ScriptOp::Stick);
  // `stick` puts its two numbers in x and y, while `button` puts the button's number in value and
  // its state in down.
  EXPECT_EQ(c[11].x, 1);
  EXPECT_EQ(c[11].y, 200);
  EXPECT_EQ(c[12].op, ScriptOp::Button);
  EXPECT_EQ(c[12].value, 2);
  EXPECT_TRUE(c[12].down);
  EXPECT_FALSE(c[13].down);
  EXPECT_EQ(c[14].op, ScriptOp::Quit);
  EXPECT_EQ(c[14].line, 17);
}

TEST(ScriptParser, BadLinesAreNamedWithTheirLineNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"wait 1\njump 3\n", "t.txt:2: unknown command 'jump'"},
      {"wait\n", "t.txt:1: usage: wait SECONDS"},
      {"# ok\nwait -1\n", "t.txt:2: '-1' is not a number of seconds"},
      {"wait 1s\n", "t.txt:1: '1s' is not a number of seconds"},
      {"wait nan\n", "t.txt:1: 'nan' is not a number of seconds"},
      {"\n\npress Enter\n", "t.txt:3: unknown key 'Enter'"},
      {"press A B\n", "t.txt:1: usage: press|down|up KEY"},
      {"wait-text \"offen\n", "t.txt:1: missing closing quote"},
      {"expect-text \"a\"b\n", "t.txt:1: a blank must follow a closing quote"},
      {"expect-text a\"b\"\n", "t.txt:1: a quote inside a word"},
      {"wait-text \"a\" 1 2\n", "t.txt:1: usage: wait-text \"TEXT\" [SECONDS]"},
      {"expect-text \"\xE2\x82\xAC\"\n", "t.txt:1: \"\xE2\x82\xAC\" has a character that code page 437 lacks"},
      {"expect-pixel 640 0 1\n", "t.txt:1: '640' is not an x coordinate 0..639"},
      {"expect-pixel 0 0 16\n", "t.txt:1: '16' is not a colour -1..15"},
      {"button 3 down\n", "t.txt:1: '3' is not button 1 or 2"},
      {"button 1 pressed\n", "t.txt:1: usage: button N down|up"},
      {"stick 100\n", "t.txt:1: usage: stick X Y"},
      {"type   # nothing left\n", "t.txt:1: type needs a text"},
      {"type \"a\" b\n", "t.txt:1: usage: type TEXT or type \"TEXT\""},
      {"quit now\n", "t.txt:1: usage: quit"},
      {"focus-lost 2\n", "t.txt:1: usage: focus-lost"},
      {"focus-lost\nwait 1\nfocus-lost\n", "t.txt:3: the focus is lost already"},
      {"wait 1\nfocus-back\n", "t.txt:2: focus-back without a focus-lost before it"},
      {"focus-lost\nfocus-back\nfocus-back\n", "t.txt:3: focus-back without a focus-lost before it"},
      {"focus-lost\npress A\n", "t.txt:2: a paused game takes no keys: only up may come before focus-back"},
      {"focus-lost\ndown KP8\n", "t.txt:2: a paused game takes no keys: only up may come before focus-back"},
      {"focus-lost\ntype a\n", "t.txt:2: a paused game takes no keys: only up may come before focus-back"},
  };
  // The texts hold line breaks, so the trace is what tells a failing case from its neighbours.
  for (auto [text, expected] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(parseScript(text, "t.txt", error).has_value());
    EXPECT_EQ(error, expected);
  }
}

TEST(ScriptParser, MissingFileIsAnError) {
  std::string error;
  EXPECT_FALSE(loadScript("/nonexistent/dir/s.txt", error).has_value());
  // A file that cannot be found has no line to blame, so the message has the path alone, without a
  // line number.
  EXPECT_EQ(error, "/nonexistent/dir/s.txt: not found");
}

// ---------------------------------------------------------------- runs on a bare Pc

class ScriptRun : public ::testing::Test {
 protected:
  // Declared before the host, so that it is destroyed after it: the host is built on a reference
  // to this Pc.
  Pc pc;
  std::unique_ptr<HeadlessHost> host;
  // Not owned: it points into the stream that start() hands to the host, and is good only as long
  // as that host lives.
  std::ostringstream* tones = nullptr;

  // Builds a host around the member Pc, with the script and a tone log kept in memory. The state
  // of the Pc is left as the test prepared it, so the display mode or text can be set first.
  // Calling it again replaces the host, but a test that wants a new machine must reset `pc`
  // itself.
  void start(std::string_view text, double stopAfter = 600, bool letterSteering = true) {
    HeadlessSetup setup;
    setup.stopAfterSeconds = stopAfter;
    setup.script = std::make_unique<ScriptRunner>(parsed(text), letterSteering);
    auto log = std::make_unique<std::ostringstream>();
    // The address has to be taken before the move: afterwards `log` is null, while the stream
    // itself stays where it is on the heap.
    tones = log.get();
    setup.toneLog = std::move(log);
    host = std::make_unique<HeadlessHost>(pc, std::move(setup));
  }

  // Lets virtual time pass up to `seconds`; the exit status if the run ended on the way.
  std::optional<int> runTo(double seconds) {
    try {
      // The script does its work while the clock moves: the host acts from inside advanceTo, and
      // the end of a run arrives here as a ProgramEnd exception carrying the exit status.
      pc.advanceTo(static_cast<int64_t>(seconds * 1e9));
    } catch (const ProgramEnd& end) {
      return end.status;
    }
    // An empty result means that the time was reached with the run still going, which is different
    // from an end with status 0.
    return std::nullopt;
  }

  // Every change of the latest scan code up to `seconds`, with the virtual millisecond it came.
  std::vector<std::pair<int64_t, int>> scanChanges(double seconds) {
    std::vector<std::pair<int64_t, int>> changes;
    // Starting from the present value keeps a scan code left from before the call out of the list.
    int last = pc.keyboard.latestScan;
    try {
      // The clock goes on in steps of 1 ms and a change is noted at the end of its step, so a
      // command run at the very start shows up as millisecond 1. Of two changes within one step
      // only the later is seen.
      while (pc.now < static_cast<int64_t>(seconds * 1e9)) {
        pc.advanceTo(pc.now + kMs);
        if (pc.keyboard.latestScan != last) {
          last = pc.keyboard.latestScan;
          changes.push_back({pc.now / kMs, last});
        }
      }
    } catch (const ProgramEnd&) {
    }
    // Reached after a ProgramEnd too, so a script that runs out before `seconds` still gives the
    // changes up to its end.
    return changes;
  }
};

using Changes = std::vector<std::pair<int64_t, int>>;

// A press holds its key for 50 ms: made at 1001, released at 1051 with 128 added to the scan code.
// Only the make puts a key into the buffer, so the size stays 1 after the release.
TEST_F(ScriptRun, PressGivesTheMakeCodeThenTheReleaseAndOneKey) {
  start("wait 1\npress KP8\nwait 1\n");
  EXPECT_EQ(scanChanges(3), (Changes{{1001, 72}, {1051, 72 + 128}}));
  ASSERT_EQ(pc.keyboard.buffer.size(), 1u);
  EXPECT_EQ(pc.keyboard.buffer[0], (BufferedKey{'8', 72}));
}

TEST_F(ScriptRun, TheCommandAfterAPressStartsAfterTheRelease) {
  start("press Up\ndown Space\nwait 1\n");
  // The release of Up and the make of Space come at the same moment: Space is not down before it.
  EXPECT_EQ(scanChanges(1), (Changes{{1, 72}, {51, 57}}));
  // The buffer shows what the scan codes hide, that both keys were pressed. Up has no character,
  // so its entry carries 0 and only the scan code tells it apart.
  ASSERT_EQ(pc.keyboard.buffer.size(), 2u);
  EXPECT_EQ(pc.keyboard.buffer[0], (BufferedKey{0, 72}));
  EXPECT_EQ(pc.keyboard.buffer[1], (BufferedKey{' ', 57}));
}

TEST_F(ScriptRun, TypeGivesExactlyTheCharactersOfItsText) {
  start("type L\xC3\xB6\nwait 1\n");
  // Each character takes 100 ms, 50 held and 50 before the next one: L at 1 and 51, the o-umlaut
  // at 101 and 151. No scan code of a shift key appears, although the L is a capital.
  EXPECT_EQ(scanChanges(1), (Changes{{1, 38}, {51, 38 + 128}, {101, 39}, {151, 39 + 128}}));
  ASSERT_EQ(pc.keyboard.buffer.size(), 2u);
  EXPECT_EQ(pc.keyboard.buffer[0], (BufferedKey{'L', 38}));
  // 0x94 is o-umlaut in code page 437: the UTF-8 pair in the script arrives as one character.
  EXPECT_EQ(pc.keyboard.buffer[1], (BufferedKey{0x94, 39}));
}

// Without the word `repeat` a held key gives just one entry in the buffer, however long it is
// down. The 2 s between the two commands show up as 1 and 2001.
TEST_F(ScriptRun, DownAndUpHoldAKeyUntilReleased) {
  start("down KP4\nwait 2\nup KP4\nwait 1\n");
  EXPECT_EQ(scanChanges(4), (Changes{{1, 75}, {2001, 75 + 128}}));
  EXPECT_EQ(pc.keyboard.buffer.size(), 1u);
}

// A held key repeats as a desktop's keyboard repeats it, and a repeat gives way to a newer press.
TEST_F(ScriptRun, DownWithRepeatSendsTypematicRepeatsUntilItsUp) {
  // The times that follow come from these lines: down at 0.001 s, Escape at 0.611 s, 50 ms until
  // its release, then 0.3 s of waiting, which puts the up at 0.961 s.
  start("down KP6 repeat\nwait 0.61\npress Escape\nwait 0.3\nup KP6\nwait 1\n");
  std::vector<int64_t> repeats;
  std::vector<BufferedKey> taken;
  try {
    while (pc.now < static_cast<int64_t>(2 * 1e9)) {
      const std::size_t before = pc.keyboard.buffer.size();
      pc.advanceTo(pc.now + kMs);
      // A repeat is recognised by the buffer growing in this step and its newest entry being
      // marked as a repeat, so the Esc itself is not counted.
      if (pc.keyboard.buffer.size() > before && pc.keyboard.buffer.back().repeat) repeats.push_back(pc.now / kMs);
      // The first key is copied and taken out at once, as a game would read it. What is left at
      // the end then comes from the repeats and the Esc alone.
      if (pc.now / kMs == 1) taken.assign(pc.keyboard.buffer.begin(), pc.keyboard.buffer.end());
      if (pc.now / kMs == 1) pc.keyboard.buffer.clear();
    }
  } catch (const ProgramEnd&) {
  }
  EXPECT_EQ(taken, (std::vector<BufferedKey>{{'6', 77}})) << "the down itself is a press";
  // 0.5 s after the down, then every 1/30 s up to the up at 0.961 s: 14 repeats.
  ASSERT_EQ(repeats.size(), 14u);
  EXPECT_EQ(repeats.front(), 501);
  // One thirtieth of a second after 501 is 534.3, which is seen at the end of its step, 535. The
  // fourteenth repeat falls at 934.3 and a fifteenth would fall at 967.7, after the up at 961.
  EXPECT_EQ(repeats[1], 535);
  EXPECT_LE(repeats.back(), 961);
  // The Esc at 0.611 s took the place of the repeats before it; those after it stand behind it.
  ASSERT_FALSE(pc.keyboard.buffer.empty());
  EXPECT_EQ(pc.keyboard.buffer.front(), (BufferedKey{27, 1}));
  // The repeats at 501, 535, 568 and 601 were in the buffer when the Esc came and are gone. The
  // ten after it remain, which makes 11 entries with the Esc.
  EXPECT_EQ(pc.keyboard.buffer.size(), 1u + std::count_if(repeats.begin(), repeats.end(), [](int64_t t) { return t > 611; }));
}

// With letter steering on, latestScan gets the keypad's code while the buffer keeps the letter and
// its own code: Q reads as 71 in the one and as 'q' with 16 in the other. B does not steer, so it
// gives 48 in both, and with steering off Q gives 16 in both.
TEST_F(ScriptRun, LetterKeysSteerAsTheKeypadDoesAndStillTypeTheirLetters) {
  const struct {
    const char* script;
    bool letterSteering;
    Changes changes;
    std::vector<BufferedKey> buffered;
  } cases[] = {
      {"press Q\nwait 1\n", true, {{1, 71}, {51, 71 + 128}}, {{'q', 16}}},
      {"down D\nwait 1\nup D\nwait 1\n", true, {{1, 77}, {1001, 77 + 128}}, {{'d', 32}}},
      // Typed text steers as the same keys do, and arrives as typed: menus read only characters.
      {"type Sa\nwait 1\n", true, {{1, 76}, {51, 76 + 128}, {101, 75}, {151, 75 + 128}}, {{'S', 31}, {'a', 30}}},
      {"press B\nwait 1\n", true, {{1, 48}, {51, 48 + 128}}, {{'b', 48}}},
      {"press Q\nwait 1\n", false, {{1, 16}, {51, 16 + 128}}, {{'q', 16}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.script << " letter steering " << c.letterSteering);
    Pc fresh;
    // Keys left in the buffer by one case would spoil the next. The member is overwritten rather
    // than replaced by a local Pc, because start() and scanChanges() work on the member.
    pc = fresh;
    start(c.script, 600, c.letterSteering);
    EXPECT_EQ(scanChanges(2.5), c.changes);
    EXPECT_EQ(std::vector<BufferedKey>(pc.keyboard.buffer.begin(), pc.keyboard.buffer.end()), c.buffered);
  }
}

TEST(ScriptHandoff, AKeyStillToBeReleasedKeepsItsSteeringInTheOtherProgram) {
  // The release of Q is still pending when the script moves on to the program we start: it must
  // arrive there as the keypad's release, as it would have here.
  ScriptRunner before(parsed("press Q\nwait 1\n"));
  Pc here;
  // One advance at time 0 carries out the press and stops in the wait, so the release is still to
  // come when the state is saved.
  before.advance(here);
  ASSERT_EQ(here.keyboard.latestScan, 71);
  Handoff out;
  out.runner = before.save(here.now);
  // The process id in the name keeps test runs at the same time from using each other's file. The
  // other temporary paths here are made the same way.
  const fs::path file = fs::temp_directory_path() / ("kliv_keys_handoff_" + std::to_string(::getpid()));
  std::string error;
  ASSERT_TRUE(writeHandoff(file.string(), out, error)) << error;
  const std::optional<Handoff> in = readHandoff(file.string(), error);
  fs::remove(file);
  ASSERT_TRUE(in) << error;
  ASSERT_EQ(in->runner.keys.size(), 1u);
  // The hand-off carries the key as Q itself and not as the keypad key it stands for. The runner
  // that restores it has to apply the steering again when the release falls due.
  EXPECT_EQ(in->runner.keys[0].key, *keyByName("Q"));

  ScriptRunner after(parsed("press Q\nwait 1\n"));
  Pc there;
  // The two clocks differ on purpose: saved at 0 and restored at 7 s, the release must still come
  // due by the time left on it, not by the time on the first clock. The 60 ms added below are
  // enough to pass the 50 ms of the press.
  there.now = 7'000'000'000;
  after.restore(in->runner, there.now);
  there.now += 60 * kMs;
  after.advance(there);
  EXPECT_EQ(there.keyboard.latestScan, 71 + 128);
}

// Scripts and hand-off files are read like data files: a regular file of bounded size, or one
// clear line naming it. A device would grow the memory without end, a fifo would wait for ever, a
// directory used to give an empty script and status 0.
TEST(ScriptInputs, WhatIsNoRegularFileIsRefusedByName) {
  const fs::path fifo = fs::temp_directory_path() / ("kliv_fifo_" + std::to_string(::getpid()));
  // mkfifo fails when the name exists already, so a leftover from a broken run is removed first.
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& input : {fs::temp_directory_path(), fs::path("/dev/zero"), fifo}) {
    std::string error;
    EXPECT_FALSE(loadScript(input.string(), error));
    EXPECT_EQ(error, input.string() + ": is not a regular file");
    // Cleared so that the second check cannot pass on the message the first reader left, since
    // both must give the same words.
    error.clear();
    EXPECT_FALSE(readHandoff(input.string(), error));
    EXPECT_EQ(error, input.string() + ": is not a regular file");
  }
  fs::remove(fifo);
}

// Times in a hand-off file are range-checked: values near the ends of int64 would overflow the
// clock arithmetic of the program that reads them.
TEST(ScriptInputs, HandoffNumbersOutsideTheirRangesAreBadLines) {
  const fs::path file = fs::temp_directory_path() / ("kliv_handoff_ranges_" + std::to_string(::getpid()));
  // Each line breaks one rule. A time of day must be below a full day, so 86400000000000 ns,
  // exactly 24 hours, is refused as well as -1. Others are not finite, too large for an exit
  // status, or have letters after the digits.
  const char* lines[] = {
      "time-of-day 9223372036854775807", "time-of-day -1",        "time-of-day 86400000000000",
      "tone-offset 9223372036854775807", "tone-offset -5",        "elapsed 9223372036854775807",
      "elapsed -9223372036854775808",    "resume-at 9223372036854775807", "waiting 1 0 9223372036854775807",
      "key 9223372036854775807 1 30 97 0", "stop-after nan",       "stop-after 1e300",
      "end-status 256",                  "time-of-day 12abc",
  };
  for (const char* line : lines) {
    // The stream is a temporary: the file is emptied, written and closed by the end of this
    // statement, so the reader finds the whole line.
    std::ofstream(file) << line << "\n";
    std::string error;
    EXPECT_FALSE(readHandoff(file.string(), error)) << line;
    EXPECT_EQ(error, file.string() + ": bad line '" + line + "'");
  }
  // The counterpart to the bad lines: noon, an elapsed time of 10^18 ns and a slightly negative
  // resume-at lie within their ranges and must be accepted.
  std::ofstream(file) << "time-of-day 43200000000000\nelapsed 1000000000000000000\nresume-at -5\n";
  std::string error;
  const std::optional<Handoff> fine = readHandoff(file.string(), error);
  ASSERT_TRUE(fine) << error;
  EXPECT_EQ(fine->timeOfDay, 43'200'000'000'000);
  EXPECT_EQ(fine->elapsed, 1'000'000'000'000'000'000);
  fs::remove(file);
}

TEST(ScriptInputs, AToneLogThatCannotBeWrittenEndsTheRunNamingIt) {
  Pc pc;
  HeadlessSetup setup;
  // The path is passed beside the stream because the message has to name the file and a stream
  // does not know its name.
  setup.tonesPath = "/dev/full";
  // Opening /dev/full succeeds and only writing to it fails. The tone's line must therefore really
  // be written out during playTone for the failure to be noticed there.
  setup.toneLog = std::make_unique<std::ofstream>("/dev/full");
  HeadlessHost host(pc, std::move(setup));
  ::testing::internal::CaptureStderr();
  // Stays -1 when playTone returns without ending the run, and then differs from the expected
  // status.
  int status = -1;
  try {
    pc.playTone(440, 1);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, kOutputFailedStatus);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kliv: /dev/full: cannot be written\n");
}

TEST_F(ScriptRun, WaitTextGoesOnAsSoonAsTheTextIsShown) {
  pc.setMode(DisplayMode::Text80x25);
  // The literal is split before the e because a hex escape takes in every hex digit that follows:
  // \x9Fe would be read as one escape. The same holds for \xE1 further down.
  start("wait-text \"Gr\xC3\xBC\xC3\x9F" "e\" 10\ndown B\nwait 1\n");
  EXPECT_EQ(runTo(3), std::nullopt);
  EXPECT_EQ(pc.keyboard.latestScan, 0x80);  // still waiting
  pc.setCursor(5, 10);
  // The screen gets code page 437 bytes, 0x81 for u-umlaut and 0xE1 for sharp s. The UTF-8 text of
  // the script matches them only because the parser has converted it.
  pc.printText("Gr\x81\xE1" "e", false);
  // The text appears at 3000 ms and the key is down at 3001: the wait ends when the text is found,
  // not at its limit of 10 s.
  EXPECT_EQ(scanChanges(3.01), (Changes{{3001, 48}}));
  EXPECT_EQ(runTo(4.5), kScriptDoneStatus);  // the script has run out
  EXPECT_LT(pc.now, 4002 * kMs);
}

TEST_F(ScriptRun, WaitTextFailsPastItsLimitNamingTheLine) {
  pc.setMode(DisplayMode::Text80x25);
  start("# comment\nwait-text \"nie\" 2\n");
  ::testing::internal::CaptureStderr();
  // Just before the limit the run must still be going, and just after it the run must have failed.
  // The two calls together place the time-out between 1.99 and 2.1 s.
  EXPECT_EQ(runTo(1.99), std::nullopt);
  const std::optional<int> status = runTo(2.1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, kScriptFailedStatus);
  EXPECT_EQ(err, "t.txt:2: wait-text \"nie\" 2 failed: not on the screen within 2 s\n");
}

TEST_F(ScriptRun, ExpectTextChecksTheScreenAtItsMoment) {
  pc.setMode(DisplayMode::Text80x25);
  pc.printText("Level 3", false);
  // Unlike wait-text, expect-text does not wait: the first one passes because its text was printed
  // before the start, and the last one fails at once when its turn comes after 1 s.
  start("expect-text \"Level 3\"\nwait 1\nexpect-text \"Level 4\"\n");
  ::testing::internal::CaptureStderr();
  const std::optional<int> status = runTo(5);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "t.txt:3: expect-text \"Level 4\" failed: not on the screen\n");
  EXPECT_EQ(status, kScriptFailedStatus);
  EXPECT_GE(pc.now, 1000 * kMs);
}

TEST_F(ScriptRun, ExpectPixelReadsTheShownPageWhateverTheViewportAndDrawingPage) {
  // A y of 350 is accepted by the parser, which allows for the tallest mode, but this mode has
  // rows 0 to 349 only. Such a place has colour -1, while row 349 still has a real pixel.
  const struct {
    const char* script;
    std::optional<int> status;
  } cases[] = {
      {"expect-pixel 10 20 7\nexpect-pixel 11 20 0\nwait 1\n", kScriptDoneStatus},
      // Outside the viewport the shown pixel still counts, not the -1 of a point query.
      {"expect-pixel 600 300 4\n", kScriptDoneStatus},
      // Page 1 is being drawn but page 0 is shown.
      {"expect-pixel 30 30 0\n", kScriptDoneStatus},
      {"expect-pixel 30 30 9\n", kScriptFailedStatus},
      {"expect-pixel 10 20 3\n", kScriptFailedStatus},
      {"expect-pixel 10 349 0\n", kScriptDoneStatus},
      {"expect-pixel 10 350 -1\n", kScriptDoneStatus},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Pc fresh;
    pc = fresh;
    pc.setMode(DisplayMode::Paged640x350);
    pc.pset(10, 20, 7);
    pc.pset(600, 300, 4);
    // The first number is the page drawn on and the second the page shown. The pixel of colour 9
    // thus lands on page 1, and the shown page keeps 0 at that place.
    pc.setPages(1, 0);
    pc.pset(30, 30, 9);
    pc.setPages(0, 0);
    // The viewport leaves out the pixel at 600,300 set earlier. Page 1 is then made the drawing
    // page again, so the script meets both obstacles at once.
    pc.setGraphicsViewport(0, 0, 100, 100);
    pc.setPages(1, 0);
    start(c.script);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runTo(5), c.status);
    ::testing::internal::GetCapturedStderr();
  }
}

TEST_F(ScriptRun, ExpectPixelInTheTextModeSeesNoPixel) {
  pc.setMode(DisplayMode::Text80x25);
  // The text mode has no pixels, so any place reads as -1: the first line passes and the second
  // fails, naming the -1 it found.
  start("expect-pixel 0 0 -1\nexpect-pixel 0 0 0\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runTo(1), kScriptFailedStatus);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "t.txt:2: expect-pixel 0 0 0 failed: the pixel has colour -1\n");
}

TEST_F(ScriptRun, StickAndButtonsMoveTheGamePort) {
  start("stick 12 190\nbutton 1 down\nwait 1\nbutton 1 up\nbutton 2 down\nwait 1\n");
  EXPECT_EQ(runTo(0.5), std::nullopt);
  EXPECT_EQ(pc.stickX(), 12);
  EXPECT_EQ(pc.stickY(), 190);
  EXPECT_TRUE(pc.buttonDown());
  // The two button bits of the game port read 0 while a button is held. 0x20 therefore means that
  // button 1 is down and button 2 is up, and 0x10 below means the opposite.
  EXPECT_EQ(pc.readGamePort() & 0x30, 0x20);
  EXPECT_EQ(runTo(1.5), std::nullopt);
  // buttonDown() tells of button 1 only: button 2 is held at this moment and the answer is still
  // false.
  EXPECT_FALSE(pc.buttonDown());
  // The latch remembers that button 1 was pressed at some time before, and reading it clears it.
  // That is why the same call gives true and then false, and why the order of these two lines
  // matters.
  EXPECT_TRUE(pc.buttonLatched());
  EXPECT_FALSE(pc.buttonLatched());
  EXPECT_EQ(pc.readGamePort() & 0x30, 0x10);
}

TEST_F(ScriptRun, QuitEndsTheRunWithStatusZeroAndNothingAfterItRuns) {
  start("wait 2\nquit\npress A\n");
  EXPECT_EQ(runTo(1.9), std::nullopt);
  EXPECT_EQ(runTo(3), kScriptDoneStatus);
  // The run ends just after the wait of 2 s and not at the 3 s asked for. The empty keyboard below
  // shows that the press after `quit` was not carried out.
  EXPECT_LT(pc.now, 2010 * kMs);
  EXPECT_FALSE(pc.keyboard.waiting());
}

TEST_F(ScriptRun, StopAfterWithCommandsLeftIsNotAPass) {
  // Cut off in a wait, before a command, and in a wait for text: each says where it stood.
  struct Case {
    const char* script;
    const char* stood;
  } cases[] = {
      {"wait 100\n", "t.txt:1: wait 100"},
      {"wait 1\nexpect-text \"nie\"\n", "t.txt:1: wait 1"},
      {"wait-text \"nie da\" 50\nquit\n", "t.txt:1: wait-text \"nie da\" 50"},
  };
  // In the second case the cut comes at 0.5 s inside `wait 1`, so that wait is named and not the
  // expect-text after it. A script that still had commands to run gets a status of its own, apart
  // from done and failed.
  for (const Case& c : cases) {
    pc = Pc{};
    start(c.script, 0.5);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runTo(6), kScriptCutOffStatus) << c.script;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("stopped after 0.5 virtual seconds"), std::string::npos) << err;
    EXPECT_NE(err.find(std::string("the script stood at ") + c.stood), std::string::npos) << err;
    // The clock stops at the limit of 0.5 s, give or take one millisecond, although runTo asks for
    // 6 s.
    EXPECT_LE(pc.now, 501 * kMs);
  }
}

TEST_F(ScriptRun, TonesAndTheBellAreLoggedWithTheirVirtualStart) {
  // The long wait keeps the script from running out, which would end the run before the tones are
  // played.
  start("wait 100\n");
  pc.advanceTo(1234500 * 1000);  // 1.2345 s
  // A tone holds up the next one until it is over, so the start times add up: 0.25 ticks are
  // 0.0137 s and 2 ticks are 0.1099 s. The bell is logged like any tone, at 900 Hz for 6.06667
  // ticks, a third of a second.
  pc.playTone(3000, 0.25f);
  pc.playTone(440.5f, 2);
  pc.beep();
  // 0.25 ticks after 1.23452 s is 1.24826 s; then 2 ticks of 1/18.2 s, then the bell.
  EXPECT_EQ(tones->str(),
            "1.235 3000 0.25\n"
            "1.248 440.5 2\n"
            "1.358 900 6.06667\n");
}

// A line has the start in seconds, the frequency and the length in ticks. The start is rounded to
// whole milliseconds, so 59.9996 s is written as 60.000, while the other two numbers lose their
// trailing zeros.
TEST(ToneLog, LineFormat) {
  const struct {
    Tone tone;
    const char* line;
  } cases[] = {
      {{12'345'000'000, 0, 3000, 0.25, false}, "12.345 3000 0.25"},
      {{0, 0, 37, 1, false}, "0.000 37 1"},
      {{59'999'600'000, 0, 32767, 18.2, false}, "60.000 32767 18.2"},
  };
  for (const auto& c : cases) EXPECT_EQ(toneLogLine(c.tone), c.line);
}

// ---------------------------------------------------------------- shots

std::pair<uint32_t, uint32_t> pngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A PNG file begins with 8 signature bytes, then the length and name of the IHDR chunk with 4
  // bytes each, then width and height. So 24 bytes are enough, with the width at 16 and the height
  // at 20.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // A missing or too short file leaves the stream failed and gives a size of 0 by 0, which no
  // expected size equals.
  if (!in || std::string(reinterpret_cast<char*>(header) + 1, 3) != "PNG") return {0, 0};
  // PNG numbers are stored with the highest byte first. The bytes are widened to 32 unsigned bits
  // before the shift, since a byte of 128 or more moved up by 24 would not fit a signed int.
  auto be = [&](int at) {
    return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) |
           header[at + 3];
  };
  return {be(16), be(20)};
}

TEST_F(ScriptRun, ShotWritesThePictureWithItsBorderAndAFailedShotFailsTheRun) {
  const fs::path dir = fs::temp_directory_path() / ("kliv_shot_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  pc.setMode(DisplayMode::High640x480);
  start("shot " + (dir / "a.png").string() + "\nshot " + (dir / "missing" / "b.png").string() + "\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runTo(1), kOutputFailedStatus) << "a shot that cannot be written is no failed expectation";
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The picture is 32 pixels larger than the mode in each direction, 672 by 512, because the
  // border is part of it.
  EXPECT_EQ(pngSize(dir / "a.png"), (std::pair<uint32_t, uint32_t>{640 + 32, 480 + 32}));
  EXPECT_NE(err.find("t.txt:2: shot "), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "missing" / "b.png"));
  fs::remove_all(dir);
}

// ---------------------------------------------------------------- pauses

TEST_F(ScriptRun, APauseStopsTheGamesClockWhileTheScriptsOwnRunsOn) {
  // The keys after the pause come as long after it as the script says, on the game's clock: the
  // five paused seconds are not in it. A release in the pause gets through, as in the window.
  start("wait 1\ndown KP4\nwait 1\nfocus-lost\nwait 5\nup KP4\nwait 2\nfocus-back\nwait 0.5\npress KP8\nwait 1\n");
  // The pause begins at 2001 on the game's clock and the waits inside it add nothing there. The
  // release of KP4 is therefore seen at 2001 too, and `wait 0.5` after the pause leads to 2501.
  EXPECT_EQ(scanChanges(4), (Changes{{1001, 75}, {2001, 75 + 128}, {2501, 72}, {2551, 72 + 128}}));
}

TEST_F(ScriptRun, WhatEndsDuringAPauseEndsItWithoutTheGamesTimePassing) {
  const struct {
    const char* script;
    int status;
  } cases[] = {
      {"wait 1\nfocus-lost\nwait 1000\n", kScriptDoneStatus},   // the script came to its end
      {"wait 1\nfocus-lost\nwait 3\nquit\n", kScriptDoneStatus},
      // The screen cannot change in a pause: a wait for text times out on the script's clock.
      {"wait 1\nfocus-lost\nwait-text \"nie\" 20\n", kScriptFailedStatus},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    pc = Pc{};
    // The limit of 10 s counts the game's time alone: the first case waits 1000 s inside a pause
    // and still comes to a regular end.
    start(c.script, 10);  // well before 20 virtual seconds: a cut-off would be status 4
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runTo(100), c.status);
    ::testing::internal::GetCapturedStderr();
    // The pause starts after `wait 1`, and the game's clock must still stand there when the run
    // ends, however long the script waited on its own clock.
    EXPECT_LT(pc.now, 1010 * kMs);
  }
}

std::string fileBytes(const fs::path& file) {
  // A file that cannot be opened reads as empty, so two missing files would compare as equal. The
  // test below first checks that the run has not ended, which a failed shot would have brought
  // about.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ScriptRun, AShotInAPauseShowsTheSignWhichScreenMemoryNeverHolds) {
  const fs::path dir = fs::temp_directory_path() / ("kliv_pause_shot_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  pc.setMode(DisplayMode::High640x480);
  pc.setPaletteEntry(1, 10, 20, 30);
  pc.filledBox(0, 0, 639, 479, 1);  // a filled screen: the sign must cover something
  // A copy of the shown page's bytes, compared at the end: the sign may appear in the picture
  // written to b.png but not in the screen memory it is made from.
  const std::vector<uint8_t> before = pc.video.pages[0];
  start("shot " + (dir / "a.png").string() + "\nfocus-lost\nshot " + (dir / "b.png").string() +
        "\nfocus-back\nshot " + (dir / "c.png").string() + "\nwait 1\n");
  // The closing `wait 1` keeps the script going at 0.5 s, so an empty result means that all three
  // shots were written.
  EXPECT_EQ(runTo(0.5), std::nullopt);
  EXPECT_EQ(pngSize(dir / "b.png"), (std::pair<uint32_t, uint32_t>{640 + 32, 480 + 32}));
  EXPECT_NE(fileBytes(dir / "a.png"), fileBytes(dir / "b.png"));
  EXPECT_EQ(fileBytes(dir / "a.png"), fileBytes(dir / "c.png")) << "the picture after the pause is the game's own";
  EXPECT_EQ(pc.video.pages[0], before);
  fs::remove_all(dir);
}

// ---------------------------------------------------------------- programs

TEST(HeadlessPrograms, RunProgramStartsTheLowerCaseNameBesideUsWithoutAShell) {
  const fs::path dir = fs::temp_directory_path() / ("kliv_run_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path argsFile = dir / "args.txt";
  {
    // The inner block closes the file before it is run: starting a program file that is still open
    // for writing fails on Linux.
    std::ofstream prog(dir / "plopp");
    prog << "#!/bin/sh\nfor a in \"$0\" \"$@\"; do echo \"[$a]\"; done > '" << argsFile.string() << "'\n";
  }
  fs::permissions(dir / "plopp", fs::perms::owner_all);
  Pc pc;
  HeadlessSetup setup;
  setup.exeDir = dir;
  HeadlessHost host(pc, std::move(setup));
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(pc.runProgram("PLOPP", "token; rm -rf x $HOME"));
  EXPECT_FALSE(pc.runProgram("NOPROG", "x"));
  EXPECT_FALSE(pc.runProgram("../plopp", "x"));
  ::testing::internal::GetCapturedStderr();
  std::ifstream in(argsFile);
  std::stringstream got;
  got << in.rdbuf();
  std::vector<std::string> args;
  for (std::string line; std::getline(got, line);) args.push_back(line);
  // The six are the program's path, --headless, --handoff, the hand-off file, -- and the tail. The
  // file's name at index 3 is not checked. The -- keeps a tail that begins with dashes from being
  // read as an option.
  ASSERT_EQ(args.size(), 6u);
  EXPECT_EQ(args[0].substr(1, args[0].size() - 2), (dir / "plopp").string());
  EXPECT_EQ(args[1], "[--headless]");
  EXPECT_EQ(args[2], "[--handoff]");
  EXPECT_EQ(args[4], "[--]");
  EXPECT_EQ(args[5], "[token; rm -rf x $HOME]") << "the tail is one argument, untouched by any shell";
  fs::remove_all(dir);
}

TEST(HeadlessPrograms, OnlyAPlainProgramNameBesideUsIsStarted) {
  const fs::path dir = "/opt/kliv/bin";
  // A name is refused when it is empty, is . or .., or holds a slash, a backslash or a zero byte;
  // otherwise it is put in lower case. The last case gives its length of 9, because a plain
  // literal would end at the zero byte and leave just PLOPP.
  const std::pair<std::string, std::optional<fs::path>> cases[] = {
      {"PLOPP", dir / "plopp"},
      {"plopp", dir / "plopp"},
      {"Kliv-Window-Demo", dir / "kliv-window-demo"},
      {"..plopp", dir / "..plopp"},  // a plain name that merely starts with dots
      {"", std::nullopt},
      {".", std::nullopt},
      {"..", std::nullopt},
      {"../plopp", std::nullopt},
      {"sub/plopp", std::nullopt},
      {"/bin/sh", std::nullopt},
      {"..\\PLOPP", std::nullopt},
      {"C:\\DOS\\PLOPP.EXE", std::nullopt},
      {std::string("PLOPP\0/sh", 9), std::nullopt},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(programBeside(dir, name, "kliv"), expected);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Each refusal must say something on stderr, and an accepted name must leave it empty.
    EXPECT_EQ(err.empty(), expected.has_value()) << err;
  }
  ::testing::internal::CaptureStderr();
  programBeside(dir, "../plopp", "kliv");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "kliv: refused to start \"../plopp\": only a program beside this one is started\n");
}

TEST(HeadlessPrograms, SpawnAndWaitGetsReadyJustBeforeAndGivesExactlyTheEnvironmentAsked) {
  const fs::path dir = fs::temp_directory_path() / ("kliv_spawn_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "out.txt";
  {
    std::ofstream prog(dir / "child");
    // The child notes the number of its arguments, the first of them and two variables, with
    // `unset` standing for a variable it did not get.
    prog << "#!/bin/sh\necho \"[$#][$1][${KLIV_ONLY-unset}][${HOME-unset}]\" > '" << out.string() << "'\n";
  }
  fs::permissions(dir / "child", fs::perms::owner_all);
  ProgramLaunch launch;
  launch.path = dir / "child";
  launch.args = {"two words; $HOME"};
  // The list replaces the environment instead of adding to it, so HOME, which the test itself
  // normally has, must be missing in the child.
  launch.environment = std::vector<std::string>{"KLIV_ONLY=yes"};
  bool readyBeforeItRan = false;
  // The callback looks for the child's output: not finding it shows that it ran before the child
  // had done its work. The file can be read right afterwards because the call returns only when
  // the child has ended.
  EXPECT_TRUE(spawnAndWait(launch, "kliv", [&] { readyBeforeItRan = !fs::exists(out); }));
  EXPECT_TRUE(readyBeforeItRan);
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "[1][two words; $HOME][yes][unset]");

  // A program that cannot start: nothing gets ready for it, and the reason is named.
  std::ofstream(dir / "plain") << "#!/bin/sh\n";
  // The file exists but may not be executed, so it fails for another reason than the missing one,
  // and the message must tell the two apart.
  fs::permissions(dir / "plain", fs::perms::owner_read | fs::perms::owner_write);
  const std::pair<fs::path, std::string> failures[] = {
      {dir / "missing", "No such file or directory"},
      {dir / "plain", "Permission denied"},
  };
  for (const auto& [path, reason] : failures) {
    launch.path = path;
    bool ready = false;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(spawnAndWait(launch, "kliv", [&] { ready = true; }));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kliv: cannot start " + path.string() + ": " + reason + "\n");
    EXPECT_FALSE(ready) << path;
  }
  fs::remove_all(dir);
}

TEST(HeadlessPrograms, TheStartedProgramHandsBackItsTimeAndTheScriptsEnd) {
  const fs::path dir = fs::temp_directory_path() / ("kliv_handoff_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* childAppends;
    int64_t elapsed;
    bool ends;
  };
  const Case cases[] = {
      {"elapsed 5000000000", 5'000'000'000, false},  // ran five virtual seconds, script goes on
      {"elapsed 2000000000\\nend-status 3", 2'000'000'000, true},  // the script failed inside it
  };
  for (const Case& c : cases) {
    {
      std::ofstream prog(dir / "plopp");
      // The third argument is the hand-off file, after --headless and --handoff. The child appends
      // to it, so what the starting program wrote stays in front of the results.
      prog << "#!/bin/sh\nprintf '" << c.childAppends << "\\n' >> \"$3\"\n";
    }
    fs::permissions(dir / "plopp", fs::perms::owner_all);
    Pc pc;
    // The clock starts at 1 s and not at 0, so the checks can tell an elapsed time that is added
    // from one that just replaces the clock.
    pc.now = 1'000'000'000;
    HeadlessSetup setup;
    setup.exeDir = dir;
    HeadlessHost host(pc, std::move(setup));
    // An end-status in the hand-off means that the script ended inside the other program.
    // runProgram then does not return but throws ProgramEnd with that same status, here 3.
    if (c.ends) {
      try {
        pc.runProgram("PLOPP", "t");
        FAIL() << "the script's end in the other program ends this one too";
      } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 3);
      }
    } else {
      EXPECT_TRUE(pc.runProgram("PLOPP", "t"));
    }
    // The clock is moved on before the exception too, so both cases are checked alike. The 10 ms
    // above the elapsed time leave room for what the start itself costs.
    EXPECT_GE(pc.now, 1'000'000'000 + c.elapsed) << "we waited as long as it ran";
    EXPECT_LT(pc.now, 1'000'000'000 + c.elapsed + 10'000'000);
  }
  fs::remove_all(dir);
}

// ---------------------------------------------------------------- options

std::optional<HostOptions> parse(std::vector<std::string> args, std::string& error) {
  // The program's path goes in before any pointer is taken, because inserting moves the strings.
  // `args` is a copy owned by this function, so the pointers stay good for the whole call.
  args.insert(args.begin(), "/some/where/plopp");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parseHostOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(HostOptionsParser, OptionsAndTheCommandTail) {
  std::string error;
  std::optional<HostOptions> o =
      parse({"--headless", "--script", "s.txt", "--stop-after=30", "--tones", "t.log", "--clock", "23:59:58",
             "--speed", "2.5", "--mute", "--volume", "0", "TOKEN", "--", "--two"},
            error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->script, "s.txt");
  EXPECT_EQ(o->stopAfter, 30);
  EXPECT_EQ(o->tonesFile, "t.log");
  EXPECT_EQ(o->clock, "23:59:58");
  EXPECT_EQ(o->speed, 2.5);
  EXPECT_TRUE(o->mute);
  EXPECT_EQ(o->volume, 0);
  EXPECT_FALSE(o->help);
  EXPECT_EQ(o->programName, "plopp");
  // The words that are no options are joined with one blank. The -- is dropped, and what follows
  // it goes into the tail even when it looks like an option.
  EXPECT_EQ(o->commandTail, "TOKEN --two");
  EXPECT_FALSE(o->exeDir.empty());

  // Without arguments the defaults hold: a window, the clock at noon and normal speed.
  o = parse({}, error);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->headless);
  EXPECT_EQ(o->clock, "12:00:00");
  EXPECT_EQ(o->speed, 1);
}

TEST(HostOptionsParser, BadOptionsAreRefusedWithAReason) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--windowed"}, "unknown option --windowed"},
      {{"--script"}, "option --script needs a value"},
      {{"--script", ""}, "option --script needs a non-empty value"},
      {{"--speed", "0"}, "option --speed: '0' is not a factor from 0.01 to 1000"},
      {{"--speed", "fast"}, "option --speed: 'fast' is not a factor from 0.01 to 1000"},
      // The clock's costs times the counts the services charge stay far inside int64 only so far.
      {{"--speed", "1e-20"}, "option --speed: '1e-20' is not a factor from 0.01 to 1000"},
      {{"--speed", "0.0099"}, "option --speed: '0.0099' is not a factor from 0.01 to 1000"},
      {{"--speed", "1000.5"}, "option --speed: '1000.5' is not a factor from 0.01 to 1000"},
      {{"--volume", "1.5"}, "option --volume: '1.5' is not a volume from 0 to 1"},
      {{"--stop-after", "-1"}, "option --stop-after: '-1' is not a number of seconds above 0"},
      {{"--clock", "24:00:00"}, "option --clock: '24:00:00' is not a time HH:MM:SS"},
      {{"--headless=yes"}, "option --headless takes no value"},
  };
  // In the --stop-after case the word after the option is taken as its value although it begins
  // with a dash, so the complaint is about the number and not about an unknown option.
  for (const auto& [args, expected] : cases) {
    SCOPED_TRACE(expected);
    std::string error;
    EXPECT_FALSE(parse(args, error).has_value());
    EXPECT_EQ(error, expected);
  }
}

TEST(HostOptionsParser, Clock) {
  // Each part needs two digits and a colon between them, so 7:05:09 is refused although its
  // meaning is clear. 07:05:09 gives 25200 + 309 = 25509 seconds since midnight.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"00:00:00", 0},          {"12:00:00", 43200},      {"23:59:59", 86399}, {"07:05:09", 7 * 3600 + 309},
      {"7:05:09", std::nullopt}, {"12:60:00", std::nullopt}, {"12:00:60", std::nullopt},
      {"12-00-00", std::nullopt}, {"12:00:0a", std::nullopt}, {"", std::nullopt},
  };
  for (auto [text, seconds] : cases) EXPECT_EQ(parseClock(text), seconds) << text;
}

TEST(MakeHost, PreparesThePcAndRefusesAWindowItDoesNotHave) {
  std::string error;
  std::optional<HostOptions> o = parse({"--headless", "--clock", "08:30:00", "--speed", "2"}, error);
  ASSERT_TRUE(o);
  Pc pc;
  std::unique_ptr<Host> host = makeHost(*o, pc);
  // The Pc keeps a plain pointer to the host, whose owner is the returned unique_ptr. The caller
  // has to hold on to that for as long as the Pc is used.
  EXPECT_EQ(pc.host, host.get());
  // 08:30:00 is 30600 s after midnight, kept in nanoseconds. A speed of 2 halves the cost of a
  // delay pass, as the next check shows.
  EXPECT_EQ(pc.startOfDay, (8 * 3600 + 1800) * kNanosPerSecond);
  EXPECT_EQ(pc.costs.delayPass, Costs{}.delayPass / 2);
  EXPECT_EQ(pc.nextSync, HeadlessHost::kSyncInterval);

  o = parse({"--headless", "--script", "/nonexistent/s.txt"}, error);
  Pc other;
  ::testing::internal::CaptureStderr();
  try {
    // The result can be dropped: the script is loaded while the host is made, so the bad path
    // already throws here, before any virtual time has passed.
    makeHost(*o, other);
    ADD_FAILURE() << "a missing script must end the run";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, kScriptInvalidStatus);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "plopp: /nonexistent/s.txt: not found\n");
#ifndef KLIV_TEST_HAVE_WINDOW
  // Without --headless a window is asked for. This part is built only where there is none, and the
  // run must then end with status 2.
  o = parse({}, error);
  ::testing::internal::CaptureStderr();
  try {
    makeHost(*o, other);
    ADD_FAILURE() << "a build without a window must refuse to open one";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 2);
  }
  ::testing::internal::GetCapturedStderr();
#endif
}

}  // namespace
}  // namespace kliv
