// kliv-solve: searches a level on the game's own engine for a recording that looks like a
// person's flight to the exit, writes it as the level's solution recording, and measures how
// much it forgives. Also measures a recording made otherwise, and still flies a waypoint route.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/pc/read_file.h"
#include "frame/pc/write_file.h"
#include "tools/play/pilot.h"
#include "tools/play/play_tool.h"
#include "tools/play/replay_run.h"
#include "tools/solve/hints.h"
#include "tools/solve/memory_limit.h"
#include "tools/solve/robustness.h"
#include "tools/solve/search.h"
#include "tools/solve/steering_codes.h"
#include "tools/tool_args.h"
#include "tools/tool_files.h"

namespace {

using namespace kliv::tools;

// The defaults quoted here for -j, --seed and --speed, and the ranges of the options, are set
// separately in runTool; change both together.
constexpr const char* kUsage =
    "Usage: kliv-solve [--data DIR] [--hints LEVEL.lvl | --route FILE] [OPTION]... LEVEL -o OUT.LOG\n"
    "       kliv-solve [--data DIR] [-j N] [--seed N] --assess FILE.LOG LEVEL\n"
    "       kliv-solve [--data DIR] [--speed PIXELS] --fly --route FILE LEVEL -o OUT.LOG\n"
    "Searches LEVEL on the game's deterministic engine for a flight to the exit in which every\n"
    "steering code is held for at least 4 passes and Space is never pressed, writes it as the\n"
    "recording OUT.LOG and prints the passes, the search effort and its robustness: of 200\n"
    "copies, each with 4 consecutive passes at a random place steered by a random code, how\n"
    "many still reach the exit.\n"
    "  --data DIR         the data root holding DAT and PICS (default: beside kliv)\n"
    "  --hints LEVEL.lvl  sub-goals from the level source's lines '#@ via X Y [R]', in order:\n"
    "                     the bubble's centre within R pixels (default 25) of (X, Y); the exit\n"
    "                     comes last by itself\n"
    "  --route FILE       sub-goals from a waypoint route (one 'x y' a line, '#' comments),\n"
    "                     each passed within 8 pixels\n"
    "  --budget N         search nodes to expand at most in each of the styles of flying\n"
    "                     (default 30000; some kilobytes each)\n"
    "  --max-memory SIZE  the memory the search may hold, as 2G, 512M or bytes (64M..1T;\n"
    "                     default three quarters of the memory free at the start)\n"
    "  -j N               threads for the search and the robustness flights (default 1)\n"
    "  --seed N           the seed of the perturbed copies (default 1)\n"
    "  --assess FILE.LOG  only fly FILE.LOG and its perturbed copies and print the figures\n"
    "  --fly              fly the route's waypoints with the pilot instead of searching\n"
    "  --speed PIXELS     the pilot's speed between waypoints with --fly (default 1.5)\n"
    "Exit status: 0 solved (with --assess: the recording reaches the exit), 1 no solution\n"
    "within the budget (the recording does not reach the exit), 2 a wrong command line or a\n"
    "malformed hint (reported as FILE:LINE: what), 3 a file that cannot be read or written,\n"
    "or a failure of the game, 4 the memory limit reached before a solution was found.\n";

// The search measures a way map of the whole screen for every sub-goal (some 50 ms and 300 KB
// each) before it starts: far more than any level needs would be minutes of nothing.
constexpr std::size_t kMostSubGoals = 200;

// Combined with the user's seed by exclusive or. As it is not zero, the result differs from the
// user's seed whatever that is.
constexpr uint64_t kChoosingSeed = 0x5eed5eed5eedULL;

// A whole number at least least, or nullopt.
std::optional<long long> wholeNumber(const std::string& word, long long least) {
  // strtoll would read an empty word as 0 and leave end on the terminator, so the test below would
  // let it pass.
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  // A number too large for the type comes back clamped to the type's limit, which the upper bounds
  // on --budget and -j then refuse.
  const long long v = std::strtoll(word.c_str(), &end, 10);
  // Both "12x" and "x" fail here: end stops at the first character that is not part of the number,
  // and stays at the start when there are no digits.
  if (*end != '\0' || v < least) return std::nullopt;
  return v;
}

std::string holdsSummary(const std::vector<uint8_t>& recording) {
  const std::vector<Hold> holds = holdsOf(recording);
  // 0 stands for no hold seen yet, so the first hold sets the value instead of being compared with
  // it. For an empty recording it stays 0.
  int shortest = 0;
  bool giveUp = false;
  for (const Hold& h : holds) {
    shortest = shortest == 0 ? h.passes : std::min(shortest, h.passes);
    giveUp = giveUp || h.code == kGiveUpCode;
  }
  std::ostringstream s;
  s << holds.size() << " holds, the shortest " << shortest << " passes" << (giveUp ? ", Space pressed" : "");
  return s.str();
}

void printRobustness(const Robustness& r, uint64_t seed) {
  char share[32];
  // The 100.0 makes the whole division a floating one: with 200 copies, 183 that reach the exit
  // give 91.5.
  std::snprintf(share, sizeof share, "%.1f", 100.0 * r.stillReach / kPerturbedCopies);
  std::cout << "  robustness: " << r.stillReach << " of " << kPerturbedCopies << " (" << share
            << " %) perturbed copies reach the exit (seed " << seed << ")\n";
}

// Reports its own error, so a caller only has to turn false into kFailed.
bool writeRecording(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string error =
      kliv::writeWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!error.empty()) std::cerr << "kliv-solve: " << error << "\n";
  return error.empty();
}

// What the command line asked for, already checked. runTool fills it, and solve, assess and
// flyRoute only read it.
struct Job {
  int level = 0;
  std::string data, out;
  // In the order they are to be passed; empty without --hints and --route. The exit is not among
  // them.
  std::vector<SubGoal> goals;
  SearchSettings search;
  int threads = 1;
  uint64_t seed = 1;
};

// The most forgiving of the candidates, judged on perturbations of another seed than the one
// reported, so that the figure printed is not the one chosen by.
std::size_t mostRobust(const kliv::Program& p, const Job& job, const std::vector<Solution>& candidates,
                       WorkerPool& pool) {
  // The caller must pass at least one candidate: for an empty list the result is still 0, which
  // would index nothing.
  std::size_t best = 0;
  // Below any possible count, so the first candidate is taken even if none of its copies reaches
  // the exit.
  int bestReach = -1;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const int reach = assessRecording(p, job.level, candidates[i].recording, job.seed ^ kChoosingSeed, pool).stillReach;
    // Equal counts go to the shorter flight, and a full tie keeps the earlier one. With 180 copies
    // in 400 passes, 180 in 350 and 185 in 900, the second replaces the first and the third
    // replaces the second.
    if (reach > bestReach || (reach == bestReach && candidates[i].passes < candidates[best].passes)) {
      best = i;
      bestReach = reach;
    }
  }
  return best;
}

// Searches, picks one candidate, writes it and only then measures the figure to report. The same
// pool of threads serves the search and both rounds of perturbed flights.
int solve(kliv::Program& p, const Job& job) {
  WorkerPool pool(job.threads);
  // Has to be taken before the search allocates its nodes, as the message gives it as the starting
  // level beside the peak.
  const uint64_t residentAtStart = residentBytes();
  // The steady clock is not moved by changes to the system time. The measured span covers the
  // search alone, without the flights that choose among the candidates.
  const auto started = std::chrono::steady_clock::now();
  const SearchResult found = searchLevel(p, job.level, job.goals, job.search, pool);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", seconds);
  // Built once because every ending below prints it, the memory one to standard error and the
  // others to standard output.
  std::ostringstream effort;
  effort << "  search: " << found.effort.expanded << " nodes expanded, " << found.effort.passesSimulated
         << " passes simulated, " << time << " s with " << job.threads << " thread" << (job.threads == 1 ? "" : "s")
         << " (and " << found.effort.passesReflown << " passes flown again from checkpoints)\n"
         << "  memory: " << residentAtStart / 1024 << " KiB resident as the search began, " << peakResidentBytes() / 1024
         << " KiB at the most\n";
  // Reaching the limit is a failure only when nothing was found; candidates found before it are
  // used as usual. This test must precede the next one, which would report the same case as an
  // exhausted budget.
  if (found.candidates.empty() && found.outOfMemory) {
    std::cerr << "kliv-solve: level " << job.level << ": the search reached the memory limit of "
              << memorySizeText(job.search.maxMemory) << " before a solution (--max-memory SIZE; " << found.goalsPassed
              << " of " << job.goals.size() << " sub-goals passed, nearest " << static_cast<int>(found.nearest)
              << " pixels of way from the exit)\n"
              << effort.str();
    return kOutOfMemory;
  }
  if (found.candidates.empty()) {
    std::cout << "level " << job.level << ": not solved within " << job.search.budget << " nodes in each of "
              << found.styles << " styles of flying (" << found.goalsPassed << " of " << job.goals.size()
              << " sub-goals passed, nearest " << static_cast<int>(found.nearest) << " pixels of way from the exit)\n"
              << effort.str();
    return kNotReached;
  }
  // A reference into found, which must therefore live until the recording is written and assessed.
  const Solution& chosen = found.candidates[mostRobust(p, job, found.candidates, pool)];
  std::cout << "level " << job.level << ": solved in " << chosen.passes << " passes (" << holdsSummary(chosen.recording)
            << "), the most forgiving of " << found.candidates.size() << " found, written to " << job.out << "\n"
            << effort.str();
  if (!writeRecording(job.out, chosen.recording)) return kFailed;
  // Uses the plain seed, so --assess on the written file with the same --seed perturbs by the seed
  // reported here.
  printRobustness(assessRecording(p, job.level, chosen.recording, job.seed, pool), job.seed);
  return kReached;
}

int assess(kliv::Program& p, const Job& job, const std::string& path, const std::vector<uint8_t>& recording) {
  WorkerPool pool(job.threads);
  const Robustness r = assessRecording(p, job.level, recording, job.seed, pool);
  std::cout << "level " << job.level << ": " << path << " " << outcomeName(r.outcome) << " in pass " << r.pass;
  // An empty recording has no holds to describe, so the bracket is left out.
  if (!recording.empty()) std::cout << " (" << holdsSummary(recording) << ")";
  std::cout << "\n";
  // How much a recording forgives is printed only if it reaches the exit unperturbed.
  if (r.outcome != kliv::AttemptOutcome::Completed) return kNotReached;
  printRobustness(r, job.seed);
  return kReached;
}

int flyRoute(kliv::Program& p, const Job& job, float speed) {
  PilotSettings settings;
  settings.cruiseSpeed = speed;
  std::vector<Waypoint> route;
  // Only the point of each sub-goal is carried over; the pilot steers by its own settings.
  for (const SubGoal& g : job.goals) route.push_back({g.x, g.y});
  const Flight f = fly(p, job.level, route, settings);
  // The outcome is empty when the flight stopped without the attempt having ended.
  const std::string how = f.outcome ? outcomeName(*f.outcome) : "still flying";
  std::cout << "level " << job.level << ": " << how << " in pass " << f.passes << " at (" << f.lastX << ", " << f.lastY
            << ") after " << f.waypointsPassed << " of " << route.size() << " waypoints\n";
  // An empty optional compares unequal to any value, so a bubble still flying counts as not
  // reached and no file is written.
  if (f.outcome != kliv::AttemptOutcome::Completed) return kNotReached;
  return writeRecording(job.out, f.recording) ? kReached : kFailed;
}

}  // namespace

// Checks every option first, then reads the recording or the sub-goals, and prepares the game
// last, so that mistakes cost no loading time.
static int runTool(int argc, char** argv) {
  const ToolUsage usage{"kliv-solve", kUsage};
  const CommandLine line = parseCommandLine(
      argc, argv,
      {{"--fly"},
       {{"--data", "a directory"}, {"-o", "a file name"}, {"--hints", "a level source"}, {"--route", "a file name"},
        {"--budget", "a number"}, {"-j", "a number"}, {"--seed", "a number"}, {"--assess", "a recording"},
        {"--speed", "a number"}, {"--max-memory", "a size"}}});
  if (line.help) return usage.help();
  if (!line.error.empty()) return usage.wrong(line.error);
  if (line.words.size() != 1) return usage.wrong(line.words.empty() ? "expected a level number" : "expected one level number");
  Job job;
  const std::optional<int> level = levelNumber(line.words[0]);
  if (!level) return usage.wrong("'" + line.words[0] + "' is no level number (0..9999)");
  job.level = *level;
  job.data = line.value("--data");
  job.out = line.value("-o");
  const bool assessing = line.values.contains("--assess"), flying = line.has("--fly");
  // Three results: the fallback when the option is absent, the number when it is valid, and
  // nullopt when it was given but is malformed or below least. The callers can therefore treat
  // nullopt as a wrong command line.
  const auto number = [&](const char* option, long long least, long long fallback) -> std::optional<long long> {
    if (!line.values.contains(option)) return fallback;
    return wholeNumber(line.value(option), least);
  };
  const std::optional<long long> budget = number("--budget", 1, job.search.budget), threads = number("-j", 1, 1),
                                 seed = number("--seed", 0, 1);
  // The upper bound also keeps the value within an int for the cast below.
  if (!budget || budget > 100'000'000) return usage.wrong("--budget needs a whole number 1..100000000");
  if (!threads || threads > 256) return usage.wrong("-j needs a whole number 1..256");
  if (!seed) return usage.wrong("--seed needs a whole number 0 or more");
  job.search.budget = static_cast<int>(*budget);
  job.threads = static_cast<int>(*threads);
  job.seed = static_cast<uint64_t>(*seed);
  // Set before the option is looked at, so --max-memory replaces it whole.
  job.search.maxMemory = defaultMemoryLimit();
  if (line.values.contains("--max-memory")) {
    const std::optional<uint64_t> size = parseMemorySize(line.value("--max-memory"));
    if (!size) return usage.wrong("--max-memory needs a size from 64M to 1T, as 2G, 512M or bytes");
    job.search.maxMemory = *size;
  }
  float speed = 1.5f;
  if (line.values.contains("--speed")) {
    const std::string& text = line.value("--speed");
    char* end = nullptr;
    speed = std::strtof(text.c_str(), &end);
    // Written as a negated range because strtof also accepts "nan", which fails every comparison
    // and would slip through a test for too small or too large.
    if (text.empty() || *end != '\0' || !(speed >= 0.1f && speed <= 20))
      return usage.wrong("--speed needs a number of pixels a pass from 0.1 to 20");
  }
  if (line.values.contains("--hints") && line.values.contains("--route"))
    return usage.wrong("--hints and --route are two sources of sub-goals: give one");
  if (assessing && (!job.out.empty() || flying || line.values.contains("--hints") || line.values.contains("--route")))
    return usage.wrong("--assess measures a recording: no -o, --hints, --route or --fly with it");
  if (!assessing && job.out.empty()) return usage.wrong("expected -o OUT.LOG");
  if (flying && !line.values.contains("--route")) return usage.wrong("--fly needs --route FILE");

  std::vector<uint8_t> recording;
  if (assessing) {
    const kliv::FileRead read = kliv::readRegularFile(line.value("--assess"), kLargestToolInput);
    if (!read.ok()) {
      std::cerr << "kliv-solve: " << line.value("--assess") << ": " << read.error << "\n";
      return kFailed;
    }
    recording = read.bytes;
  }
  if (line.values.contains("--hints") || line.values.contains("--route")) {
    // At most one of the two options is present, as both together were refused above.
    const HintsRead hints =
        line.values.contains("--hints") ? readViaHints(line.value("--hints")) : readRoute(line.value("--route"));
    if (!hints.ok()) {
      std::cerr << "kliv-solve: " << hints.error << "\n";
      // A file that cannot be opened gives status 3, a malformed line in it status 2, as the usage
      // promises.
      return hints.unreadable ? kFailed : kWrongLine;
    }
    job.goals = hints.goals;
    // The limit is for the search, which builds a way map for each sub-goal; a route flown by the
    // pilot may be longer.
    if (!flying && job.goals.size() > kMostSubGoals)
      return usage.wrong(std::to_string(job.goals.size()) + " sub-goals; a search takes at most " +
                         std::to_string(kMostSubGoals));
  }
  // The lambda borrows job, recording and speed from this frame and is run before the return. The
  // order of the two tests is free, since --assess with --fly was refused above.
  return runOnPreparedProgram("kliv-solve", job.data, [&](kliv::Program& p) {
    if (assessing) return assess(p, job, line.value("--assess"), recording);
    if (flying) return flyRoute(p, job, speed);
    return solve(p, job);
  });
}

int main(int argc, char** argv) { return kliv::tools::guardedMain("kliv-solve", runTool, argc, argv); }
