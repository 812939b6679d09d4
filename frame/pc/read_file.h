// Reading a whole file that must be a regular file of bounded size, without stream exceptions:
// every outcome is a value, so each caller turns a failure into its own way of stopping.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kliv {

struct FileRead {
  std::vector<uint8_t> bytes;
  std::string error;  // empty on success: "not found", "a loop of symbolic links", "is not a regular file", "file too large (N bytes)",
                      // "cannot be read: why", "read error: why"
  bool ok() const { return error.empty(); }
};

// A directory, fifo or device is refused before it is opened, so nothing waits on it; a file
// that grows past largest while it is read is refused too.
FileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t largest);

}  // namespace kliv
