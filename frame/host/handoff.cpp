/*
 * Saves the state of a scripted run as a small text file and reads it back, so that a second
 * program can go on with the script where the first one stands. The writer and the reader agree
 * only through the name at the start of each line: a name added to one side has to be added to the
 * other, since the reader refuses names it does not know. Both report a failure through their
 * result and a message in error.
 */
#include "frame/host/handoff.h"

#include <fstream>
#include <sstream>

namespace kliv {

// One value a line, "name value", keys of the runner as "key AT DOWN SCAN CH KIND". The file lives
// only for the time one program waits for the other.
bool writeHandoff(const std::string& path, const Handoff& h, std::string& error) {
  std::ofstream out(path, std::ios::trunc);
  out << "script " << h.script << "\n"
      << "time-of-day " << h.timeOfDay << "\n"
      << "tones " << h.tonesFile << "\n"
      << "tone-offset " << h.toneOffset << "\n"
      << "stop-after " << h.stopAfter << "\n"
      << "elapsed " << h.elapsed << "\n"
      << "end-status " << h.endStatus << "\n"
      << "next " << h.runner.next << "\n"
      << "resume-at " << h.runner.resumeAt << "\n"
      << "waiting " << h.runner.waiting << " " << h.runner.waitingFor << " " << h.runner.waitDeadline << "\n";
  // Keys keep their order, as the reader appends them line by line. The int casts matter: a
  // uint8_t would be streamed as a raw character, and character 10 would break the line.
  for (const auto& k : h.runner.keys)
    out << "key " << k.at << " " << k.down << " " << int(k.key.scan) << " " << int(k.key.ch) << " "
        << int(k.key.kind) << "\n";
  // Flushing first brings a late write error into the stream state tested next.
  out.flush();
  if (!out) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

std::optional<Handoff> readHandoff(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  Handoff h;
  std::string line;
  while (std::getline(in, line)) {
    // Only the first blank separates, so a file name with blanks comes back whole.
    const std::size_t blank = line.find(' ');
    const std::string name = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    std::istringstream v(rest);
    bool ok = true;
    if (name == "script") {
      h.script = rest;
    } else if (name == "tones") {
      h.tonesFile = rest;
    } else if (name == "time-of-day") {
      ok = static_cast<bool>(v >> h.timeOfDay);
    } else if (name == "tone-offset") {
      ok = static_cast<bool>(v >> h.toneOffset);
    } else if (name == "stop-after") {
      ok = static_cast<bool>(v >> h.stopAfter);
    } else if (name == "elapsed") {
      ok = static_cast<bool>(v >> h.elapsed);
    } else if (name == "end-status") {
      ok = static_cast<bool>(v >> h.endStatus);
    } else if (name == "next") {
      ok = static_cast<bool>(v >> h.runner.next);
    } else if (name == "resume-at") {
      ok = static_cast<bool>(v >> h.runner.resumeAt);
    } else if (name == "waiting") {
      ok = static_cast<bool>(v >> h.runner.waiting >> h.runner.waitingFor >> h.runner.waitDeadline);
    } else if (name == "key") {
      ScriptRunner::State::Key k;
      int scan = 0, ch = 0, kind = 0;
      // Read as int, because extraction into a uint8_t would take a single character ('3' from
      // "30"); the ranges are checked so that the casts below lose nothing.
      ok = static_cast<bool>(v >> k.at >> k.down >> scan >> ch >> kind) && scan >= 0 && scan < 256 && ch >= 0 &&
           ch < 256 && kind >= 0 && kind <= static_cast<int>(KeyKind::Modifier);
      k.key = {static_cast<uint8_t>(scan), static_cast<KeyKind>(kind), static_cast<uint8_t>(ch)};
      h.runner.keys.push_back(k);
    } else if (!name.empty()) {
      ok = false;
    }
    if (!ok) {
      error = path + ": bad line '" + line + "'";
      return std::nullopt;
    }
  }
  // An absent line is no error; its field keeps the value h started with.
  return h;
}

}  // namespace kliv
