#include "tools/level_play_check.h"

#include <cmath>
#include <optional>

#include "frame/pc/transfer.h"
#include "frame/program/program.h"
#include "frame/program/startup.h"
#include "play/bubble_look.h"
#include "tools/play/replay_run.h"
#include "tools/solve/steering_codes.h"
#include "tools/tool_files.h"

namespace kliv::tools {
namespace fs = std::filesystem;

namespace {

constexpr int64_t kSecond = 1'000'000'000;

// A program on the data root ready for a level, as the play tools prepare one. A root without
// a code list (a level maker's folder) gets a stand-in code for the level's page.
Program preparedOn(const fs::path& root, int level) {
  Program p;
  try {
    prepareProgram(p, root);
  } catch (const RuntimeFailure&) {
    p.state.inputMode = kKeyboard;
  }
  if (p.state.levelCodes.size() <= static_cast<std::size_t>(level)) {
    p.state.levelCodes.resize(static_cast<std::size_t>(level) + 1, "PROBE");
    p.state.lastLevel = static_cast<float>(level);
  }
  return p;
}

// The keypad direction that pushes the bubble from the start toward the exit, through the
// level's steering (a negative acceleration steers the other way).
int codeTowardExit(const GameState& g) {
  const float sign = g.steeringAcceleration < 0 ? -1.0f : 1.0f;
  const float dx = (g.exitX - g.bubbleX) * sign, dy = (g.exitY - g.bubbleY) * sign;
  const double angle = std::atan2(dy, dx);
  const double eighth = std::atan(1.0);
  auto axis = [&](double component) { return std::fabs(component) < std::sin(eighth / 2) ? 0 : (component > 0 ? 1 : -1); };
  const int h = axis(std::cos(angle)), v = axis(std::sin(angle));
  return 71 + (v + 1) * 4 + (h + 1);
}

// Flies the start holding code for the given time; the outcome if the attempt ended.
std::optional<AttemptOutcome> flyStart(const fs::path& root, int level, bool towardExit, double seconds) {
  Program p = preparedOn(root, level);
  startAttempt(p, level);
  const int code = towardExit ? codeTowardExit(p.state) : kReleaseCode;
  const int64_t until = p.pc.now + static_cast<int64_t>(seconds * static_cast<double>(kSecond));
  while (p.pc.now < until) {
    p.pc.files.at(2).data.push_back(recordingByte(code));
    if (std::optional<AttemptOutcome> end = stepPass(p)) return end;
  }
  return std::nullopt;
}

// Whether the disc of the bubble at (x, y) holds a pixel of colour 1 or 2 of the drawing.
bool overBlues(const Video& v, float x, float y, float radius) {
  const int r = static_cast<int>(std::ceil(radius));
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      const int qx = cx + dx, qy = cy + dy;
      if (dx * dx + dy * dy > r * r || qx < 0 || qy < 0 || qx >= v.width || qy >= v.height) continue;
      const int c = v.shownPixels()[static_cast<std::size_t>(qy) * v.width + qx];
      if (c == 1 || c == 2) return true;
    }
  }
  return false;
}

// The level's recording replayed: the time bar's length and what the recording uses of it (bar
// pixels), and its passes over the drawing's blues.
struct RecordedFlight {
  float limit = 0, used = 0;
  int passesOverBlues = 0;
};

std::optional<RecordedFlight> flyRecording(const fs::path& root, int level, const Program& loaded) {
  char name[32];
  std::snprintf(name, sizeof name, "LEV_%03d.LOG", level);
  const fs::path log = root / "DAT" / name;
  if (!fs::is_regular_file(log)) return std::nullopt;
  Program p = preparedOn(root, level);
  RecordedFlight flight;
  flight.limit = loaded.state.timeFlag == 1 ? loaded.state.timeLeft : 0;
  const std::string bytes = readWholeFile(log);
  startAttempt(p, level);
  p.pc.files.at(2).data.assign(bytes.begin(), bytes.end());
  for (;;) {
    const std::optional<AttemptOutcome> end = stepPass(p);
    const GameState& g = p.state;
    if (overBlues(loaded.pc.video, g.bubbleX, g.bubbleY, bubble_look::kRadius * g.sizeFactor)) ++flight.passesOverBlues;
    if (g.timeFlag == 1) flight.used = flight.limit - g.timeLeft;
    if (end) return flight;
  }
}

std::string seconds(double s) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", s);
  return text;
}

// Commas for the German decimal point.
std::string sekunden(double s) {
  std::string text = seconds(s);
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

}  // namespace

std::vector<FlightWarning> checkFlights(const fs::path& root, int level, const Program& loaded, const std::string& file) {
  std::vector<FlightWarning> warnings;
  try {
    if (flyStart(root, level, true, kSteeredStartSeconds) == AttemptOutcome::Burst)
      warnings.push_back({file + ": steering from the start toward the exit for " + seconds(kSteeredStartSeconds) +
                         " s bursts the bubble",
                         file + ": " + sekunden(kSteeredStartSeconds) +
                             " s vom Start zum Ausgang gesteuert, und die Blase platzt"});
    if (flyStart(root, level, false, kIdleStartSeconds) == AttemptOutcome::Burst)
      warnings.push_back({file + ": with no key the bubble bursts within " + seconds(kIdleStartSeconds) +
                         " s of the start",
                         file + ": Ohne Taste platzt die Blase binnen " + sekunden(kIdleStartSeconds) + " s nach dem Start"});
    const std::optional<RecordedFlight> flight = flyRecording(root, level, loaded);
    if (flight) {
      if (flight->limit > 0 && flight->used > 0 && flight->limit < kTimeMargin * flight->used)
        warnings.push_back({file + ": the time limit " + std::to_string(std::lround(flight->limit)) +
                           " is shorter than " + seconds(kTimeMargin) + " times what the recording uses (" +
                           std::to_string(std::lround(flight->used)) + ")",
                           file + ": Das Zeitlimit " + std::to_string(std::lround(flight->limit)) + " ist kürzer als das " +
                               sekunden(kTimeMargin) + "-Fache dessen, was die Aufzeichnung braucht (" +
                               std::to_string(std::lround(flight->used)) + ")"});
      if (flight->passesOverBlues > kMostPassesOverBlues)
        warnings.push_back({file + ": the recording flies " + std::to_string(flight->passesOverBlues) +
                           " passes over colours 1 and 2, where the bubble hardly shows and leaves trails",
                           file + ": Die Aufzeichnung fliegt " + std::to_string(flight->passesOverBlues) +
                               "-mal über die Farben 1 und 2, wo die Blase kaum zu sehen ist und Spuren hinterlässt"});
    }
  } catch (const RuntimeFailure& f) {
    warnings.push_back({file + ": the flights from the start stop: " + f.cause,
                        file + ": Die Probeflüge vom Start brechen ab: " + f.cause});
  }
  return warnings;
}

}  // namespace kliv::tools
