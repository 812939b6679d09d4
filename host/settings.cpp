/*
 * Reads the player's settings from a text file of "key = value" lines and writes changes back into
 * it. The table kKeys ties each setting's name to its comment, reader and writer, and reading,
 * changing and the default text all go through it. At the start applySettingsFile() finds the
 * file, creates it with the defaults if there is none, and lets readSettings() take over the lines
 * it can. Later rememberSettings() and rememberWindowSize() read the file anew and replace single
 * lines through withSetting(), so the player's comments and other lines stay.
 */
#include "host/settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "frame/pc/costs.h"
#include "frame/pc/read_file.h"
#include "host/keys.h"
#include "frame/pc/shown_text.h"
#include "frame/pc/write_file.h"
#include "host/options.h"

namespace kliv {
namespace {

namespace fs = std::filesystem;

// Far more than the file ever holds; a larger file is not ours.
constexpr std::uintmax_t kLargestSettingsFile = 64 * 1024;
constexpr int kLargestScale = 16;
// Used both for reading the window line and for saving it, so a size that gets written can be read
// back.
constexpr int kLargestSide = 16384;

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<double> number(std::string_view text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // All of the text must be a number, so "0.5x" and an empty value are refused, and so are inf and
  // nan, which from_chars would accept.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> whole(std::string_view text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Several spellings are read, in lower case only; yesNoName() writes just yes and no.
std::optional<bool> yesNo(std::string_view text) {
  if (text == "yes" || text == "on" || text == "true" || text == "1") return true;
  if (text == "no" || text == "off" || text == "false" || text == "0") return false;
  return std::nullopt;
}

std::string formatNumber(double v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

// "'VALUE' is not WHAT", built by appending: GCC 12 warns falsely about the temporaries of a+b+c.
std::string refuse(std::string_view value, const char* what) {
  std::string m = "'";
  m += value;
  m += "' is not ";
  m += what;
  return m;
}

const char* yesNoName(bool on) { return on ? "yes" : "no"; }

// One key of the file: its comment, how its value is read (an empty answer means it was
// taken) and how it is written.
struct Key {
  // Matched exactly against the file and also against the names of options given on the command
  // line, so the spelling has to agree in all three places.
  const char* name;
  // May hold several lines, which defaultSettingsText() writes with # before each; null for a key
  // that shares the comment of the one before it.
  const char* comment;
  // Must leave the setting alone when it refuses a value. The answer is the reason, to which
  // readSettings() adds the key's name.
  std::string (*read)(std::string_view value, Settings& s);
  // What this gives must be accepted by read: withSetting() looks for a line that reads well, and
  // would append another one at the next change if its own line did not.
  std::string (*write)(const Settings& s);
};

std::string readFlag(std::string_view v, bool& target) {
  const std::optional<bool> on = yesNo(v);
  if (!on) return refuse(v, "yes or no");
  target = *on;
  return {};
}

// The index is a template argument because the table holds plain function pointers, which cannot
// carry a captured value.
template <std::size_t I>
std::string readBinding(std::string_view v, Settings& s) {
  // The name is checked but stored as text, so it is written back just as the player spelled it.
  if (!v.empty() && !keyByName(v)) return refuse(v, "a key's name (as scripts name keys) or empty");
  s.keyBindings[I] = std::string(v);
  return {};
}

template <std::size_t I>
std::string writeBinding(const Settings& s) {
  return s.keyBindings[I];
}

template <std::size_t I>
constexpr Key bindingKey() {
  return {kBindable[I].setting,
          I == 0 ? "Your own keys for play besides the keypad and the letter block, by the names input\n"
                   "scripts give keys (A, F5, Space, KP0, Up, ...); empty: none. In order: up-left, up,\n"
                   "up-right, left, brake, right, down-left, down, down-right, burst, and leaving the\n"
                   "level (that key is Esc everywhere). The options screen (F1) sets them."
                 : nullptr,
          &readBinding<I>, &writeBinding<I>};
}

// The order here is the order of the default file. Renaming a key makes the line in a player's
// existing file an unknown setting, reported and skipped.
const Key kKeys[] = {
    {"scale",
     "The window's size in whole multiples of the 640 x 480 picture with its border, 1 to 16.\n"
     "0: the size the window had when the game last ended, or at first about four fifths of the\n"
     "desktop's height (in the integer scaling the largest whole multiple that fits).",
     [](std::string_view v, Settings& s) -> std::string {
       const std::optional<int> n = whole(v);
       // The texts spell out the 16 of kLargestScale, so a change of the constant has to be
       // carried into this message and the comment above.
       if (!n || *n < 0 || *n > kLargestScale) return refuse(v, "a scale from 0 to 16");
       s.scale = *n;
       return {};
     },
     [](const Settings& s) { return std::to_string(s.scale); }},
    {"window",
     "The window's size when the game last ended, WIDTHxHEIGHT; the game writes it. Empty: none.",
     [](std::string_view v, Settings& s) -> std::string {
       // An empty value is valid and means no remembered size; the writer gives it back whenever
       // the width is 0.
       if (v.empty()) {
         s.windowWidth = s.windowHeight = 0;
         return {};
       }
       const std::size_t x = v.find('x');
       // For "800x600" the x is at 3, which leaves 800 and 600. "800x600x2" fails because the
       // second part, "600x2", is not a whole number, and without an x both halves stay empty and
       // are refused below.
       const std::optional<int> w = x == std::string_view::npos ? std::nullopt : whole(v.substr(0, x));
       const std::optional<int> h = x == std::string_view::npos ? std::nullopt : whole(v.substr(x + 1));
       if (!w || !h || *w < 1 || *h < 1 || *w > kLargestSide || *h > kLargestSide)
         return refuse(v, "a size WIDTHxHEIGHT");
       s.windowWidth = *w;
       s.windowHeight = *h;
       return {};
     },
     [](const Settings& s) {
       return s.windowWidth > 0 ? std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight)
                                : std::string();
     }},
    {"fullscreen", "Start in fullscreen: yes or no (Alt+Enter and F11 switch while playing).",
     [](std::string_view v, Settings& s) { return readFlag(v, s.fullscreen); },
     [](const Settings& s) -> std::string { return yesNoName(s.fullscreen); }},
    {"scaling",
     "How the picture is scaled: integer (whole multiples of its lines, black bars around), sharp\n"
     "(whole multiples, then smoothly to the window: even strokes without blur) or smooth.",
     [](std::string_view v, Settings& s) -> std::string {
       const std::optional<Scaling> m = parseScaling(v);
       if (!m) return refuse(v, "integer, sharp or smooth");
       s.scaling = *m;
       return {};
     },
     [](const Settings& s) -> std::string { return scalingName(s.scaling); }},
    {"volume", "Sound volume from 0 to 1.",
     [](std::string_view v, Settings& s) -> std::string {
       const std::optional<double> n = number(v);
       if (!n || *n < 0 || *n > 1) return refuse(v, "a volume from 0 to 1");
       s.volume = *n;
       return {};
     },
     [](const Settings& s) { return formatNumber(s.volume); }},
    {"mute", "No sound: yes or no (Ctrl+U switches while playing).",
     [](std::string_view v, Settings& s) { return readFlag(v, s.mute); },
     [](const Settings& s) -> std::string { return yesNoName(s.mute); }},
    {"speed", "How many times faster than the PC the game was made for it runs, 0.01 to 1000.",
     [](std::string_view v, Settings& s) -> std::string {
       const std::optional<double> n = number(v);
       // The limits come from the constants while the message and the comment give them as
       // numbers: whoever changes one must change the other.
       if (!n || *n < kSlowestSpeed || *n > kFastestSpeed) return refuse(v, "a factor from 0.01 to 1000");
       s.speed = *n;
       return {};
     },
     [](const Settings& s) { return formatNumber(s.speed); }},
    {"letter-steering",
     "Steer with the letter block Q W E / A S D / Z X C (Y X C on a German keyboard) as well as\n"
     "with the keypad: yes or no.",
     [](std::string_view v, Settings& s) { return readFlag(v, s.letterSteering); },
     [](const Settings& s) -> std::string { return yesNoName(s.letterSteering); }},
    {"pause-on-focus-loss", "Pause while the window is in the background or minimised: yes or no.",
     [](std::string_view v, Settings& s) { return readFlag(v, s.pauseOnFocusLoss); },
     [](const Settings& s) -> std::string { return yesNoName(s.pauseOnFocusLoss); }},
    {"keep-progress",
     "Keep the level the last completed level led to, and its code, for the next start: yes or no.",
     [](std::string_view v, Settings& s) { return readFlag(v, s.keepProgress); },
     [](const Settings& s) -> std::string { return yesNoName(s.keepProgress); }},
    {"colour-aid",
     "Mark in play what each colour does (deadly hatched, walls, fragile walls and the exit\n"
     "outlined, the bubble ringed): yes or no.",
     [](std::string_view v, Settings& s) { return readFlag(v, s.colourAid); },
     [](const Settings& s) -> std::string { return yesNoName(s.colourAid); }},
    bindingKey<0>(), bindingKey<1>(), bindingKey<2>(), bindingKey<3>(), bindingKey<4>(), bindingKey<5>(),
    bindingKey<6>(), bindingKey<7>(), bindingKey<8>(), bindingKey<9>(), bindingKey<10>(),
};

// A null answer means an unknown name. The comparison is exact, so Scale is not scale.
const Key* findKey(std::string_view name) {
  for (const Key& k : kKeys)
    if (name == k.name) return &k;
  return nullptr;
}

// Both are views into the text being read, so a Line must not outlive that text.
struct Line {
  std::string_view key, value;
};

// The key and value of a setting line; nullopt for a comment or a blank line.
std::optional<Line> splitLine(std::string_view line, std::string& error) {
  const std::string_view t = trim(line);
  // Only a # at the start of a line begins a comment. In "volume = 1 # loud" the value is "1 #
  // loud", which the reader then refuses.
  if (t.empty() || t.front() == '#') return std::nullopt;
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) {
    // Callers tell this nullopt from that of a comment by error being set.
    error = refuse(t, "'key = value'");
    return std::nullopt;
  }
  // Cut at the first =, so a later one belongs to the value: "a = b = c" gives a and "b = c".
  return Line{trim(t.substr(0, eq)), trim(t.substr(eq + 1))};
}

// Calls f with the line number, from 1, and the line without its newline. A newline at the end
// starts no further line: "a\nb\n" gives two calls, and an empty text gives none.
template <typename F>
void forEachLine(std::string_view text, F&& f) {
  int number = 0;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    f(++number, line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
}

// Through the one file writer, so that two games closing together leave one game's whole file
// and a linked settings file stays a link. The folders below the home folder are made when
// missing, never the home folder itself.
bool writeFile(const fs::path& file, const std::string& text, const std::string& prefix, std::ostream& err) {
  std::error_code ec;
  const char* home = std::getenv("HOME");
  // Without this test, create_directories() below would make the missing home folder as one of the
  // file's parents.
  if (home && *home == '/' && !fs::is_directory(home, ec) && file.string().rfind(home, 0) == 0) {
    err << prefix << file.string() << ": cannot be written: the home folder " << home << " does not exist\n";
    return false;
  }
  // The outcome in ec is not looked at: if a folder could not be made, the write after it fails
  // and supplies the message.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  const std::string error = writeWholeFile(file, text);
  if (!error.empty()) err << prefix << error << "\n";
  return error.empty();
}

std::string prefixOf(const std::string& programName) {
  return (programName.empty() ? std::string("kliv") : programName) + ": ";
}

}  // namespace

std::optional<Scaling> parseScaling(std::string_view name) {
  if (name == "integer") return Scaling::Integer;
  if (name == "sharp") return Scaling::Sharp;
  if (name == "smooth") return Scaling::Smooth;
  return std::nullopt;
}

const char* scalingName(Scaling s) {
  switch (s) {
    case Scaling::Integer: return "integer";
    case Scaling::Sharp: return "sharp";
    case Scaling::Smooth: return "smooth";
  }
  // Reached only by a value that is none of the enumerators.
  return "sharp";
}

std::optional<fs::path> userSettingsFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid by the base directory rules and is ignored.
  if (config && *config == '/') return fs::path(config) / "kliv" / "kliv.cfg";
  const char* home = std::getenv("HOME");
  // The base directory rules name ~/.config as the place when XDG_CONFIG_HOME is unset.
  if (home && *home) return fs::path(home) / ".config" / "kliv" / "kliv.cfg";
  return std::nullopt;
}

std::string defaultSettingsText() {
  // The values come from a freshly made Settings through each key's writer, so the text follows
  // the defaults in the struct and needs no change of its own when one of them changes.
  const Settings defaults;
  std::string text =
      "# kliv's settings, read by kliv and plopp when they open their window. Options on the command\n"
      "# line win over these lines. A line that cannot be read is reported and skipped.\n";
  for (const Key& k : kKeys) {
    // The key bindings share one comment, before the first of them.
    if (!k.comment) {
      text += std::string(k.name) + " = " + k.write(defaults) + "\n";
      continue;
    }
    text += "\n";
    std::string_view comment = k.comment;
    forEachLine(comment, [&](int, std::string_view line) { text += "# " + std::string(line) + "\n"; });
    text += std::string(k.name) + " = " + k.write(defaults) + "\n";
  }
  return text;
}

void readSettings(std::string_view text, const std::string& fileName, Settings& s,
                  const std::vector<std::string>& keep, std::ostream& err) {
  forEachLine(text, [&](int number, std::string_view line) {
    std::string error;
    const std::optional<Line> l = splitLine(line, error);
    if (l) {
      if (const Key* key = findKey(l->key)) {
        // A setting given on the command line is passed over before its value is read, so a bad
        // value in such a line is not reported either.
        if (std::find(keep.begin(), keep.end(), key->name) != keep.end()) return;
        // Read into a copy, so that a bad value leaves the setting as it was.
        Settings read = s;
        error = key->read(l->value, read);
        // Good lines apply in file order, so when a key stands twice, the last line with a
        // readable value counts.
        if (error.empty()) s = read;
        else error = std::string(key->name) + ": " + error;
      } else {
        error = "unknown setting '" + std::string(l->key) + "'";
      }
    }
    if (!error.empty()) err << fileName << ":" << number << ": " << shownText(error) << " (skipped)\n";
  });
}

// Returns the text with one setting changed and all other lines kept. The first pass finds the
// line to replace and the second builds the new text.
std::string withSetting(std::string_view text, std::string_view key, std::string_view value) {
  int target = 0;
  forEachLine(text, [&](int number, std::string_view line) {
    std::string error;
    const std::optional<Line> l = splitLine(line, error);
    Settings scratch;
    const Key* k = l ? findKey(l->key) : nullptr;
    if (k && l->key == key && k->read(l->value, scratch).empty()) target = number;
  });
  std::string out;
  forEachLine(text, [&](int number, std::string_view line) {
    if (number == target) out += std::string(key) + " = " + std::string(value);
    else out += line;
    out += '\n';
  });
  // Keep the text's own ending: a last line without its newline stays without one.
  if (!text.empty() && text.back() != '\n') out.pop_back();
  // No usable line was found, as line numbers start at 1, so the setting goes to the end, after a
  // newline if the last line lacked one.
  if (target == 0) {
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += std::string(key) + " = " + std::string(value) + "\n";
  }
  return out;
}

void applySettingsFile(HostOptions& options, std::ostream& err) {
  const std::string prefix = prefixOf(options.programName);
  std::optional<fs::path> file;
  // A file named in the options is read in a headless run too; the user's own file is left out
  // there, so such a run does not depend on whose machine it is on.
  if (!options.config.empty()) file = fs::path(options.config);
  else if (options.userSettings && !options.headless) file = userSettingsFile();
  if (!file) return;
  // Set before the file is looked at, so it is known even when the file cannot be read or written.
  options.settingsFile = *file;

  std::error_code ec;
  if (!fs::exists(*file, ec)) {
    // A file that cannot be written does not stop the program: the defaults are in force either
    // way, and the message says so.
    if (!writeFile(*file, defaultSettingsText(), prefix, err)) err << prefix << "going on with the default settings\n";
    return;  // the defaults it holds are ours already
  }
  const FileRead read = readRegularFile(*file, kLargestSettingsFile);
  if (!read.ok()) {
    err << prefix << file->string() << ": " << read.error << "\n";
    return;
  }
  // The reports are collected first so that each line can be given the program's name in front,
  // which readSettings() knows nothing of.
  std::ostringstream reports;
  readSettings(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()),
               file->string(), options, options.givenOptions, reports);
  forEachLine(reports.str(), [&](int, std::string_view line) {
    if (!line.empty()) err << prefix << line << "\n";
  });
}

namespace {

// The settings file's text as it stands, or the defaults where there is none yet; nothing (with
// a line on err) when it cannot be read, so that a change never overwrites what it did not see.
std::optional<std::string> currentSettingsText(const fs::path& file, const std::string& prefix, std::ostream& err) {
  std::error_code ec;
  // Starting from the default text means that the first change saved also writes the comments and
  // all other settings.
  if (!fs::exists(file, ec)) return defaultSettingsText();
  const FileRead read = readRegularFile(file, kLargestSettingsFile);
  if (!read.ok()) {
    err << prefix << file.string() << ": " << read.error << "\n";
    return std::nullopt;
  }
  return std::string(read.bytes.begin(), read.bytes.end());
}

}  // namespace

// Saves the named settings out of s and leaves the rest of the file alone, including what the
// player changed there by hand since the start. False means the file could not be read or written,
// with a line on err.
bool rememberSettings(const fs::path& file, const Settings& s, const std::vector<std::string>& keys,
                      const std::string& programName, std::ostream& err) {
  const std::string prefix = prefixOf(programName);
  const std::optional<std::string> read = currentSettingsText(file, prefix, err);
  if (!read) return false;
  const std::string& text = *read;
  std::string updated = text;
  for (const std::string& name : keys)
    if (const Key* k = findKey(name)) updated = withSetting(updated, k->name, k->write(s));
  // An unchanged text counts as success without touching the file. That also holds where there is
  // no file yet and the values equal the defaults: none is created.
  return updated == text || writeFile(file, updated, prefix, err);
}

bool rememberWindowSize(const fs::path& file, int width, int height, const std::string& programName,
                        std::ostream& err) {
  const std::string prefix = prefixOf(programName);
  // The same range as the reader of the window line takes, so a size from here is not reported as
  // bad at the next start. Such a size is turned down without a message.
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return false;
  const std::optional<std::string> read = currentSettingsText(file, prefix, err);
  if (!read) return false;
  const std::string& text = *read;
  const std::string updated = withSetting(text, "window", std::to_string(width) + "x" + std::to_string(height));
  return updated == text || writeFile(file, updated, prefix, err);
}

}  // namespace kliv
