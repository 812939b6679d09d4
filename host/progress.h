// Kept progress: the level the last completion led to and its code, in one small text file of
// the user's data home, so that the next run's menu continues there (a departure of ours,
// docs/departures.md). The game asks the host; the host asks this file.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "frame/pc/host.h"

namespace kliv {

struct HostOptions;

// $XDG_DATA_HOME/kliv/progress, else $HOME/.local/share/kliv/progress; nullopt with neither.
std::optional<std::filesystem::path> userProgressFile();

// The file a run keeps its progress in: --progress FILE; else, for the game in a window with
// keep-progress on, the user's file; none for headless runs without the option and the tools.
std::optional<std::filesystem::path> progressFileFor(const HostOptions& options);

// The file's text, and back: "level = N" and "code = CODE" lines (UTF-8), comments with '#'.
std::string progressText(const KeptProgress& progress);
std::optional<KeptProgress> parseProgress(std::string_view text, std::string& error);

class ProgressStore {
 public:
  // An empty path keeps nothing.
  ProgressStore(std::optional<std::filesystem::path> file, std::string programName);

  bool active() const { return file_.has_value(); }
  const std::optional<std::filesystem::path>& file() const { return file_; }

  // What the file holds. No file is no progress; a damaged one is reported on err (once per
  // store) and ignored, never fatal.
  std::optional<KeptProgress> read(std::ostream& err);
  // Writes the file whole or not at all (a new file renamed over the old); a failure is one line
  // on err and the game goes on.
  bool keep(const KeptProgress& progress, std::ostream& err);
  // Removes the file: the next run starts afresh.
  bool clear(std::ostream& err);

 private:
  std::optional<std::filesystem::path> file_;
  std::string programName_;
  bool reported_ = false;
};

}  // namespace kliv
