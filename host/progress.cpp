/*
 * Chooses the progress file, converts progress to text and back, and reads, writes or removes the
 * file for a ProgressStore. progressFileFor settles the path; a store without one does nothing and
 * reports nothing. keep writes what progressText builds, and read passes the file's bytes to
 * parseProgress, so the two must agree on the format. Failures become one line on the caller's
 * stream, never an exception of this code's own.
 */
#include "host/progress.h"

#include <charconv>
#include <cstdlib>
#include <ostream>
#include <system_error>

#include "frame/pc/cp437.h"
#include "frame/pc/read_file.h"
#include "frame/pc/write_file.h"
#include "host/options.h"

namespace kliv {
namespace {

namespace fs = std::filesystem;

// The file holds two short lines; anything larger is not ours.
constexpr std::uintmax_t kLargestProgressFile = 4096;
// Counted in CP437 bytes, after the conversion from UTF-8, so an umlaut counts once.
constexpr std::size_t kLongestCode = 80;

// Narrows the view without copying. Taking '\r' as blank lets a file with CRLF line ends parse.
std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<fs::path> userProgressFile() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid by the base directory rules and is ignored.
  if (data && *data == '/') return fs::path(data) / "kliv" / "progress";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "kliv" / "progress";
  return std::nullopt;
}

// The order decides: progress switched off beats even a named file, and a named file also serves a
// headless run or a program without user settings. Only after those does the user's own file come
// up.
std::optional<fs::path> progressFileFor(const HostOptions& options) {
  if (!options.keepProgress) return std::nullopt;
  if (!options.progressFile.empty()) return fs::path(options.progressFile);
  if (options.headless || !options.userSettings) return std::nullopt;
  return userProgressFile();
}

std::string progressText(const KeptProgress& p) {
  // The code between quotes, so that blanks at its ends survive.
  return "# kliv: where \"Im letzten kodierten Level fortfahren\" continues, kept by the last completed\n"
         "# level. The options screen clears it; keep-progress = no in kliv.cfg keeps none.\n"
         "level = " +
         std::to_string(p.level) + "\ncode = \"" + utf8FromCp437(p.code) + "\"\n";
}

// The two lines may come in either order, but each just once: when level or code is already set,
// its branch no longer matches and the repeat ends in the last else as an error. One bad line
// rejects the whole text.
std::optional<KeptProgress> parseProgress(std::string_view text, std::string& error) {
  std::optional<int> level;
  std::optional<std::string> code;
  int number = 0;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    const std::string_view line = trim(text.substr(0, nl));
    // Without a final newline nl is npos: substr above took the whole rest, and the text is
    // emptied here so that the loop ends.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    // A line without '=' becomes all key, so a bare "level" would match by name; the branches
    // below therefore test eq as well.
    const std::string_view key = eq == std::string_view::npos ? line : trim(line.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : trim(line.substr(eq + 1));
    const std::string where = "line " + std::to_string(number) + ": ";
    if (key == "level" && eq != std::string_view::npos && !level) {
      int v = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      // from_chars stops at the first character it cannot use, so the end must be checked too:
      // "3x" yields 3 with end at the x and is refused. A number too large for int comes back in
      // ec.
      if (ec != std::errc() || end != value.data() + value.size() || v < 1) {
        error = where + "'" + std::string(value) + "' is not a level above 0";
        return std::nullopt;
      }
      level = v;
    } else if (key == "code" && eq != std::string_view::npos && !code) {
      // The size is tested because a lone quote would be both the front and the back, and the
      // substr below would then start from a length of -1.
      if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        error = where + "the code is not in quotes";
        return std::nullopt;
      }
      const std::optional<std::string> cp = cp437Exact(value.substr(1, value.size() - 2));
      // Refuses text that has no exact CP437 form, an empty code such as "", and one over the
      // limit.
      if (!cp || cp->empty() || cp->size() > kLongestCode) {
        error = where + "not a level code";
        return std::nullopt;
      }
      code = *cp;
    } else {
      error = where + "'" + std::string(line) + "' is not 'level = N' or 'code = \"CODE\"'";
      return std::nullopt;
    }
  }
  if (!level || !code) {
    error = !level ? "no level line" : "no code line";
    return std::nullopt;
  }
  return KeptProgress{*level, *code};
}

ProgressStore::ProgressStore(std::optional<fs::path> file, std::string programName)
    : file_(std::move(file)), programName_(std::move(programName)) {}

// A file that is absent, or whose existence cannot be determined, gives nullopt in silence. One
// that cannot be read or parsed is reported the first time; later calls still try it again but
// stay quiet.
std::optional<KeptProgress> ProgressStore::read(std::ostream& err) {
  if (!file_) return std::nullopt;
  std::error_code ec;
  if (!fs::exists(*file_, ec)) return std::nullopt;
  const FileRead r = readRegularFile(*file_, kLargestProgressFile);
  // Starts as the read error; parseProgress replaces it only when the read went well.
  std::string error = r.error;
  std::optional<KeptProgress> p;
  if (r.ok()) p = parseProgress(std::string_view(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size()), error);
  if (!p && !reported_) {
    err << programName_ << ": " << file_->string() << ": " << error << "; the game starts afresh\n";
    reported_ = true;
  }
  return p;
}

bool ProgressStore::keep(const KeptProgress& progress, std::ostream& err) {
  if (!file_) return false;
  std::error_code ec;
  // ec is not looked at: a folder that could not be made shows up as the failure of the write
  // below.
  if (file_->has_parent_path()) std::filesystem::create_directories(file_->parent_path(), ec);
  const std::string error = writeWholeFile(*file_, progressText(progress));
  if (!error.empty()) err << programName_ << ": progress not kept: " << error << "\n";
  return error.empty();
}

bool ProgressStore::clear(std::ostream& err) {
  if (!file_) return false;
  std::error_code ec;
  // Removing a file that is not there sets no error, so clearing twice succeeds both times.
  fs::remove(*file_, ec);
  if (ec) err << programName_ << ": " << file_->string() << ": " << ec.message() << "\n";
  return !ec;
}

}  // namespace kliv
