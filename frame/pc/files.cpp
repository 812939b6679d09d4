#include "frame/pc/files.h"

#include <algorithm>
#include <system_error>

#include "frame/pc/read_file.h"
#include "frame/pc/transfer.h"

namespace kliv {
namespace fs = std::filesystem;

namespace {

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
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (upper(it->path().filename().string()) == key) return it->path();
  }
  return std::nullopt;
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
  FileRead read = readRegularFile(r.path, kLargestFile);
  if (!read.ok()) fail(std::string(dosPath) + ": " + read.error);
  OpenFile f;
  f.name = std::string(dosPath);
  f.data = std::move(read.bytes);
  slots[slot] = std::move(f);
}

void Files::close(int slot) {
  if (slot >= 1 && slot <= kSlots) slots[slot].reset();
}

void Files::closeAll() {
  for (auto& s : slots) s.reset();
}

OpenFile& Files::at(int slot) {
  if (slot < 1 || slot > kSlots || !slots[slot]) fail("file slot " + std::to_string(slot) + " is not open");
  return *slots[slot];
}

bool Files::isOpen(int slot) const { return slot >= 1 && slot <= kSlots && slots[slot].has_value(); }

}  // namespace kliv
