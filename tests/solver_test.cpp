// The solver: its hints, its compact snapshots, and kliv-solve on the solver's fixture levels
// (a bubble that cannot be steered, a detour only a via point shows, a narrow deadly corridor):
// the recordings it writes look like a person's and replay to the exit, the hints are followed,
// and the robustness figure repeats with its seed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <regex>
#include <thread>
#include <unordered_set>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/program/program.h"
#include "tools/play/replay_run.h"
#include "tools/solve/hints.h"
#include "tools/solve/key_set.h"
#include "tools/solve/snapshot.h"
#include "tools/solve/steering_codes.h"
#include "tools/solve/worker_pool.h"

namespace kliv::tools {
namespace {

namespace fs = std::filesystem;

// The build passes these in as macros. The tools get kFixtures as their --data directory, hints
// are read from the level texts under kFixtureSources, and the snapshot test flies on kShippedData
// inside this process.
const fs::path kBinary = KLIV_BINARY_DIR;
const fs::path kShippedData = kBinary / "data";
const fs::path kFixtures = KLIV_SOLVER_ROOT;
const fs::path kFixtureSources = KLIV_SOLVER_SOURCE;

struct ToolRun {
  // Stays -1 when the tool could not be started or was ended by a signal, so it never equals one
  // of the statuses 0, 1 and 2 the tests expect.
  int status = -1;
  std::string out;  // both streams
};

// Runs the line through the shell, which merges stderr into the pipe. Reading goes on to end of
// file before pclose, so the tool can finish writing and its exit status is there to collect.
ToolRun runTool(const std::string& commandLine) {
  ToolRun r;
  FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  // A line longer than 511 characters arrives in several pieces, which are appended in order, so
  // nothing is lost.
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) r.out += buf;
  const int raw = pclose(pipe);
  // pclose gives a packed wait status, not the exit code. It has to be unpacked, and only a normal
  // exit has a code to unpack.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// A file of its own under the temporary directory, removed again at the end of the test.
class TempFile {
 public:
  // The process id keeps test processes running side by side apart; within one process the names
  // must differ. With empty contents no file is created, only a path reserved, and the detour test
  // relies on that when it checks that nothing was written.
  explicit TempFile(const std::string& name, const std::string& contents = "")
      : path_(fs::temp_directory_path() / ("kliv-solver-" + std::to_string(::getpid()) + "-" + name)) {
    // The stream is a temporary, closed at the end of this statement, so the contents are on file
    // before any tool opens it.
    if (!contents.empty()) std::ofstream(path_, std::ios::binary) << contents;
  }
  ~TempFile() {
    // The overload with an error code does not throw, which a destructor must not do, and a file
    // that was never created is no error to it.
    std::error_code ec;
    fs::remove(path_, ec);
  }
  // A copy would remove the file in its own destructor while the other object still names it.
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

// A file that cannot be opened yields an empty vector, so callers check for emptiness before they
// look at the bytes.
std::vector<uint8_t> bytesIn(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string solveCommand(const std::string& options) {
  return (kBinary / "kliv-solve").string() + " --data " + kFixtures.string() + " " + options;
}

// Holds for one-digit levels only: 1 gives LEV_001.lvl, while 12 would give LEV_0012.lvl.
std::string fixtureSource(int level) { return (kFixtureSources / "levels" / ("LEV_00" + std::to_string(level) + ".lvl")).string(); }

// "k of 200" from kliv-solve's robustness line, or -1.
int stillReaching(const std::string& out) {
  // The pattern fixes the total at 200, so a figure out of another number of trials counts as
  // missing. The -1 keeps a missing line apart from a genuine "0 of 200".
  std::smatch m;
  if (!std::regex_search(out, m, std::regex("robustness: ([0-9]+) of 200 \\("))) return -1;
  return std::stoi(m[1]);
}

// ---------------------------------------------------------------- hints

TEST(SolverHints, ViaLinesInOrderAndEveryOtherCommentLeftAlone) {
  // Five lines, three goals: the marker counts only as the first thing on a line, after optional
  // blanks. The first two lines have it behind other text and give nothing; the last three also
  // cover a left-out radius, indentation with a carriage return, and no blank after the marker.
  const std::string source =
      "# a comment that mentions #@ via 1 2 in passing\n"
      "steering = 150   #@ via 9 9\n"
      "#@ via 100 200\n"
      "   #@ via 30.5 40 12\r\n"
      "#@via 7 8 3\n";
  const HintsRead r = parseViaHints("x.lvl", source);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.goals.size(), 3u);
  const float expected[3][3] = {{100, 200, kViaRadius}, {30.5f, 40, 12}, {7, 8, 3}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.goals[i].x, expected[i][0]) << i;
    EXPECT_EQ(r.goals[i].y, expected[i][1]) << i;
    EXPECT_EQ(r.goals[i].radius, expected[i][2]) << i;
  }
}

TEST(SolverHints, AMalformedLineIsNamedByFileAndLine) {
  struct Case {
    std::string line, says;
  };
  const Case cases[] = {
      {"#@ via 10", "'via' needs X and Y"},
      {"#@ via 10 20 5 6", "at most a radius"},
      {"#@ via ten 20", "numbers for X and Y"},
      {"#@ via 10 20 0", "above 0"},
      {"#@ via 10 20 -4", "above 0"},
      {"#@ via 10 20 5x", "above 0"},
      {"#@ pass 10 20", "unknown hint 'pass'"},
      {"#@", "an empty hint"},
  };
  for (const Case& c : cases) {
    const HintsRead r = parseViaHints("lev.lvl", "steering = 1\n#@ via 1 2\n" + c.line + "\n#@ via 3 4\n");
    EXPECT_FALSE(r.ok()) << c.line;
    EXPECT_FALSE(r.unreadable) << c.line;
    // rfind from position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(r.error.rfind("lev.lvl:3: ", 0), 0u) << c.line << ": " << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.line << ": " << r.error;
    EXPECT_TRUE(r.goals.empty()) << c.line;
  }
}

TEST(SolverHints, RouteWaypointsAreSubGoalsOfTheFlyersReachAndMissingFilesAreUnreadable) {
  // The "leg" line adds no goal, so the second goal comes from the fourth line, 200 360.
  const TempFile route("route", "# the way\n60 300   # first\nleg 1.5\n200 360\n");
  const HintsRead r = readRoute(route.path());
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.goals.size(), 2u);
  EXPECT_EQ(r.goals[0].x, 60);
  EXPECT_EQ(r.goals[1].y, 360);
  EXPECT_EQ(r.goals[1].radius, kRouteReach);
  for (const HintsRead& missing : {readRoute("/nonexistent.route"), readViaHints("/nonexistent.lvl")}) {
    EXPECT_TRUE(missing.unreadable);
    EXPECT_NE(missing.error.find("not found"), std::string::npos) << missing.error;
  }
}

TEST(SolverCodes, HoldsAreStretchesOfEqualCodes) {
  // A byte is its code plus 5: 77 stands for code 72 and 205 for 200. The seven bytes make holds
  // of 3, 1, 2 and 1 passes; the last 77 starts a hold of its own because it does not touch the
  // first three.
  const std::vector<uint8_t> bytes = {77, 77, 77, 205, 62, 62, 77};
  const std::vector<Hold> holds = holdsOf(bytes);
  ASSERT_EQ(holds.size(), 4u);
  EXPECT_EQ(holds[0].code, 72);
  EXPECT_EQ(holds[0].passes, 3);
  EXPECT_EQ(holds[1].code, kReleaseCode);
  EXPECT_EQ(holds[2].code, kGiveUpCode);
  EXPECT_EQ(holds[2].passes, 2);
  EXPECT_EQ(bytesOf(holds), bytes);
}

// ---------------------------------------------------------------- worker pool

// Batch after batch, of sizes below and above the thread count: every item once, on a thread
// the pool names; a failure in one item reaches the caller and the pool serves on.
TEST(SolverWorkers, EveryItemOnceInEveryBatchAndFailuresReachTheCaller) {
  WorkerPool pool(4);
  ASSERT_EQ(pool.threads(), 4);
  // An empty batch must return too, 1 and 3 leave threads without work, and 5 after 200 would show
  // items left over from the larger batch.
  for (std::size_t count : {0u, 1u, 3u, 4u, 17u, 200u, 5u}) {
    std::vector<std::atomic<int>> done(count);
    std::atomic<bool> threadsKnown{true};
    // The lambda works on locals of this loop, so run may return only when every item is finished.
    // Counters and flag are atomic because several threads write them.
    pool.run(count, [&](std::size_t i, int thread) {
      done[i].fetch_add(1);
      if (thread < 0 || thread >= 4) threadsKnown = false;
    });
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(done[i].load(), 1) << "batch of " << count << ", item " << i;
    EXPECT_TRUE(threadsKnown.load());
  }
  EXPECT_THROW(pool.run(50, [](std::size_t i, int) {
    if (i == 7) throw std::runtime_error("item 7");
  }), std::runtime_error);
  std::atomic<int> after{0};
  pool.run(10, [&](std::size_t, int) { after.fetch_add(1); });
  EXPECT_EQ(after.load(), 10);
}

// Batches back to back while the workers still look for work, and after pauses long enough that
// they sleep: no item is lost or done twice either way, and a pool whose workers sleep or look
// ends cleanly.
TEST(SolverWorkers, BatchesFollowOneAnotherWhetherTheWorkersLookOrSleep) {
  for (int threads : {2, 8}) {
    WorkerPool pool(threads);
    for (int batch = 0; batch < 3000; ++batch) {
      if (batch % 500 == 499) std::this_thread::sleep_for(std::chrono::milliseconds(3));
      const std::size_t count = 1 + static_cast<std::size_t>(batch % 19);
      std::vector<std::atomic<int>> done(count);
      pool.run(count, [&](std::size_t i, int) { done[i].fetch_add(1); });
      for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(done[i].load(), 1) << threads << " threads, batch " << batch << ", item " << i;
    }
  }
  { WorkerPool justMade(6); }
  {
    WorkerPool asleep(6);
    asleep.run(6, [](std::size_t, int) {});
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// ---------------------------------------------------------------- keys seen

// The flat set against the standard one, through its growth, for keys that share their low bits,
// their high bits, none, and the key that marks an empty slot.
TEST(SolverKeySet, InsertsAsAStandardSetDoes) {
  std::mt19937_64 random(7);
  const std::vector<std::pair<const char*, std::function<uint64_t(int)>>> streams = {
      {"random", [&](int) { return random(); }},
      {"few distinct", [&](int) { return random() % 700; }},
      {"low bits alike", [](int i) { return static_cast<uint64_t>(i % 5000) << 40; }},
      {"high bits alike", [](int i) { return static_cast<uint64_t>(i % 9000); }},
      {"zero among them", [](int i) { return i % 3 == 0 ? uint64_t{0} : static_cast<uint64_t>(i) * 0x10001; }},
  };
  for (const auto& [name, next] : streams) {
    KeySet set;
    std::unordered_set<uint64_t> standard;
    for (int i = 0; i < 20000; ++i) {
      const uint64_t key = next(i);
      ASSERT_EQ(set.insert(key), standard.insert(key).second) << name << ", key " << i;
    }
  }
}

// ---------------------------------------------------------------- snapshots

// A snapshot made in the middle of a flight, restored into a program that has flown elsewhere,
// flies on exactly as the original does.
TEST(SolverSnapshot, RestoredProgramFliesOnLikeTheOriginal) {
  auto original = std::make_unique<Program>();
  prepareProgram(*original, kShippedData);
  startAttempt(*original, 0);
  const auto base = std::make_unique<Program>(*original);  // the attempt as it began
  auto fly = [](Program& p, int code, int passes) {
    for (int i = 0; i < passes; ++i) {
      p.pc.files.at(2).data.push_back(recordingByte(code));
      if (stepPass(p)) return false;
    }
    return true;
  };
  ASSERT_TRUE(fly(*original, 81, 30));
  const Snapshot snapshot(*original, *base);
  auto elsewhere = std::make_unique<Program>(*original);
  ASSERT_TRUE(fly(*elsewhere, 75, 20));
  // The parts a snapshot takes from the base where they equal it, changed since.
  elsewhere->pc.setCursor(2, 3);
  elsewhere->pc.printText("ANDERSWO", false);
  elsewhere->state.levelCodes.push_back("ANDERSWO");
  snapshot.restore(*elsewhere, *base);
  EXPECT_EQ(elsewhere->pc.video.pages, original->pc.video.pages);
  EXPECT_EQ(elsewhere->pc.video.shadow, original->pc.video.shadow);
  EXPECT_EQ(elsewhere->pc.video.cells, original->pc.video.cells);
  EXPECT_EQ(elsewhere->state.levelCodes, original->state.levelCodes);
  // And the parts it keeps of its own where they differ from the base.
  original->pc.setCursor(3, 4);
  original->pc.printText("HIER", false);
  const Snapshot withText(*original, *base);
  withText.restore(*elsewhere, *base);
  EXPECT_EQ(elsewhere->pc.video.shadow, original->pc.video.shadow);
  EXPECT_NE(elsewhere->pc.video.shadow, base->pc.video.shadow);
  EXPECT_EQ(elsewhere->pc.video.pages, original->pc.video.pages);
  EXPECT_LT(snapshot.bytes(), original->pc.video.pages[0].size() / 4) << "the snapshot keeps what changed only";
  for (int code : {72, 77, 76, 200}) {
    ASSERT_EQ(fly(*original, code, 12), fly(*elsewhere, code, 12));
    EXPECT_EQ(elsewhere->state.bubbleX, original->state.bubbleX) << code;
    EXPECT_EQ(elsewhere->state.bubbleY, original->state.bubbleY) << code;
    EXPECT_EQ(elsewhere->state.vx, original->state.vx) << code;
    EXPECT_EQ(elsewhere->pc.now, original->pc.now) << code;
    EXPECT_EQ(elsewhere->pc.video.pages, original->pc.video.pages) << code;
  }
}

// A trial copy made equal to its node again after any drawing service drew on it: each service
// marks the rows it may touch, and a mark missing anywhere leaves the trial's screen different.
TEST(SolverTrialCopy, CopyingBackUndoesEveryDrawingService) {
  auto played = std::make_unique<Program>();
  prepareProgram(*played, kShippedData);
  startAttempt(*played, 0);
  auto paged = std::make_unique<Program>(*played);
  paged->pc.setMode(DisplayMode::Paged640x350);
  for (int page : {0, 1}) {
    paged->pc.setPages(page, 0);
    paged->pc.filledBox(10, 10, 600, 300, 3 + page);
  }
  Block block;
  block.width = 30, block.height = 12;
  block.pixels.assign(static_cast<std::size_t>(block.width) * block.height, 9);
  struct Case {
    const char* name;
    Program* node;
    std::function<void(Pc&)> draw;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {"a line", played.get(), [](Pc& pc) { pc.line(20, 400, 600, 30, 14); }},
      {"a box and a filled box", played.get(), [](Pc& pc) {
         pc.line(50, 60, 90, 200, 4, LineKind::Box);
         pc.line(300, 250, 340, 460, 5, LineKind::FilledBox);
       }},
      {"a line from the last point", played.get(), [](Pc& pc) {
         pc.pset(100, 100, 1);
         pc.lineTo(400, 470, 12);
       }},
      {"a point", played.get(), [](Pc& pc) { pc.pset(320, 477, 15); }},
      {"circles flat, tall and of an arc with its radius lines", played.get(), [](Pc& pc) {
         pc.circle(200, 200, 80, 10, std::nullopt, 0.3f);
         pc.circle(400, 240, 60, 11, std::nullopt, 3.0f);
         pc.circle(320, 240, 100, 12, draw::ArcRange{-0.5f, -4.0f});
       }},
      {"a circle far larger than the screen", played.get(), [](Pc& pc) { pc.circle(320, 1e6f, 1e6f - 100, 13); }},
      {"a fill", played.get(), [](Pc& pc) {
         pc.line(100, 300, 200, 420, 7, LineKind::Box);
         pc.paint(150, 360, 6, 7);
         pc.paint(5, 5, 2);
       }},
      {"blocks put and combined", played.get(), [&block](Pc& pc) {
         pc.putBlock(500, 440, block, draw::PutAction::Replace);
         pc.putBlock(10, 5, block, draw::PutAction::Xor);
       }},
      {"text that scrolls", played.get(), [](Pc& pc) {
         pc.setCursor(30, 1);
         pc.printText("ZEILE", true);
       }},
      {"a cleared screen and a filled viewport", played.get(), [](Pc& pc) {
         pc.clearScreen();
         pc.setGraphicsViewport(100, 100, 200, 200, 8);
       }},
      {"coordinates that are no number", played.get(), [nan](Pc& pc) {
         pc.line(nan, nan, 50, 50, 9);
         pc.circle(100, nan, 10, 9);
       }},
      {"both pages of the paged mode", paged.get(), [](Pc& pc) {
         pc.setPages(1, 0);
         pc.circle(320, 175, 40, 14);
         pc.setPages(0, 1);
         pc.line(0, 349, 639, 0, 15);
       }},
  };
  for (bool tracked : {true, false}) {
    for (const Case& c : cases) {
      c.node->pc.video.tracksWrittenRows = tracked;
      auto trial = std::make_unique<Program>();
      copyWhole(*trial, *c.node);
      trial->pc.line(0, 470, 639, 470, 2);  // a first flight's drawing, copied back before the case
      copyBack(*trial, *c.node);
      c.draw(trial->pc);
      ASSERT_NE(trial->pc.video.pages, c.node->pc.video.pages) << c.name << ": the case draws something";
      copyBack(*trial, *c.node);
      EXPECT_EQ(trial->pc.video.pages, c.node->pc.video.pages) << c.name << (tracked ? "" : ", rows not tracked");
      EXPECT_EQ(trial->pc.video.shadow, c.node->pc.video.shadow) << c.name;
      EXPECT_EQ(trial->pc.video.drawPage, c.node->pc.video.drawPage) << c.name;
      EXPECT_EQ(trial->pc.now, c.node->pc.now) << c.name;
    }
  }
}

// ---------------------------------------------------------------- kliv-solve

TEST(SolverRun, SolvesLikeAPersonAndTheRecordingReplaysToTheExit) {
  struct Case {
    int level;
    std::string hints;
  };
  // Only level 1 is given hints; its detour is the one the search misses within the budget of the
  // next test.
  const Case cases[] = {{0, ""}, {1, "--hints " + fixtureSource(1)}, {2, ""}};
  for (const Case& c : cases) {
    const TempFile out("solved-" + std::to_string(c.level) + ".LOG");
    const ToolRun run = runTool(solveCommand("-j 4 " + c.hints + " " + std::to_string(c.level) + " -o " + out.path()));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("level " + std::to_string(c.level) + ": solved in "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("nodes expanded"), std::string::npos) << run.out;
    const std::vector<uint8_t> bytes = bytesIn(out.path());
    ASSERT_FALSE(bytes.empty());
    // The shortest-hold rule covers the final hold too, so a recording may not end on a brief tap.
    for (const Hold& h : holdsOf(bytes)) {
      EXPECT_GE(h.passes, kShortestHold) << "level " << c.level << " code " << h.code;
      EXPECT_NE(h.code, kGiveUpCode) << "level " << c.level;
    }
    const ToolRun replay = runTool((kBinary / "kliv-replay").string() + " --data " + kFixtures.string() + " " +
                               std::to_string(c.level) + " " + out.path());
    EXPECT_EQ(replay.status, 0) << replay.out;
    EXPECT_NE(replay.out.find("completed"), std::string::npos) << replay.out;
  }
}

// The effort as the search line gives it: nodes, passes, and those flown again from checkpoints.
std::string searchEffort(const std::string& out) {
  std::smatch m;
  if (!std::regex_search(out, m, std::regex("search: ([0-9]+ nodes expanded, [0-9]+ passes simulated), .*\\(and ([0-9]+) passes "
                                            "flown again from checkpoints\\)")))
    return "";
  return m[1].str() + "; " + m[2].str() + " flown again";
}

// Nodes between checkpoints are flown again, on whichever thread takes them: the thread count
// may change neither what is found nor how much it took.
TEST(SolverRun, EveryThreadCountSearchesAlike) {
  const TempFile alone("alike-1.LOG"), shared("alike-3.LOG");
  const std::string level = "--hints " + fixtureSource(1) + " 1 -o ";
  const ToolRun one = runTool(solveCommand("-j 1 " + level + alone.path()));
  const ToolRun three = runTool(solveCommand("-j 3 " + level + shared.path()));
  ASSERT_EQ(one.status, 0) << one.out;
  ASSERT_EQ(three.status, 0) << three.out;
  const std::string effort = searchEffort(one.out);
  ASSERT_FALSE(effort.empty()) << one.out;
  EXPECT_EQ(effort.find("; 0 flown again"), std::string::npos) << "no node lay below a checkpoint: " << effort;
  EXPECT_EQ(searchEffort(three.out), effort) << three.out;
  EXPECT_EQ(bytesIn(shared.path()), bytesIn(alone.path()));
  EXPECT_EQ(stillReaching(three.out), stillReaching(one.out));
}

TEST(SolverRun, TheViaPointShowsTheDetourTheSearchAloneDoesNotFind) {
  const TempFile out("detour.LOG");
  // Both runs share this budget and output path, so the hint is the only difference between them.
  const std::string budget = "-j 4 --budget 2500 1 -o " + out.path();
  const ToolRun alone = runTool(solveCommand(budget));
  EXPECT_EQ(alone.status, 1) << alone.out;
  EXPECT_NE(alone.out.find("level 1: not solved within 2500 nodes"), std::string::npos) << alone.out;
  EXPECT_FALSE(fs::exists(out.path())) << "nothing written without a solution";
  const ToolRun hinted = runTool(solveCommand("--hints " + fixtureSource(1) + " " + budget));
  EXPECT_EQ(hinted.status, 0) << hinted.out;
}

// Without its via point the detour is not found however many nodes the budget allows: the
// memory limit ends the search, with its own message and status, not "not solved".
TEST(SolverRun, TheMemoryLimitEndsAHugeSearchWithItsOwnStatus) {
  const TempFile out("memory.LOG");
  const ToolRun run = runTool(solveCommand("-j 4 --budget 100000000 --max-memory 64M 1 -o " + out.path()));
  EXPECT_EQ(run.status, 4) << run.out;
  EXPECT_NE(run.out.find("kliv-solve: level 1: the search reached the memory limit of 64M"), std::string::npos)
      << run.out;
  EXPECT_FALSE(fs::exists(out.path()));
  for (const char* size : {"63M", "2X", "-1G", "2000T", ""}) {
    const ToolRun wrong = runTool(solveCommand(std::string("--max-memory '") + size + "' 1 -o " + out.path()));
    EXPECT_EQ(wrong.status, 2) << size << ": " << wrong.out;
    EXPECT_NE(wrong.out.find("--max-memory needs a size from 64M to 1T"), std::string::npos) << wrong.out;
  }
}

TEST(SolverRun, AMalformedHintEndsWithItsLineAndStatusTwo) {
  const TempFile source("bad.lvl", "steering = 150\n#@ via 10 20\n#@ via 30\n");
  const TempFile out("bad.LOG");
  const ToolRun run = runTool(solveCommand("--hints " + source.path() + " 1 -o " + out.path()));
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_NE(run.out.find("kliv-solve: " + source.path() + ":3: 'via' needs X and Y"), std::string::npos) << run.out;
}

// The figure comes from a fixed seed: the same twice and with any number of threads. Where
// nothing can steer it is 200 of 200; in the narrow corridor a wrong key at the wrong place bursts.
TEST(SolverRun, RobustnessRepeatsWithItsSeedAndTellsSafeFromTight) {
  // Starts at -1 so that a missing robustness line fails the lower bound below instead of passing
  // as a low figure.
  int tight = -1;
  for (int level : {0, 2}) {
    const TempFile out("robust-" + std::to_string(level) + ".LOG");
    ASSERT_EQ(runTool(solveCommand("-j 4 " + std::to_string(level) + " -o " + out.path())).status, 0);
    const std::string assess = "--seed 7 --assess " + out.path() + " " + std::to_string(level);
    const ToolRun first = runTool(solveCommand("-j 4 " + assess));
    const ToolRun again = runTool(solveCommand("-j 1 " + assess));
    ASSERT_EQ(first.status, 0) << first.out;
    // The whole output is compared, so nothing that varies with time or thread count may appear in
    // it.
    EXPECT_EQ(first.out, again.out);
    const int reach = stillReaching(first.out);
    EXPECT_NE(first.out.find("(seed 7)"), std::string::npos) << first.out;
    if (level == 0) EXPECT_EQ(reach, 200) << first.out;
    else tight = reach;
  }
  EXPECT_GE(tight, 0);
  EXPECT_LT(tight, 200);
}

TEST(SolverRun, AssessingARecordingThatFallsShort) {
  // Eight bytes feed passes 1 to 8; pass 9 finds none left, which is the pass the message names.
  const TempFile log("short.LOG", std::string(8, static_cast<char>(recordingByte(77))));
  const ToolRun run = runTool(solveCommand("--assess " + log.path() + " 2"));
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("recording ended in pass 9"), std::string::npos) << run.out;
  EXPECT_EQ(stillReaching(run.out), -1) << "no figure for a recording that does not reach the exit";
}

}  // namespace
}  // namespace kliv::tools
