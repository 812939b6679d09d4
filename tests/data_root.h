// A data root of its own for a test: a fresh directory under the system's temporary directory,
// with files written by DOS path, removed again when the test ends. Plus writers of encoded
// level files and code files built on the same encoders as the tools.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "frame/datafiles/fields_codec.h"

namespace kliv::testing {

class DataRoot {
 public:
  DataRoot() {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("kliv-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "DAT");
    std::filesystem::create_directories(dir_ / "PICS");
  }
  ~DataRoot() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  DataRoot(const DataRoot&) = delete;
  DataRoot& operator=(const DataRoot&) = delete;

  const std::filesystem::path& path() const { return dir_; }

  // dosPath with backslashes, relative to the root.
  void write(std::string_view dosPath, std::string_view bytes) const {
    std::string rel(dosPath);
    for (char& c : rel)
      if (c == '\\') c = '/';
    const std::filesystem::path file = dir_ / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void write(std::string_view dosPath, const std::vector<uint8_t>& bytes) const {
    write(dosPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

 private:
  std::filesystem::path dir_;
};

// Encoded fields, one record a line, as the level compiler writes them.
class FieldWriter {
 public:
  FieldWriter& number(long v) { return field(encodeNumberField(v)); }
  FieldWriter& numbers(std::initializer_list<long> vs) {
    for (long v : vs) number(v);
    return *this;
  }
  FieldWriter& text(std::string_view cp437) { return field(encodeTextField(cp437)); }
  FieldWriter& raw(std::string_view stored) { return field(std::string(stored)); }
  FieldWriter& endLine() {
    out_ += "\r\n";
    atLineStart_ = true;
    return *this;
  }
  // A record: its kind and its numeric fields on one line.
  FieldWriter& record(std::string_view kind, std::initializer_list<long> vs = {}) {
    text(kind);
    numbers(vs);
    return endLine();
  }
  const std::string& str() const { return out_; }

 private:
  FieldWriter& field(const std::string& encoded) {
    if (!atLineStart_) out_ += ',';
    out_ += writeField(encoded);
    atLineStart_ = false;
    return *this;
  }
  std::string out_;
  bool atLineStart_ = true;
};

// The fifteen header fields of a level file, in the values the file stores.
struct LevelHeader {
  long steering = 150, vertical = 5, hFriction = 1, drift = 0, size = 100;
  long startX = 320, startY = 240, exitX = 600, exitY = 40, timeLimit = 500;
  long vy = 0, vx = 0, brake = 50, rebound = 80, vFriction = 1;

  FieldWriter write() const {
    FieldWriter w;
    w.numbers({steering, vertical, hFriction, drift, size, startX, startY, exitX, exitY, timeLimit, vy, vx, brake,
               rebound, vFriction});
    w.endLine();
    return w;
  }
};

}  // namespace kliv::testing
