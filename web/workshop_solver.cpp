// The workshop's solver, run in a Web Worker (web/werkstatt_worker.js): the search of
// kliv-solve on the draft level, the most forgiving of its flights chosen as kliv-solve chooses
// it, that flight's robustness, and the bubble's way along it for the picture.
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "frame/pc/transfer.h"
#include "levels/level_loader.h"
#include "tools/play/replay_run.h"
#include "tools/solve/hints.h"
#include "tools/solve/robustness.h"
#include "tools/solve/search.h"
#include "web/worker_progress.h"
#include "web/workshop_level.h"

namespace {

using namespace kliv;
using namespace kliv::tools;
using kliv::workshop::answer;
using kliv::workshop::json;

// kliv-solve's seeds: the figure reported is measured on other perturbations than the ones the
// flight was chosen by.
constexpr uint64_t kSeed = 1;
constexpr uint64_t kChoosingSeed = 0x5eed5eed5eedULL;
// The heap may grow to 2 GiB (web/workshop.cmake); the search stops at this, leaving room for
// the choice, the robustness flights and the answer.
constexpr uint64_t kSearchMemory = uint64_t{1792} << 20;

std::size_t mostRobust(const Program& p, int level, const std::vector<Solution>& candidates, WorkerPool& pool) {
  std::size_t best = 0;
  int bestReach = -1;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const int reach = assessRecording(p, level, candidates[i].recording, kSeed ^ kChoosingSeed, pool).stillReach;
    if (reach > bestReach || (reach == bestReach && candidates[i].passes < candidates[best].passes)) {
      best = i;
      bestReach = reach;
    }
  }
  return best;
}

// The bubble's centre after every pass of the recording's flight, [x, y, x, y, ...], read from
// the replay's per-pass trace (its columns: pass, x, y, ...).
std::string wayOf(const Program& prepared, int level, const std::vector<uint8_t>& recording) {
  const char* path = "/tmp/way.csv";
  std::FILE* trace = std::fopen(path, "w");
  if (!trace) return "[]";
  auto flight = std::make_unique<Program>(prepared);
  runReplay(*flight, level, recording, trace);
  std::fclose(trace);
  std::string out = "[";
  if (std::FILE* in = std::fopen(path, "r")) {
    char line[512];
    std::fgets(line, sizeof line, in);  // the header
    int pass = 0;
    float x = 0, y = 0;
    while (std::fgets(line, sizeof line, in))
      if (std::sscanf(line, "%d,%f,%f", &pass, &x, &y) == 3)
        out += (out.size() > 1 ? "," : "") + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
    std::fclose(in);
  }
  std::remove(path);
  return out + "]";
}

std::string solve(const std::string& source, int level, int budget, uint64_t memory) {
  const HintsRead hints = parseViaHints("LEV_" + levelText(static_cast<float>(level)) + ".lvl", source);
  if (!hints.ok()) return "{\"error\":\"hints\",\"text\":" + json(hints.error) + "}";
  auto p = std::make_unique<Program>();
  prepareProgram(*p, workshop::kRoot);
  WorkerPool pool(1);
  SearchSettings settings;
  settings.budget = budget;
  settings.maxMemory = memory;
  workshop::startPhase("search");
  const auto started = std::chrono::steady_clock::now();
  const SearchResult found = searchLevel(*p, level, hints.goals, settings, pool);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::string out = "{\"expanded\":" + std::to_string(found.effort.expanded) +
                    ",\"passesSimulated\":" + std::to_string(found.effort.passesSimulated) +
                    ",\"seconds\":" + std::to_string(seconds) + ",\"styles\":" + std::to_string(found.styles) +
                    ",\"goals\":" + std::to_string(hints.goals.size()) + ",\"viaPoints\":[";
  for (std::size_t i = 0; i < hints.goals.size(); ++i)
    out += std::string(i ? ",[" : "[") + std::to_string(hints.goals[i].x) + "," + std::to_string(hints.goals[i].y) +
           "," + std::to_string(hints.goals[i].radius) + "]";
  out += "]";
  out += std::string(",\"outOfMemory\":") + (found.outOfMemory ? "true" : "false");
  if (found.candidates.empty()) {
    return out + ",\"solved\":false,\"goalsPassed\":" + std::to_string(found.goalsPassed) +
           ",\"nearest\":" + std::to_string(static_cast<int>(found.nearest)) + "}";
  }
  workshop::startPhase("choice");
  const Solution& chosen = found.candidates[mostRobust(*p, level, found.candidates, pool)];
  workshop::startPhase("robustness");
  const Robustness r = assessRecording(*p, level, chosen.recording, kSeed, pool);
  const std::string way = wayOf(*p, level, chosen.recording);
  std::string recording = "[";
  for (std::size_t i = 0; i < chosen.recording.size(); ++i) recording += (i ? "," : "") + std::to_string(chosen.recording[i]);
  return out + ",\"solved\":true,\"passes\":" + std::to_string(chosen.passes) +
         ",\"candidates\":" + std::to_string(found.candidates.size()) + ",\"stillReach\":" +
         std::to_string(r.stillReach) + ",\"copies\":" + std::to_string(kPerturbedCopies) +
         ",\"recording\":" + recording + "],\"way\":" + way + "}";
}

}  // namespace

extern "C" {

// Searches the level file bytes as level number level (with that access code), with the via hints of source and a
// budget of nodes in each style of flying, the heap held to memoryMiB (0: as far as it may grow,
// less some room). Answers a JSON text: the effort, and either the
// chosen recording with its passes, robustness and way, or how near the search came; on a
// failure {"error": "memory" | "game" | "hints", "text"}.
EMSCRIPTEN_KEEPALIVE const char* ws_solve(const char* bytes, int size, const char* source, int level, const char* code,
                                          int budget, int memoryMiB) {
  try {
    workshop::prepareRoot();
    workshop::writeCodes(level, code);
    workshop::writeFile(workshop::levelFile(level), std::string_view(bytes, static_cast<std::size_t>(size)));
    return answer(solve(source, level, budget, memoryMiB > 0 ? uint64_t(memoryMiB) << 20 : kSearchMemory));
  } catch (const std::bad_alloc&) {
    return answer("{\"error\":\"memory\",\"text\":\"\"}");
  } catch (const RuntimeFailure& f) {
    return answer("{\"error\":\"game\",\"text\":" + json(f.cause) + "}");
  } catch (const ControlTransfer&) {
    return answer("{\"error\":\"game\",\"text\":\"the game left the attempt\"}");
  } catch (const std::exception& e) {
    return answer("{\"error\":\"game\",\"text\":" + json(e.what()) + "}");
  }
}

}  // extern "C"

int main() { return 0; }
