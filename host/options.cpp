/*
 * Turns a program's arguments into one HostOptions and sets up the Pc from it. The parser walks
 * the arguments once: words that are not options gather in the command tail, and the first bad
 * option ends the parse with an error text and no result. Options that the settings file can hold
 * too leave their key in givenOptions, so that the file does not override them. prepareRun reads
 * the finished options, so the settings file has to be applied before it for the file's speed to
 * count.
 */
#include "host/options.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <system_error>

#include "frame/pc/files.h"
#include "frame/pc/pc.h"
#include "frame/pc/shown_text.h"
#include "frame/pc/transfer.h"

namespace kliv {
namespace {

namespace fs = std::filesystem;

// The whole text has to be one finite number: "1.5x" stops at the x, an empty text fails in
// from_chars, and "inf" and "nan", which from_chars does read, fall to isfinite. from_chars
// ignores the locale, so the decimal sign is a point everywhere.
std::optional<double> parseNumber(const std::string& text) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

// The length and both colons are checked first, so the reads at 0, 3 and 6 stay inside the text.
// "12:30:05" gives 12 * 3600 + 30 * 60 + 5 = 45005; "9:30:00" is too short and "24:00:00" is out
// of range.
std::optional<int> parseClock(const std::string& text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  auto field = [&](int at) -> int {
    const char a = text[at], b = text[at + 1];
    // -1 marks a character that is no digit, so the range test below refuses it together with
    // values that are too large.
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
  };
  const int h = field(0), m = field(3), s = field(6);
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
  return h * 3600 + m * 60 + s;
}

std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& error) {
  HostOptions o;
  // argv may hold no program name at all, and a path must not be built from a null pointer.
  const char* argv0 = argc > 0 ? argv[0] : nullptr;
  o.programName = argv0 ? fs::path(argv0).filename().string() : "kliv";
  o.exeDir = executableDir(argv0);

  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto addToTail = [&] {
      if (!o.commandTail.empty()) o.commandTail += ' ';
      o.commandTail += arg;
    };
    // A single dash does not make an option: "-x" goes to the tail, as does everything after a
    // bare "--". The arguments a -- --mute give the tail "a --mute".
    if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      addToTail();
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name value" and "--name=value" both work.
    std::string name = arg, inlineValue;
    bool hasInline = false;
    // Split at the first '=', so the value may hold more of them: "--script=a=b" names the file
    // a=b.
    if (auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
      hasInline = true;
    }
    // Taking the next argument moves i past it, so a branch may call this only once. That argument
    // is taken whatever it looks like, even with leading dashes, which is how a negative number
    // reaches the range check.
    auto value = [&]() -> std::optional<std::string> {
      if (hasInline) return inlineValue;
      if (i + 1 >= argc) {
        error = shownText("option " + name + " needs a value");
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    auto flag = [&](bool& target) {
      if (hasInline) {
        error = "option " + name + " takes no value";
        return false;
      }
      target = true;
      return true;
    };
    // lowOpen leaves the lower bound itself out: --stop-after 0 is refused, while --volume 0 is
    // accepted. The target is written only after the check.
    auto number = [&](double& target, double low, double high, bool lowOpen, const char* range) {
      std::optional<std::string> v = value();
      if (!v) return false;
      std::optional<double> n = parseNumber(*v);
      if (!n || (lowOpen ? *n <= low : *n < low) || *n > high) {
        error = "option " + name + ": '" + *v + "' is not " + range;
        return false;
      }
      target = *n;
      return true;
    };
    auto text = [&](std::string& target) {
      std::optional<std::string> v = value();
      if (!v) return false;
      // "--tones=" arrives here as an empty value. makeHost reads an empty tonesFile as "not asked
      // for", so an empty name must not get through.
      if (v->empty()) {
        error = "option " + name + " needs a non-empty value";
        return false;
      }
      target = *v;
      return true;
    };

    bool ok = true;
    if (name == "--headless") {
      ok = flag(o.headless);
    } else if (name == "--mute") {
      ok = flag(o.mute);
      o.givenOptions.push_back("mute");
    } else if (name == "--help") {
      ok = flag(o.help);
    } else if (name == "--version") {
      ok = flag(o.version);
    } else if (name == "--fullscreen") {
      ok = flag(o.fullscreen);
      o.givenOptions.push_back("fullscreen");
    } else if (name == "--window") {
      bool windowed = false;
      ok = flag(windowed);  // takes no value, like the other switches
      o.fullscreen = false;
      // Records the key fullscreen, not one of its own, so the settings file cannot turn
      // fullscreen back on. Of --window and --fullscreen the later one wins.
      o.givenOptions.push_back("fullscreen");
    } else if (name == "--config") {
      ok = text(o.config);
    } else if (name == "--scale") {
      std::string v;
      ok = text(v);
      int n = 0;
      if (ok) {
        // Reads an int, so "2.5" stops at the point and is refused for the characters left over.
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (ec != std::errc() || end != v.data() + v.size() || n < 1 || n > 16) {
          error = "option --scale: '" + v + "' is not a whole scale from 1 to 16";
          ok = false;
        }
      }
      o.scale = n;
      o.givenOptions.push_back("scale");
    } else if (name == "--scaling") {
      std::string mode;
      ok = text(mode);
      const std::optional<Scaling> s = ok ? parseScaling(mode) : std::nullopt;
      if (ok && !s) {
        error = "option --scaling: '" + mode + "' is not integer, sharp or smooth";
        ok = false;
      }
      if (s) o.scaling = *s;
      o.givenOptions.push_back("scaling");
    } else if (name == "--script") {
      ok = text(o.script);
    } else if (name == "--handoff") {
      ok = text(o.handoff);
    } else if (name == "--progress") {
      ok = text(o.progressFile);
    } else if (name == "--colour-aid") {
      ok = flag(o.colourAid);
      o.givenOptions.push_back("colour-aid");
    } else if (name == "--tones") {
      ok = text(o.tonesFile);
    } else if (name == "--stop-after") {
      ok = number(o.stopAfter, 0, 1e9, true, "a number of seconds above 0");
    } else if (name == "--speed") {
      ok = number(o.speed, kSlowestSpeed, kFastestSpeed, false, "a factor from 0.01 to 1000");
      o.givenOptions.push_back("speed");
    } else if (name == "--volume") {
      ok = number(o.volume, 0, 1, false, "a volume from 0 to 1");
      o.givenOptions.push_back("volume");
    } else if (name == "--clock") {
      std::string c;
      ok = text(c);
      // Parsed only as a check: the options keep the text, and prepareRun turns it into seconds.
      if (ok && !parseClock(c)) {
        error = "option --clock: '" + c + "' is not a time HH:MM:SS";
        ok = false;
      }
      if (ok) o.clock = c;
    } else {
      error = "unknown option " + name;
      ok = false;
    }
    // A failure drops o as a whole, so the branches above may leave a useless value or an extra
    // key in givenOptions behind.
    if (!ok) {
      // The words echoed are the user's: one readable line whatever they held.
      error = shownText(error);
      return std::nullopt;
    }
  }
  return o;
}

std::string hostOptionsHelp() {
  // The defaults and ranges in this text are written out by hand and have to change together with
  // HostOptions and the checks above.
  return "Options:\n"
         "  --headless           run without a window: no waiting, input from --script\n"
         "  --script FILE        input script (keys, waits, screenshots, expectations)\n"
         "  --stop-after SECONDS headless: end the run after this many virtual seconds\n"
         "                       (default 600)\n"
         "  --tones FILE         headless: log every tone as 'START FREQUENCY TICKS'\n"
         "  --handoff FILE       (between our programs) go on with the script of the caller\n"
         "  --clock HH:MM:SS     time of day at start (default 12:00:00)\n"
         "  --speed FACTOR       run the emulated PC this many times faster, 0.01..1000 (default 1)\n"
         "  --mute               no sound\n"
         "  --volume V           sound volume 0..1 (default 0.5)\n"
         "  --fullscreen         start in fullscreen\n"
         "  --window             start in a window (over the settings file's fullscreen)\n"
         "  --scale N            window of N whole multiples of the picture (1..16)\n"
         "  --scaling MODE       integer, sharp (default) or smooth\n"
         "  --config FILE        settings file (default: the user's kliv.cfg in a window,\n"
         "                       none headless)\n"
         "  --progress FILE      keep the progress in FILE (default: the user's data home in a\n"
         "                       window, none headless)\n"
         "  --colour-aid         mark in play what each colour does\n"
         "  --help               show this text\n";
}

std::string versionLine(const std::string& programName) {
  return (programName.empty() ? std::string("kliv") : programName) + " " + kVersion + "\n";
}

// HostOptions keeps the clock as text, and options filled in without the parser can hold anything,
// so it is checked again, before pc is changed.
void prepareRun(const HostOptions& options, Pc& pc) {
  const std::optional<int> clock = parseClock(options.clock);
  if (!clock) {
    std::cerr << options.programName << ": --clock " << options.clock << " is not a time HH:MM:SS\n";
    throw ProgramEnd(2);
  }
  pc.files.root = findDataRoot(options.exeDir);
  // Widened before the multiplication, because a day in nanoseconds does not fit in 32 bits.
  pc.startOfDay = static_cast<int64_t>(*clock) * kNanosPerSecond;
  pc.costs = Costs{}.scaled(options.speed);
}

}  // namespace kliv
