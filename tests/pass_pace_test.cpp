// The pace of play in virtual time: a pass that meets or slides along a wall lasts about as long
// as a free one, and the time bar shrinks at one speed in flight, at rest and while sliding.
// Flown on the shipped levels by recordings that hold keys into walls, corners and along floors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tools/play/replay_run.h"

namespace kliv::tools {
namespace {

namespace fs = std::filesystem;

// The levels the wall recordings were flown on, kept as they were.
const fs::path kPaceLevels = KLIV_PACING_ROOT;
const fs::path kWallRecordings = fs::path(KLIV_SOURCE_DIR) / "tests" / "pacing";

struct PassRow {
  float timeLeft = 0;
  bool contact = false;
  long long endsAt = 0;
};

std::vector<PassRow> flyTrace(int level, const std::vector<uint8_t>& recording, double speed = 1) {
  auto p = std::make_unique<Program>();
  prepareProgram(*p, kPaceLevels);
  p->pc.costs = p->pc.costs.scaled(speed);
  std::FILE* f = std::tmpfile();
  runReplay(*p, level, recording, f);
  std::rewind(f);
  std::string all;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, f)) all += buf;
  std::fclose(f);
  std::istringstream lines(all);
  std::string line;
  std::getline(lines, line);  // header
  std::vector<PassRow> rows;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    rows.push_back({std::stof(fields[7]), fields[10] != "0", std::stoll(fields[12])});
  }
  return rows;
}

std::vector<uint8_t> readRecording(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Pass lengths in ms by kind: idle (time left rose by what the redraw step gives back), contact
// (a wall met after a pass without one), sliding (walls in two passes running), free.
std::map<std::string, std::vector<double>> lengthsByKind(const std::vector<PassRow>& rows) {
  std::map<std::string, std::vector<double>> out;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const float rise = rows[i].timeLeft - rows[i - 1].timeLeft;
    const double ms = static_cast<double>(rows[i].endsAt - rows[i - 1].endsAt) / 1e6;
    std::string kind = "free";
    if (rise > 0.05f || (rise > -0.05f && rise < -0.005f))
      kind = "idle";
    else if (rows[i].contact)
      kind = rows[i - 1].contact ? "sliding" : "contact";
    out[kind].push_back(ms);
  }
  return out;
}

TEST(PassPace, WallContactsKeepThePaceAndTheTimeBarOneSpeed) {
  int recordingsWithContacts = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(kWallRecordings)) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() != ".LOG") continue;  // the fixture levels live beside them
    const int level = std::stoi(name.substr(4, 3));
    auto kinds = lengthsByKind(flyTrace(level, readRecording(e.path())));
    const double free = median(kinds["free"]);
    ASSERT_GT(free, 0) << name;
    for (const char* kind : {"contact", "sliding"}) {
      if (kinds[kind].empty()) continue;
      ++recordingsWithContacts;
      EXPECT_LE(median(kinds[kind]), 1.3 * free) << name << ": median " << kind << " pass";
      EXPECT_LE(*std::max_element(kinds[kind].begin(), kinds[kind].end()), 1.5 * free) << name << ": " << kind;
    }
    // The bar loses 0.1 a drawing pass and 0.01 an idle one: per second, the same within 15 %.
    if (!kinds["idle"].empty()) {
      const double flight = 0.1 / free, rest = 0.01 / median(kinds["idle"]);
      EXPECT_NEAR(rest / flight, 1.0, 0.15) << name;
    }
  }
  EXPECT_GE(recordingsWithContacts, 5) << "the wall recordings must meet walls";
}

TEST(PassPace, SpeedScalesThePaceOfPlay) {
  const std::vector<uint8_t> recording = readRecording(kWallRecordings / "LEV_001_floor.LOG");
  auto normal = lengthsByKind(flyTrace(1, recording));
  auto twice = lengthsByKind(flyTrace(1, recording, 2));
  for (const char* kind : {"free", "idle", "sliding"}) {
    ASSERT_FALSE(normal[kind].empty()) << kind;
    EXPECT_NEAR(median(twice[kind]), median(normal[kind]) / 2, 0.05 * median(normal[kind])) << kind;
  }
}

}  // namespace
}  // namespace kliv::tools
