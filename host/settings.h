// The player's settings: one plain text file of "key = value" lines in the user's configuration
// directory, which the platform writes with its defaults on the window game's first start and
// in which it remembers the window's size. The game itself never sees the file.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/key_bindings.h"

namespace kliv {

struct HostOptions;

// How the window scales the PC's picture.
enum class Scaling {
  Integer,  // whole multiples of the lines only, letterboxed
  Sharp,    // a whole multiple with repeated pixels, then to the window with linear filtering
  Smooth,   // straight to the window with linear filtering
};
std::optional<Scaling> parseScaling(std::string_view name);
const char* scalingName(Scaling s);

// Everything the file holds. A command-line option with the same meaning wins over the file.
struct Settings {
  int scale = 0;  // whole multiples of the 640 x 480 picture with its border; 0: automatic
  int windowWidth = 0, windowHeight = 0;  // the size the window had when it last closed; 0: none
  bool fullscreen = false;
  Scaling scaling = Scaling::Sharp;
  double volume = 0.5;  // 0..1
  bool mute = false;
  double speed = 1;  // the emulated PC's speed factor
  bool letterSteering = true;
  bool pauseOnFocusLoss = true;
  bool keepProgress = true;  // the level a completion led to, kept for the next run
  bool colourAid = false;    // the host marks what each colour does in play
  KeyBindings keyBindings;   // the player's own keys for play, by key name ("" for none)
};

// $XDG_CONFIG_HOME/kliv/kliv.cfg, else $HOME/.config/kliv/kliv.cfg; nullopt with neither set.
std::optional<std::filesystem::path> userSettingsFile();

// The file as the platform writes it first: every key with its default and a comment.
std::string defaultSettingsText();

// Reads the text of a settings file into s, except the keys named in keep (the command line
// gave them). A line that is not a comment, not blank and not a known key with a valid value is
// reported on err as "FILE:LINE: reason" and skipped.
void readSettings(std::string_view text, const std::string& fileName, Settings& s,
                  const std::vector<std::string>& keep, std::ostream& err);

// The text with the key set to the value: its last valid line changed in place (comments and the
// player's other lines stay as they are), or a line added at the end.
std::string withSetting(std::string_view text, std::string_view key, std::string_view value);

// Decides which settings file the run uses (--config, or the user's file when the program asked
// for it and runs in a window), writes its defaults if it does not exist yet, reads it below the
// command line's options and records it in options.settingsFile. A file that cannot be read or
// written is reported on err; the run goes on with what it has.
void applySettingsFile(HostOptions& options, std::ostream& err);

// Writes the values of the named keys (as the file writes them) into the settings file, each line
// changed in place, comments and other lines kept; the file with its defaults first if there is
// none. False after a line on err, headed by the program's name, if it cannot.
bool rememberSettings(const std::filesystem::path& file, const Settings& s, const std::vector<std::string>& keys,
                      const std::string& programName, std::ostream& err);

// Writes the window's size into the settings file; false after a line on err, headed by the
// program's name, if it cannot.
bool rememberWindowSize(const std::filesystem::path& file, int width, int height, const std::string& programName,
                        std::ostream& err);

}  // namespace kliv
