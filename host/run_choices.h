// What kliv hands on to the plopp it starts: the run-time choices of the player, so that the
// closing sequence sounds, runs and looks as kliv did. They travel in the environment, like the
// window's place: the command line carries only the token, as the two programs always had it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace kliv {

struct HostOptions;

constexpr const char* kRunChoicesVariable = "KLIV_RUN_CHOICES";

struct RunChoices {
  bool mute = false;
  double volume = 0.5;
  double speed = 1;
  std::string scaling = "sharp";
  bool fullscreen = false;
  std::string settingsFile;  // empty: none
  bool operator==(const RunChoices&) const = default;
};

// The choices as a run stands: muted is the mute as it is now (Ctrl+U may have changed it).
RunChoices runChoicesOf(const HostOptions& options, bool muted, bool fullscreen);

// "mute=1;volume=0.5;speed=2;scaling=sharp;fullscreen=0;config=PATH": the path comes last and
// runs to the end, so it may hold any character but NUL.
std::string formatRunChoices(const RunChoices& c);
std::optional<RunChoices> parseRunChoices(std::string_view text);

// Takes the choices the caller handed on, if the environment holds them, as if they had been
// given on the command line: they win over the settings file, which is the caller's file. A
// malformed value is reported on err and ignored as a whole.
void applyInheritedChoices(HostOptions& options, std::ostream& err);

}  // namespace kliv
