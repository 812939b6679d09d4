/*
 * Finds a folder for screenshots, builds a name from the local time and saves the frame there as a
 * PNG. The environment is read only in screenshotPlacesFromEnvironment; the rest works on the
 * ScreenshotPlaces it is given. saveScreenshot runs the steps in order: choose the folder, create
 * it if needed, encode the frame, then let writeNewFile try names until one is free. An empty path
 * stands for "no such place" among the helpers.
 */
#include "host/screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "frame/pc/write_file.h"
#include "host/png_writer.h"

namespace kliv {
namespace {

namespace fs = std::filesystem;

// Unset and empty come out the same.
std::string variable(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// With the error code overload a failed look does not throw; it counts as no directory.
bool isDirectory(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

// A relative value becomes the empty path, so callers treat it as if it were not set.
fs::path absoluteOrEmpty(const std::string& value) {
  const fs::path p(value);
  return p.is_absolute() ? p : fs::path();
}

// The XDG_PICTURES_DIR line of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Bilder" or an absolute
// path in quotes. Other forms are not what the desktop writes, and are not guessed at.
fs::path picturesFromUserDirs(const ScreenshotPlaces& places) {
  fs::path config = absoluteOrEmpty(places.configHome);
  const fs::path home = absoluteOrEmpty(places.home);
  if (config.empty() && !home.empty()) config = home / ".config";
  if (config.empty()) return {};
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    // The key must start the line, so a line commented out with '#' does not match. The first line
    // that matches decides, even if its value turns out unusable.
    if (line.compare(0, key.size(), key) != 0) continue;
    const std::size_t end = line.find('"', key.size());
    if (end == std::string::npos) return {};
    std::string value = line.substr(key.size(), end - key.size());
    if (value.compare(0, 5, "$HOME") == 0) {
      if (home.empty()) return {};
      // Drops the five characters of $HOME: with home /home/me, "$HOME/Bilder" becomes
      // "/home/me/Bilder".
      value = home.string() + value.substr(5);
    }
    return absoluteOrEmpty(value);
  }
  return {};
}

}  // namespace

ScreenshotPlaces screenshotPlacesFromEnvironment() {
  ScreenshotPlaces p;
  p.picturesDir = variable("XDG_PICTURES_DIR");
  p.configHome = variable("XDG_CONFIG_HOME");
  p.dataHome = variable("XDG_DATA_HOME");
  p.home = variable("HOME");
  return p;
}

// A pictures folder is taken only if it exists already, in the order listed. The data folders
// after it are returned unchecked, since saveScreenshot creates what is missing.
std::optional<fs::path> screenshotFolder(const ScreenshotPlaces& places) {
  const fs::path home = absoluteOrEmpty(places.home);
  for (const fs::path& candidate : {absoluteOrEmpty(places.picturesDir), picturesFromUserDirs(places),
                                    home.empty() ? fs::path() : home / "Pictures"})
    if (isDirectory(candidate)) return candidate;
  const fs::path dataHome = absoluteOrEmpty(places.dataHome);
  if (!dataHome.empty()) return dataHome / "kliv";
  if (!home.empty()) return home / ".local" / "share" / "kliv";
  return std::nullopt;
}

// tm counts years from 1900 and months from 0, hence the two additions. The first try, n = 1, has
// no number; n = 2 ends in "-2.png".
fs::path screenshotName(const fs::path& folder, const std::tm& t, int n) {
  char name[80];
  std::snprintf(name, sizeof name, "kliv-%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  const std::size_t stamp = std::strlen(name);
  if (n > 1) std::snprintf(name + stamp, sizeof name - stamp, "-%d.png", n);
  else std::snprintf(name + stamp, sizeof name - stamp, ".png");
  return folder / name;
}

std::optional<fs::path> saveScreenshot(const Frame& frame, const ScreenshotPlaces& places, std::time_t now,
                                       std::string& error) {
  const std::optional<fs::path> folder = screenshotFolder(places);
  if (!folder) {
    error = "no folder for screenshots (neither XDG_PICTURES_DIR, XDG_DATA_HOME nor HOME is set)";
    return std::nullopt;
  }
  std::error_code ec;
  // A home that is not there is the user's to make, not ours: only the folders below it are.
  const fs::path home = absoluteOrEmpty(places.home);
  // Without this, create_directories would make the missing home along with the folder. rfind from
  // position 0 can match only at the start, so a folder elsewhere is not held up by a missing
  // home.
  if (!home.empty() && !isDirectory(home) && folder->string().rfind(home.string(), 0) == 0) {
    error = "the home folder " + home.string() + " does not exist";
    return std::nullopt;
  }
  fs::create_directories(*folder, ec);
  if (ec) {
    error = folder->string() + ": " + ec.message();
    return std::nullopt;
  }
  std::tm local{};
  localtime_r(&now, &local);
  // Encoded before a name is taken, so a malformed frame leaves no file behind.
  const std::optional<std::string> bytes = encodePng(frame, error);
  if (!bytes) return std::nullopt;
  // The name is taken by the write itself, so two games saving in one second never share one.
  return writeNewFile([&](int n) { return screenshotName(*folder, local, n); }, *bytes, error);
}

}  // namespace kliv
