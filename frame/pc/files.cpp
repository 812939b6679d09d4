#include "frame/pc/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <system_error>

#include "frame/pc/read_file.h"
#include "frame/pc/transfer.h"

namespace kliv {
namespace fs = std::filesystem;

namespace {

// Changes only a to z, whatever the locale, so all other bytes of a name must match exactly.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::vector<std::string> splitDos(std::string_view p) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : p) {
    if (c == '\\' || c == '/') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

// The entry of dir whose name equals want, exactly or else ignoring letter case.
std::optional<fs::path> findEntry(const fs::path& dir, const std::string& want) {
  std::error_code ec;
  if (fs::exists(dir / want, ec)) return dir / want;
  const std::string key = upper(want);
  // Among names that differ only in case, the first the iteration yields wins, and that order is
  // unspecified. A directory that cannot be read ends the loop and counts as no match.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (upper(it->path().filename().string()) == key) return it->path();
  }
  return std::nullopt;
}

// A file as it stands on the disk: its size and its modification and change times. A write, a
// rename over it or a touch changes one of them.
struct FileStamp {
  std::uintmax_t size = 0;
  int64_t modified = 0, changed = 0;
  uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{static_cast<std::uintmax_t>(st.st_size),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                   static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec,
                   static_cast<uint64_t>(st.st_ino)};
}

bool settled(const FileStamp& stamp) {
  constexpr int64_t kStill = 2'000'000'000;  // nanoseconds
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  return now - stamp.modified > kStill;
}

// The bytes of the files read last on this thread, by path and stamp: a sequence that opens its
// picture at every step reads it from the disk once. A file that changed is read again.
class KeptFiles {
 public:
  std::shared_ptr<const std::vector<uint8_t>> find(const fs::path& path, const FileStamp& stamp) const {
    for (const Kept& k : kept_)
      if (k.bytes && k.stamp == stamp && k.path == path) return k.bytes;
    return nullptr;
  }
  void keep(const fs::path& path, const FileStamp& stamp, std::shared_ptr<const std::vector<uint8_t>> bytes) {
    kept_[next_] = {path, stamp, std::move(bytes)};
    next_ = (next_ + 1) % kept_.size();
  }

 private:
  struct Kept {
    fs::path path;
    FileStamp stamp;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
  };
  std::array<Kept, 8> kept_;
  std::size_t next_ = 0;
};

KeptFiles& keptFiles() {
  thread_local KeptFiles k;
  return k;
}

}  // namespace

ResolvedPath resolveDosPath(const fs::path& root, std::string_view dosPath) {
  if (dosPath.empty()) return {{}, PathProblem::Empty};
  if (dosPath.front() == '\\' || dosPath.front() == '/' || dosPath.find(':') != std::string_view::npos)
    return {{}, PathProblem::Absolute};
  std::vector<std::string> parts = splitDos(dosPath);
  // Links inside the root are followed, also out of it: whoever installed the data placed them
  // (docs/departures.md); the path itself can name nothing outside the root.
  fs::path at = root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    // Refused even where the path would stay inside the root, as in DAT\..\DAT\X.
    if (part == "..") return {{}, PathProblem::ClimbsOut};
    if (part.empty() || part == ".") {
      if (i + 1 == parts.size()) return {{}, PathProblem::NotFound};  // names a directory
      continue;
    }
    std::optional<fs::path> next = findEntry(at, part);
    if (!next) return {{}, PathProblem::NotFound};
    at = *next;
  }
  std::error_code ec;
  const fs::file_status status = fs::status(at, ec);
  if (ec || !fs::exists(status)) return {{}, PathProblem::NotFound};  // a dangling link too
  if (!fs::is_regular_file(status)) return {{}, PathProblem::NotRegular};
  return {at, PathProblem::None};
}

std::string describe(PathProblem p) {
  switch (p) {
    case PathProblem::None: return "ok";
    case PathProblem::Empty: return "empty file name";
    case PathProblem::Absolute: return "absolute path refused";
    case PathProblem::ClimbsOut: return "path climbs out of the data directory";
    case PathProblem::NotFound: return "file not found";
    case PathProblem::NotRegular: return "is not a regular file";
  }
  return "?";
}

fs::path executableDir(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) self = fs::absolute(argv0 ? argv0 : ".", ec);
  return self.parent_path();
}

fs::path findDataRoot(const fs::path& exeDir) {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (!ec && findEntry(cwd, "DAT")) return cwd;
  for (const fs::path& candidate : {exeDir / "data", exeDir / ".." / "share" / "kliv"}) {
    if (fs::is_directory(candidate, ec) && findEntry(candidate, "DAT")) return fs::weakly_canonical(candidate, ec);
  }
  // Without a DAT anywhere the working directory is still the answer; its absence is not reported
  // here.
  return ec ? fs::path(".") : cwd;
}

std::string dataRootNote(std::string_view cause, const fs::path& root) {
  if (!cause.ends_with(describe(PathProblem::NotFound)) && !cause.ends_with(": not found")) return "";
  std::error_code ec;
  const fs::path shown = fs::absolute(root, ec);
  return " (data root " + (ec ? root : shown).lexically_normal().string() + ")";
}

void Files::open(int slot, std::string_view dosPath) {
  if (slot < 1 || slot > kSlots) fail("file slot " + std::to_string(slot) + " does not exist");
  if (slots[slot]) fail("file slot " + std::to_string(slot) + " already holds " + slots[slot]->name);
  ResolvedPath r = resolveDosPath(root, dosPath);
  if (r.problem != PathProblem::None) fail(std::string(dosPath) + ": " + describe(r.problem));
  // The programs' files are a few kilobytes; anything huge is not one of them (a limit of ours,
  // docs/departures.md).
  constexpr std::uintmax_t kLargestFile = 64u << 20;
  OpenFile f;
  f.name = std::string(dosPath);
  const std::optional<FileStamp> before = stampOf(r.path);
  if (const auto kept = before ? keptFiles().find(r.path, *before) : nullptr) {
    f.data = *kept;
  } else {
    FileRead read = readRegularFile(r.path, kLargestFile);
    if (!read.ok()) fail(std::string(dosPath) + ": " + read.error);
    // Kept only when nothing changed the file while it was read, and only once its contents have
    // stood still for a while: the times of a file go by the kernel's coarse clock, so a write
    // just after the one before could leave the same stamp.
    if (before && settled(*before) && stampOf(r.path) == before && read.bytes.size() == before->size)
      keptFiles().keep(r.path, *before, std::make_shared<const std::vector<uint8_t>>(read.bytes));
    f.data = std::move(read.bytes);
  }
  slots[slot] = std::move(f);
}

void Files::close(int slot) {
  if (slot >= 1 && slot <= kSlots) slots[slot].reset();
}

void Files::closeAll() {
  for (auto& s : slots) s.reset();
}

OpenFile& Files::at(int slot) {
  // Index 0 exists in the array but is no slot, hence the lower bound of 1. The returned reference
  // holds until the slot is closed.
  if (slot < 1 || slot > kSlots || !slots[slot]) fail("file slot " + std::to_string(slot) + " is not open");
  return *slots[slot];
}

bool Files::isOpen(int slot) const { return slot >= 1 && slot <= kSlots && slots[slot].has_value(); }

}  // namespace kliv
