// Command-line options that every program of ours shares: which backend runs it and how.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/pc/host.h"
#include "host/settings.h"

namespace kliv {

class Pc;

// The version both programs and the AppStream entry name.
constexpr const char* kVersion = "1.0";

// The settings (window, sound, speed, steering) come first from the command line, then from the
// settings file for what the command line left open (applySettingsFile).
struct HostOptions : Settings {
  bool headless = false;
  std::string script;          // --script FILE
  double stopAfter = 600;      // --stop-after SECONDS (headless), virtual seconds
  std::string tonesFile;       // --tones FILE
  std::string clock = "12:00:00";  // --clock HH:MM:SS, time of day at start
  std::string config;          // --config FILE: the settings file, also headless
  std::string handoff;         // --handoff FILE: go on with the script of the program that started us
  std::string progressFile;    // --progress FILE: where progress is kept, also headless
  bool help = false;
  bool version = false;
  // Set by the programs whose settings file it is (kliv, plopp): a window run then uses the
  // user's settings file without --config. Headless runs and the tools never do.
  bool userSettings = false;
  // The settings keys the command line gave (--speed gives "speed"): the file leaves them alone.
  std::vector<std::string> givenOptions;
  std::filesystem::path settingsFile;  // the settings file in use, empty for none
  std::filesystem::path exeDir;  // directory of the running executable
  std::string programName;       // "kliv", "plopp", ...
  // The arguments that are not options, joined by single blanks: the program's command-line
  // tail (plopp reads the token kliv passes it).
  std::string commandTail;
};

// Parses argv; on a bad option returns nullopt and sets error.
std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& error);
// The --help text of the options above, for the program's own usage line.
std::string hostOptionsHelp();
// The one line --version prints: "kliv 1.0".
std::string versionLine(const std::string& programName);

// Prepares the Pc for a run (data root, clock, costs) and creates the chosen backend for it.
// The host lives as long as the run; pc.host points at it.
std::unique_ptr<Host> makeHost(const HostOptions& options, Pc& pc);

// Seconds since midnight of "HH:MM:SS"; nullopt if malformed.
std::optional<int> parseClock(const std::string& text);

// What every backend sets up alike before a run: the data root, the time of day, the costs of
// the chosen speed. A malformed --clock is reported and ends the run with status 2.
void prepareRun(const HostOptions& options, Pc& pc);

}  // namespace kliv
