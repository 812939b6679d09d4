// Command-line options that every program of ours shares: which backend runs it and how.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frame/pc/host.h"

namespace kliv {

class Pc;

struct HostOptions {
  bool headless = false;
  std::string script;          // --script FILE
  double stopAfter = 600;      // --stop-after SECONDS (headless), virtual seconds
  std::string tonesFile;       // --tones FILE
  std::string clock = "12:00:00";  // --clock HH:MM:SS, time of day at start
  double speed = 1;            // --speed FACTOR: scales the cost table
  bool mute = false;           // --mute
  double volume = 0.5;         // --volume 0..1
  std::string handoff;         // --handoff FILE: go on with the script of the program that started us
  bool help = false;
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

// Prepares the Pc for a run (data root, clock, costs) and creates the chosen backend for it.
// The host lives as long as the run; pc.host points at it.
std::unique_ptr<Host> makeHost(const HostOptions& options, Pc& pc);

// Seconds since midnight of "HH:MM:SS"; nullopt if malformed.
std::optional<int> parseClock(const std::string& text);

}  // namespace kliv
