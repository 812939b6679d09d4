// Data files that are not what they should be end in a failure that names the file, never in an
// exception of the standard library or a wait on a device: a read error, a directory, a device, a
// fifo, a missing file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/pc/files.h"
#include "frame/pc/read_file.h"
#include "frame/pc/transfer.h"
#include "tests/data_root.h"

namespace kliv {
namespace {

namespace fs = std::filesystem;

// The failure of opening DAT\LEV_000.DAT, or "" if it opened.
std::string openFailure(const fs::path& root) {
  Files files;
  files.root = root;
  try {
    files.open(2, "DAT\\LEV_000.DAT");
  } catch (const RuntimeFailure& f) {
    return f.cause;
  }
  return "";
}

TEST(FileReads, EveryBadKindOfFileIsAFailureNamingIt) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& file);
    const char* expected;
  };
  const Case cases[] = {
      // Reading the process's own memory from address 0 fails with EIO.
      {"a read error", [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); },
       "DAT\\LEV_000.DAT: read error: "},
      {"a directory", [](const fs::path& f) { fs::create_directory(f); }, "DAT\\LEV_000.DAT: is not a regular file"},
      {"a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "DAT\\LEV_000.DAT: is not a regular file"},
      {"a fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       "DAT\\LEV_000.DAT: is not a regular file"},
      {"a dangling link", [](const fs::path& f) { fs::create_symlink("nowhere", f); }, "DAT\\LEV_000.DAT: "},
  };
  for (const Case& c : cases) {
    testing::DataRoot root;
    c.make(root.path() / "DAT" / "LEV_000.DAT");
    const std::string failure = openFailure(root.path());
    EXPECT_EQ(failure.rfind(c.expected, 0), 0u) << c.what << ": " << failure;
  }
}

TEST(FileReads, AWholeFileUpToItsLimitAndNotAByteMore) {
  testing::DataRoot root;
  root.write("DAT\\LEV_000.DAT", std::string(1000, 'x'));
  const fs::path file = root.path() / "DAT" / "LEV_000.DAT";
  EXPECT_EQ(readRegularFile(file, 1000).bytes.size(), 1000u);
  const FileRead tooLarge = readRegularFile(file, 999);
  EXPECT_EQ(tooLarge.error, "file too large (1000 bytes)");
  EXPECT_TRUE(tooLarge.bytes.empty());
  EXPECT_EQ(readRegularFile(root.path() / "absent", 10).error, "not found");
}

// Files the game opens again and again may be kept in memory: a later open still sees what the
// file holds now, and still fails when it is gone, whatever the file's times say.
TEST(FileReads, AFileOpenedAgainShowsWhatItHoldsNow) {
  testing::DataRoot root;
  const fs::path file = root.path() / "DAT" / "LEV_000.DAT";
  const auto openedBytes = [&] {
    Files files;
    files.root = root.path();
    files.open(2, "DAT\\LEV_000.DAT");
    const std::vector<uint8_t>& d = files.at(2).data;
    return std::string(d.begin(), d.end());
  };
  const auto age = [&](int seconds) {  // long settled, so that it may be kept
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
  };
  root.write("DAT\\LEV_000.DAT", "first");
  age(100);
  EXPECT_EQ(openedBytes(), "first");
  EXPECT_EQ(openedBytes(), "first");
  // Written again with the same size.
  root.write("DAT\\LEV_000.DAT", "again");
  EXPECT_EQ(openedBytes(), "again");
  age(100);
  EXPECT_EQ(openedBytes(), "again");
  // Replaced by another file of the same size and times under the same name.
  const fs::path other = root.path() / "DAT" / "other";
  { std::ofstream(other) << "third"; }
  fs::last_write_time(other, fs::last_write_time(file));
  fs::rename(other, file);
  EXPECT_EQ(openedBytes(), "third");
  fs::remove(file);
  EXPECT_EQ(openFailure(root.path()), "DAT\\LEV_000.DAT: file not found");
  fs::create_directory(file);
  EXPECT_EQ(openFailure(root.path()), "DAT\\LEV_000.DAT: is not a regular file");
}

}  // namespace
}  // namespace kliv
