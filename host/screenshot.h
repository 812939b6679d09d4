// The player's screenshots: where they go and what they are called. The folder is the user's
// pictures folder when there is one, else the program's place in the data home, so a screenshot
// lands where the desktop's own tools put theirs.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace kliv {

struct Frame;

// The environment a screenshot's folder is chosen from; empty where a variable is not set.
struct ScreenshotPlaces {
  std::string picturesDir;  // $XDG_PICTURES_DIR
  std::string configHome;   // $XDG_CONFIG_HOME, where user-dirs.dirs may name the pictures folder
  std::string dataHome;     // $XDG_DATA_HOME
  std::string home;         // $HOME
};

ScreenshotPlaces screenshotPlacesFromEnvironment();

// The first of: $XDG_PICTURES_DIR, the pictures folder that user-dirs.dirs names, ~/Pictures,
// each only if it is an existing directory; else $XDG_DATA_HOME/kliv or ~/.local/share/kliv,
// which need not exist yet. Relative values are ignored, as the XDG rules say. Nullopt when
// nothing is known at all.
std::optional<std::filesystem::path> screenshotFolder(const ScreenshotPlaces& places);

// kliv-YYYYMMDD-HHMMSS.png in folder at that local time for n = 1, with -n before the extension
// for n = 2, 3, ...: the names a screenshot of that second tries in turn.
std::filesystem::path screenshotName(const std::filesystem::path& folder, const std::tm& localTime, int n);

// Writes frame as a new screenshot under the first free one of those names, taken by an exclusive
// create, so two screenshots in one second keep both, even from two games (creating the
// data-home folder if needed, never the home folder itself). Returns the file, or nullopt with
// error set.
std::optional<std::filesystem::path> saveScreenshot(const Frame& frame, const ScreenshotPlaces& places,
                                                    std::time_t now, std::string& error);

}  // namespace kliv
