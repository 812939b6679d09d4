// Files of the emulated PC: DOS paths (backslashes, any letter case) resolved under the data
// root and never outside it, and the programs' numbered file slots. A slot holds the whole file
// in memory, so a Pc with open files stays a plain copyable value.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kliv {

struct OpenFile {
  std::string name;           // the DOS path it was opened by
  std::vector<uint8_t> data;  // whole contents
  std::size_t pos = 0;        // read position
  bool atEnd() const { return pos >= data.size(); }
};

// Why a DOS path does not name a readable file under the root.
enum class PathProblem { None, Empty, Absolute, ClimbsOut, NotFound, NotRegular };

struct ResolvedPath {
  std::filesystem::path path;  // valid when problem is None
  PathProblem problem = PathProblem::None;
};

// Resolves "DAT\Lev_XXX.DAT" under root, matching each component case-insensitively (an exact
// match wins). Absolute paths, drive letters and ".." components are refused.
ResolvedPath resolveDosPath(const std::filesystem::path& root, std::string_view dosPath);
std::string describe(PathProblem p);

// The directory of the running executable (argv0 only when the system cannot tell).
std::filesystem::path executableDir(const char* argv0 = nullptr);

// " (data root ROOT)" after a cause that says a data file was not found, so that the message
// shows where it was looked for; "" for any other cause.
std::string dataRootNote(std::string_view cause, const std::filesystem::path& root);

// The data root: the working directory if it holds DAT, otherwise the data directory installed
// beside the executable (exeDir/data, then exeDir/../share/kliv).
std::filesystem::path findDataRoot(const std::filesystem::path& exeDir);

struct Files {
  static constexpr int kSlots = 2;
  std::filesystem::path root = ".";
  std::array<std::optional<OpenFile>, kSlots + 1> slots;  // index 1 and 2

  // Reads the whole file into the slot; a missing file is a RuntimeFailure naming it.
  void open(int slot, std::string_view dosPath);
  void close(int slot);  // closing an empty slot does nothing
  void closeAll();
  OpenFile& at(int slot);  // the open file of a slot; a closed slot is a RuntimeFailure
  bool isOpen(int slot) const;
};

}  // namespace kliv
