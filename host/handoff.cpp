#include "host/handoff.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include "frame/pc/read_file.h"
#include "frame/pc/write_file.h"

namespace kliv {

// One value a line, "name value", keys of the runner as "key AT DOWN SCAN CH KIND". The file lives
// only for the time one program waits for the other.
bool writeHandoff(const std::string& path, const Handoff& h, std::string& error) {
  std::ostringstream out;
  out << "script " << h.script << "\n"
      << "time-of-day " << h.timeOfDay << "\n"
      << "tones " << h.tonesFile << "\n"
      << "tone-offset " << h.toneOffset << "\n"
      << "stop-after " << h.stopAfter << "\n"
      << "elapsed " << h.elapsed << "\n"
      << "end-status " << h.endStatus << "\n"
      << "ran-with " << h.ranWith << "\n"
      << "next " << h.runner.next << "\n"
      << "resume-at " << h.runner.resumeAt << "\n"
      << "waiting " << h.runner.waiting << " " << h.runner.waitingFor << " " << h.runner.waitDeadline << "\n";
  for (const auto& k : h.runner.keys)
    out << "key " << k.at << " " << k.down << " " << int(k.key.scan) << " " << int(k.key.ch) << " "
        << int(k.key.kind) << "\n";
  error = writeWholeFile(path, out.str());
  return error.empty();
}

namespace {

// Virtual times and offsets in the file: far beyond any run (the longest is 1e9 s), and far from
// the ends of int64, so that nothing computed from them can overflow.
constexpr int64_t kLongestTime = 1'000'000'000'000'000'000;  // 1e9 s in ns
constexpr int64_t kDay = 86'400'000'000'000;

template <class T>
bool readIn(std::istringstream& v, T& out, T lo, T hi) {
  T value{};
  if (!(v >> value) || !(value >= lo && value <= hi)) return false;  // a NaN fails too
  out = value;
  return true;
}

}  // namespace

std::optional<Handoff> readHandoff(const std::string& path, std::string& error) {
  // The file is a few lines; anything else at that path is not one.
  constexpr std::uintmax_t kLargestHandoff = 1u << 20;
  const FileRead read = readRegularFile(path, kLargestHandoff);
  if (!read.ok()) {
    error = path + ": " + read.error;
    return std::nullopt;
  }
  std::istringstream in(std::string(read.bytes.begin(), read.bytes.end()));
  Handoff h;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t blank = line.find(' ');
    const std::string name = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    std::istringstream v(rest);
    bool ok = true;
    if (name == "script") {
      h.script = rest;
    } else if (name == "tones") {
      h.tonesFile = rest;
    } else if (name == "ran-with") {
      h.ranWith = rest;
    } else if (name == "time-of-day") {
      ok = readIn<int64_t>(v, h.timeOfDay, 0, kDay - 1);
    } else if (name == "tone-offset") {
      ok = readIn<int64_t>(v, h.toneOffset, 0, kLongestTime);
    } else if (name == "stop-after") {
      ok = readIn<double>(v, h.stopAfter, 0, 1e9);
    } else if (name == "elapsed") {
      ok = readIn<int64_t>(v, h.elapsed, 0, kLongestTime);
    } else if (name == "end-status") {
      ok = readIn<int>(v, h.endStatus, -1, 255);
    } else if (name == "next") {
      ok = readIn<std::size_t>(v, h.runner.next, 0, 1u << 24);
    } else if (name == "resume-at") {
      ok = readIn<int64_t>(v, h.runner.resumeAt, -kLongestTime, kLongestTime);
    } else if (name == "waiting") {
      ok = readIn<bool>(v, h.runner.waiting, false, true) &&
           readIn<std::size_t>(v, h.runner.waitingFor, 0, 1u << 24) &&
           readIn<int64_t>(v, h.runner.waitDeadline, -kLongestTime, kLongestTime);
    } else if (name == "key") {
      ScriptRunner::State::Key k;
      int scan = 0, ch = 0, kind = 0;
      ok = readIn<int64_t>(v, k.at, -kLongestTime, kLongestTime) && readIn<bool>(v, k.down, false, true) &&
           readIn(v, scan, 0, 255) && readIn(v, ch, 0, 255) && readIn(v, kind, 0, static_cast<int>(KeyKind::Modifier));
      k.key = {static_cast<uint8_t>(scan), static_cast<KeyKind>(kind), static_cast<uint8_t>(ch)};
      h.runner.keys.push_back(k);
    } else if (!name.empty()) {
      ok = false;
    }
    // A number with something after it is no number.
    if (ok && name != "script" && name != "tones" && name != "ran-with") ok = (v >> std::ws).eof();
    if (!ok) {
      error = path + ": bad line '" + line + "'";
      return std::nullopt;
    }
  }
  return h;
}

}  // namespace kliv
