// Shared pieces of the fuzz targets: a private data root for the process and a check that stops
// the run loudly.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace kliv::fuzz {

// Aborts with a message: libFuzzer and the replay runner both report an abort as a crash.
inline void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

// A directory of this process under the temporary directory, with DAT and PICS.
inline const std::filesystem::path& dataRoot() {
  static const std::filesystem::path root = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() / ("kliv-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p / "DAT");
    std::filesystem::create_directories(p / "PICS");
    return p;
  }();
  return root;
}

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kliv::fuzz
