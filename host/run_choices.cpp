/*
 * Carries a player's choices from one process to the next as a single line of text. The caller
 * builds a RunChoices with runChoicesOf and writes it with formatRunChoices; the started program
 * calls applyInheritedChoices, which parses the environment variable and copies the values into
 * its options. Parsing is all or nothing: options change only after the whole text has been
 * accepted. A key added to the format needs its place in the writer, the parser and the seen
 * array.
 */
#include "host/run_choices.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "host/options.h"
#include "host/settings.h"

namespace kliv {
namespace {

// The whole text must be one number within low and high, both included. from_chars also reads
// "nan", which would slip through both range comparisons, hence the isfinite test.
std::optional<double> numberIn(std::string_view s, double low, double high) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v) || v < low || v > high) return std::nullopt;
  return v;
}

std::optional<bool> flagIn(std::string_view s) {
  if (s == "1") return true;
  if (s == "0") return false;
  return std::nullopt;
}

}  // namespace

RunChoices runChoicesOf(const HostOptions& options, bool muted, bool fullscreen) {
  RunChoices c;
  c.mute = muted;
  c.volume = options.volume;
  c.speed = options.speed;
  c.scaling = scalingName(options.scaling);
  c.fullscreen = fullscreen;
  c.settingsFile = options.settingsFile.string();
  return c;
}

std::string formatRunChoices(const RunChoices& c) {
  std::ostringstream out;
  // 17 significant digits bring any double back unchanged; with fewer, the parsed choices could
  // differ from the ones sent.
  out.precision(17);
  out << "mute=" << c.mute << ";volume=" << c.volume << ";speed=" << c.speed << ";scaling=" << c.scaling
      << ";fullscreen=" << c.fullscreen << ";config=" << c.settingsFile;
  return out.str();
}

std::optional<RunChoices> parseRunChoices(std::string_view text) {
  RunChoices c;
  // One slot for each key, in the order formatRunChoices writes them. Other orders parse too, as
  // long as config is last; a repeated key overwrites the earlier value.
  bool seen[6] = {};
  while (!text.empty()) {
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = text.substr(0, eq);
    text.remove_prefix(eq + 1);
    // Handled before the search for ';', so that a path such as /a;b=c arrives uncut.
    if (key == "config") {  // the last one: the rest is the path
      c.settingsFile = std::string(text);
      seen[5] = true;
      break;
    }
    const std::size_t end = text.find(';');
    const std::string_view value = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (key == "mute") {
      const auto f = flagIn(value);
      if (!f) return std::nullopt;
      c.mute = *f;
      seen[0] = true;
    } else if (key == "volume") {
      const auto v = numberIn(value, 0, 1);
      if (!v) return std::nullopt;
      c.volume = *v;
      seen[1] = true;
    } else if (key == "speed") {
      // The lower bound keeps out a speed of zero.
      const auto v = numberIn(value, 1e-9, 1000);
      if (!v) return std::nullopt;
      c.speed = *v;
      seen[2] = true;
    } else if (key == "scaling") {
      // Only the name is kept, but it has been checked here, so applyInheritedChoices may
      // dereference parseScaling's result without a test.
      if (!parseScaling(value)) return std::nullopt;
      c.scaling = std::string(value);
      seen[3] = true;
    } else if (key == "fullscreen") {
      const auto f = flagIn(value);
      if (!f) return std::nullopt;
      c.fullscreen = *f;
      seen[4] = true;
    } else {
      return std::nullopt;
    }
  }
  // Every key must have appeared, so an empty text is refused; "config=" with nothing after it
  // counts as present.
  for (bool s : seen)
    if (!s) return std::nullopt;
  return c;
}

void applyInheritedChoices(HostOptions& options, std::ostream& err) {
  const char* text = std::getenv(kRunChoicesVariable);
  // An unset variable is normal and silent. One set to an empty string goes on to the parser and
  // is reported as malformed.
  if (!text) return;
  const std::optional<RunChoices> c = parseRunChoices(text);
  if (!c) {
    err << options.programName << ": " << kRunChoicesVariable << " is malformed and ignored\n";
    return;
  }
  options.mute = c->mute;
  options.volume = c->volume;
  options.speed = c->speed;
  options.scaling = *parseScaling(c->scaling);
  options.fullscreen = c->fullscreen;
  for (const char* key : {"mute", "volume", "speed", "scaling", "fullscreen"}) options.givenOptions.push_back(key);
  // The caller's settings file; without one, the program's own rule (a window's run uses the
  // user's file, as its caller in a window did, a headless one none).
  if (!c->settingsFile.empty()) options.config = c->settingsFile;
}

}  // namespace kliv
