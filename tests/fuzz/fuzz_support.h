// Shared pieces of the fuzz targets: a check that stops the run loudly, and a private scratch
// directory of the process for the inputs that the code under test can only read from a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace kliv::fuzz {

// Aborts with a message: libFuzzer and the replay runner both report an abort as a crash.
inline void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

inline std::string_view chars(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A directory of this process, created on first use and removed when the process exits
// normally. It lies in memory (/dev/shm) where the system has one, as every execution writes its
// input there; KLIV_FUZZ_SCRATCH names another parent (run_fuzzers.sh gives each run one and
// removes it, so even a process that dies on a crash leaves nothing behind).
inline const std::filesystem::path& scratchDir() {
  namespace fs = std::filesystem;
  struct Scratch {
    fs::path path;
    Scratch() {
      std::error_code ec;
      fs::path parent;
      if (const char* given = std::getenv("KLIV_FUZZ_SCRATCH"); given && *given) parent = given;
      else if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) parent = "/dev/shm";
      else parent = fs::temp_directory_path();
      path = parent / ("kliv-fuzz-" + std::to_string(::getpid()));
      fs::create_directories(path);
    }
    ~Scratch() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  };
  static const Scratch scratch;
  return scratch.path;
}

// A data root for the emulated PC inside the scratch directory, with DAT and PICS.
inline const std::filesystem::path& dataRoot() {
  static const std::filesystem::path root = [] {
    const std::filesystem::path p = scratchDir() / "root";
    std::filesystem::create_directories(p / "DAT");
    std::filesystem::create_directories(p / "PICS");
    return p;
  }();
  return root;
}

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  require(static_cast<bool>(out), "the scratch file is written");
}

}  // namespace kliv::fuzz
