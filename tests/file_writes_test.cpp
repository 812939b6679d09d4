// The one file writer under every output kind: a full disk, a full device, a read-only folder,
// a linked target and two writers at once. A failed write must leave the target's bytes as they
// were and no stray file beside it, a device must stay a device, a link a link.
//
// The full disk and the read-only folder are small tmpfs mounts and the full device a clone of
// the kernel's full device made with mknod, all in a temporary folder of the test's own; without
// the privilege for them the case says so and is skipped.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/handoff.h"
#include "host/png_writer.h"
#include "host/screenshot.h"
#include "host/settings.h"
#include "frame/pc/present.h"
#include "frame/pc/read_file.h"
#include "frame/pc/video.h"
#include "frame/pc/write_file.h"
#include "tools/picture_files.h"
#include "tools/png_indexed.h"
#include "tools/source_text.h"
#include "tools/tool_files.h"

namespace kliv {
namespace {
namespace fs = std::filesystem;

// One kind of output: the files it writes for a target (a picture writes two beside each other)
// and the write itself, "" or the message.
struct Kind {
  // Shown in the trace of a failing case and written into the old bytes, so a leftover says which
  // kind it belongs to.
  const char* name;
  // Each is appended to the target's text, so "out" with ".FS9" gives "out.FS9"; "" stands for the
  // target itself. The list must not be empty, or the loops over it would check nothing.
  std::vector<std::string> suffixes;
  // Gets the target without a suffix. A failure has to come back as text: an exception would end
  // the whole test instead of failing one kind.
  std::function<std::string(const fs::path& target)> write;
};

// The 32 pixels count 0 to 15 twice, so rows 0 and 2 hold 0 to 7, rows 1 and 3 hold 8 to 15, and
// no index passes 15.
tools::IndexedImage smallImage() {
  tools::IndexedImage image{8, 4, std::vector<uint8_t>(32)};
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<uint8_t>(i % 16);
  return image;
}

// Brings the writers that throw into line with those that return a message. Only SourceError is
// turned into text; any other exception passes through to gtest.
template <typename F>
std::string throwsSourceError(F&& f) {
  try {
    f();
  } catch (const tools::SourceError& e) {
    return e.what();
  }
  return "";
}

// Built on the first call and shared by the tests that loop over it. Each writer here reports in
// its own way (exception, bool with a message, returned string, stream), and its lambda reduces
// that to "" or the message. A new kind added here is run through the full disk, full device,
// read-only and link cases.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {"level or code file", {""},
       [](const fs::path& t) { return throwsSourceError([&] { tools::writeWholeFile(t, "\x01\x02 level bytes\r\n"); }); }},
      {"recording", {""}, [](const fs::path& t) { return writeWholeFile(t, std::string(300, '\x05')); }},
      {"picture pair", {".FS9", ".BS9"},
       [](const fs::path& t) { return throwsSourceError([&] { tools::writePictureFiles(smallImage(), t); }); }},
      {"indexed PNG", {""},
       [](const fs::path& t) {
         std::string error;
         return tools::writeIndexedPng(t, smallImage(), defaultDac(), error) ? "" : error;
       }},
      {"shot", {""},
       [](const fs::path& t) {
         Frame frame{4, 4, std::vector<uint32_t>(16, 0xFF102030)};
         std::string error;
         return writePng(frame, t.string(), error) ? "" : error;
       }},
      {"trace", {""},
       [](const fs::path& t) {
         FileWriter w(t);
         std::FILE* f = openWriterStream(w);
         if (!f) return w.error();
         for (int pass = 0; pass < 2000; ++pass) std::fprintf(f, "%d,320.0,100.0,0,0\n", pass);
         // The close hands over what stdio still holds, so it has to come before the commit;
         // committing first could put a file in place without its last lines. The 2000 lines come
         // to 40,890 bytes.
         const bool closed = std::fclose(f) == 0;
         return closed ? w.commit() : w.error();
       }},
      {"tone log", {""},
       [](const fs::path& t) {
         FileWriterStream log(t);
         log << "0.000 440 18\n" << std::flush;
         return log.finish();
       }},
      {"settings", {""},
       [](const fs::path& t) {
         std::ostringstream err;
         // The result is not looked at: on success nothing may be written to err, and on failure
         // its text, which begins with the program name, is the message. This is why the cases
         // search for the target anywhere in the message.
         rememberWindowSize(t, 1000, 750, "kliv", err);
         return err.str();
       }},
      {"handoff", {""},
       [](const fs::path& t) {
         Handoff h;
         h.script = "keys.txt";
         std::string error;
         return writeHandoff(t.string(), h, error) ? "" : error;
       }},
  };
  return all;
}

// Reads at most 16 MiB, well above the largest file written here. A failed read gives its reason
// in parentheses, which matches none of the expected contents and so shows up in the failed
// comparison.
std::string bytesOf(const fs::path& file) {
  const FileRead read = readRegularFile(file, 1 << 24);
  return read.ok() ? std::string(read.bytes.begin(), read.bytes.end()) : "(" + read.error + ")";
}

void put(const fs::path& file, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes have left the
  // program's buffer before the caller goes on to fill or lock the disk.
  std::ofstream(file, std::ios::binary) << bytes;
}

// Names only, without descending into subfolders. A set compares equal whatever order the
// directory lists its entries in.
std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// A folder of the test's own; a tmpfs mounted on it is unmounted at the end.
class Scratch {
 public:
  Scratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes running at the same time apart. Within one test the name
    // is the same for each kind, so one Scratch must be gone before the next is made; the loops
    // ensure that by declaring it inside their body.
    root_ = fs::temp_directory_path() / ("kliv_writes_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~Scratch() {
    // The unmount comes first because a folder that is a mount point cannot be removed. MNT_DETACH
    // takes it out of the tree even if something on it is still open.
    if (mounted_) ::umount2(root_.c_str(), MNT_DETACH);
    std::error_code ec;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the program.
    fs::remove_all(root_, ec);
  }
  const fs::path& root() const { return root_; }

  // A tmpfs of size bytes on the folder; "" or why it cannot be had.
  std::string mountSmallDisk(std::size_t size) {
    const std::string options = "size=" + std::to_string(size) + ",mode=0755";
    // The mount hides whatever the folder held before, so the old files have to be written after
    // this call.
    if (::mount("tmpfs", root_.c_str(), "tmpfs", 0, options.c_str()) != 0)
      return std::string("no tmpfs can be mounted here (") + std::strerror(errno) + ")";
    // Set only once the mount has succeeded, so the destructor never unmounts something this
    // object did not mount.
    mounted_ = true;
    return "";
  }
  std::string remountReadOnly() {
    // Works only on the tmpfs that mountSmallDisk put here; the files already on it stay readable.
    if (::mount("tmpfs", root_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return std::string("the tmpfs cannot be made read-only (") + std::strerror(errno) + ")";
    return "";
  }
  // Fills the mounted disk to the last byte.
  void fill() {
    std::FILE* f = std::fopen((root_ / "filler").c_str(), "wb");
    // A failed ASSERT leaves only this method, not the test that called it.
    ASSERT_NE(f, nullptr);
    const std::string block(4096, 'f');
    // The first short write ends the loop: the disk took less than a whole block of 4096 bytes.
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
    }
    std::fclose(f);
    // What stdio still held may have gone in; now not one more byte does.
    std::FILE* probe = std::fopen((root_ / "probe").c_str(), "wb");
    if (probe) {
      std::fputc('p', probe);
      // fputc only puts the byte into stdio's buffer; the lack of space shows when the close
      // writes it out.
      EXPECT_NE(std::fclose(probe), 0) << "the disk is not full";
      // The probe is removed, while the filler stays and is part of the listing the test takes
      // afterwards.
      fs::remove(root_ / "probe");
    }
  }

 private:
  fs::path root_;
  bool mounted_ = false;
};

// The old bytes of every file of a kind's target, written before the failure is arranged.
std::vector<std::pair<fs::path, std::string>> oldFiles(const Kind& kind, const fs::path& target) {
  std::vector<std::pair<fs::path, std::string>> files;
  for (const std::string& suffix : kind.suffixes) {
    // The suffix is joined as text; the path operator / would make it a file inside a folder named
    // after the target.
    const fs::path file = target.string() + suffix;
    files.emplace_back(file, std::string("the old ") + kind.name + " " + suffix + "\n");
    put(file, files.back().second);
  }
  return files;
}

TEST(FileWrites, AFullDiskKeepsTheOldFileWholeAndLeavesNothingBeside) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    Scratch s;
    const std::string why = s.mountSmallDisk(64 * 1024);
    // The skip leaves the whole test, not just this kind: without the privilege no other kind
    // could be tried either.
    if (!why.empty()) GTEST_SKIP() << "full disk: " << why;
    const fs::path target = s.root() / "out";
    const auto old = oldFiles(kind, target);
    // The old files must be in place before this, as there is no room for them afterwards.
    s.fill();
    const std::set<std::string> before = namesIn(s.root());
    const std::string error = kind.write(target);
    // For the picture pair the target without its suffix is the start of both file names, so the
    // check holds whichever of the two the message names.
    EXPECT_NE(error.find(target.string()), std::string::npos) << "the message names the target: " << error;
    EXPECT_NE(error.find("No space left"), std::string::npos) << "and the reason: " << error;
    for (const auto& [file, bytes] : old) EXPECT_EQ(bytesOf(file), bytes) << file;
    EXPECT_EQ(namesIn(s.root()), before) << "a temporary file was left behind";
  }
}

TEST(FileWrites, AFullDeviceFailsAndStaysADevice) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    Scratch s;
    const fs::path target = s.root() / "full";
    for (const std::string& suffix : kind.suffixes) {
      const fs::path device = target.string() + suffix;
      if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "full device: mknod is not allowed here (" << std::strerror(errno) << ")";
    }
    const std::string error = kind.write(target);
    EXPECT_NE(error.find(target.string()), std::string::npos) << "a failure, naming the target: '" << error << "'";
    for (const std::string& suffix : kind.suffixes) {
      // lstat does not follow links, so a link put in the device's place would be noticed, as
      // would a regular file renamed over it.
      struct stat st;
      ASSERT_EQ(::lstat((target.string() + suffix).c_str(), &st), 0) << "the device was removed";
      EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
  }
}

TEST(FileWrites, AReadOnlyFolderKeepsTheOldFile) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    Scratch s;
    // Root writes into any folder whatever its mode: for root it is a read-only mount.
    const bool root = ::geteuid() == 0;
    if (root) {
      const std::string why = s.mountSmallDisk(256 * 1024);
      if (!why.empty()) GTEST_SKIP() << "read-only folder: " << why;
    }
    const fs::path target = s.root() / "out";
    const auto old = oldFiles(kind, target);
    if (root) {
      const std::string why = s.remountReadOnly();
      if (!why.empty()) GTEST_SKIP() << "read-only folder: " << why;
    } else {
      // This replaces the folder's whole mode: files in it can be read, but no name can be added,
      // removed or renamed. The old file itself can still be opened for writing, so a writer that
      // fell back to overwriting it in place would fail the checks below.
      fs::permissions(s.root(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    const std::set<std::string> before = namesIn(s.root());
    const std::string error = kind.write(target);
    // Given back before the checks, since the destructor needs write permission to empty the
    // folder.
    if (!root) fs::permissions(s.root(), fs::perms::owner_all);
    EXPECT_NE(error.find(target.string()), std::string::npos) << "a failure, naming the target: '" << error << "'";
    for (const auto& [file, bytes] : old) EXPECT_EQ(bytesOf(file), bytes) << file;
    EXPECT_EQ(namesIn(s.root()), before);
  }
}

TEST(FileWrites, ALinkedTargetStaysALinkAndItsFileKeepsItsMode) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    Scratch s;
    fs::create_directories(s.root() / "real");
    const fs::path target = s.root() / "out";
    const auto old = oldFiles(kind, s.root() / "real" / "file");
    for (const std::string& suffix : kind.suffixes) {
      // Owner read and write only, which is narrower than what new files usually get, so a
      // replacement made with default permissions would be noticed.
      fs::permissions(s.root() / "real" / ("file" + suffix), fs::perms::owner_read | fs::perms::owner_write);
      // A relative link is resolved from the folder it lies in, so "real/file" leads to the file
      // under the test's root.
      fs::create_symlink(fs::path("real") / ("file" + suffix), target.string() + suffix);
    }
    const std::string error = kind.write(target);
    ASSERT_EQ(error, "");
    for (const auto& [file, bytes] : old) {
      // What follows ".../real/file" in the path is the suffix: ".../real/file.BS9" gives ".BS9"
      // and so the link "out.BS9".
      const fs::path link = target.string() + file.string().substr((s.root() / "real" / "file").string().size());
      EXPECT_TRUE(fs::is_symlink(link)) << link;
      EXPECT_NE(bytesOf(file), bytes) << "the linked file was not replaced";
      EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
    // Two files for the picture pair and one for the other kinds; one more would be a temporary
    // file left beside the linked file.
    EXPECT_EQ(namesIn(s.root() / "real").size(), kind.suffixes.size());
  }
}

TEST(FileWrites, TwoWritersAtOnceLeaveOneWholeFile) {
  Scratch s;
  const fs::path target = s.root() / "out";
  // Large enough that a write is many system calls, so that the two interleave.
  const std::string a(600 * 1024, 'a'), b(700 * 1024, 'b');
  // Each thread writes only its own element and the vector is never resized, so no lock is needed.
  std::vector<std::string> errors(2);
  auto writer = [&](const std::string& bytes, std::string& error) {
    for (int i = 0; i < 30 && error.empty(); ++i) error = writeWholeFile(target, bytes);
  };
  // std::thread copies its arguments; the reference wrappers let the error reach the test's own
  // vector and spare a copy of the bytes.
  std::thread one(writer, std::cref(a), std::ref(errors[0]));
  std::thread two(writer, std::cref(b), std::ref(errors[1]));
  one.join();
  two.join();
  EXPECT_EQ(errors[0], "");
  EXPECT_EQ(errors[1], "");
  const std::string now = bytesOf(target);
  // The texts differ in letter and in length, so a mixture or a cut-off file equals neither.
  EXPECT_TRUE(now == a || now == b) << "a mixed file of " << now.size() << " bytes";
  EXPECT_EQ(namesIn(s.root()), std::set<std::string>{"out"});
}

TEST(FileWrites, TwoSettingsWritersAtOnceLeaveOneGamesWholeFile) {
  Scratch s;
  const fs::path file = s.root() / "kliv.cfg";
  auto game = [&](int width, std::string& err) {
    std::ostringstream out;
    // The width alternates, 800, 801, 800 and so on, so each call brings a size other than this
    // thread's previous one.
    for (int i = 0; i < 40; ++i) rememberWindowSize(file, width + i % 2, 600, "kliv", out);
    err = out.str();
  };
  std::string errA, errB;
  std::thread one(game, 800, std::ref(errA));
  std::thread two(game, 1000, std::ref(errB));
  one.join();
  two.join();
  EXPECT_EQ(errA, "");
  EXPECT_EQ(errB, "");
  const std::string text = bytesOf(file);
  const std::string expectedStart = defaultSettingsText().substr(0, 40);
  EXPECT_EQ(text.substr(0, 40), expectedStart);
  // One window line, one game's: the defaults with that line changed and nothing else.
  int windows = 0;
  for (const std::string size : {"800x600", "801x600", "1000x600", "1001x600"})
    if (text == withSetting(defaultSettingsText(), "window", size)) ++windows;
  // The four candidate texts differ from each other, so the count is 0 or 1, and 0 means a damaged
  // file or one with other changes.
  EXPECT_EQ(windows, 1) << text;
  EXPECT_EQ(namesIn(s.root()), std::set<std::string>{"kliv.cfg"});
}

TEST(FileWrites, ScreenshotsAtOnceTakeDistinctNames) {
  Scratch s;
  ScreenshotPlaces places;
  places.picturesDir = s.root().string();
  const Frame frame{4, 4, std::vector<uint32_t>(16, 0xFF000000)};
  const std::time_t now = 1700000000;  // every shot in the same second
  std::vector<std::vector<fs::path>> taken(2);
  std::vector<std::string> errors(2);
  auto game = [&](int g) {
    for (int i = 0; i < 60; ++i) {
      std::string error;
      const std::optional<fs::path> file = saveScreenshot(frame, places, now, error);
      // A failed shot yields no path but a message, and the loop goes on; the thread's last
      // message is the one kept.
      if (file) taken[g].push_back(*file);
      else errors[g] = error;
    }
  };
  std::thread one(game, 0), two(game, 1);
  one.join();
  two.join();
  EXPECT_EQ(errors[0], "");
  EXPECT_EQ(errors[1], "");
  std::set<fs::path> distinct(taken[0].begin(), taken[0].end());
  distinct.insert(taken[1].begin(), taken[1].end());
  // Two threads with 60 shots each make 120; a path reported twice would collapse in the set.
  EXPECT_EQ(distinct.size(), 120u) << "two shots were reported under one name";
  // A PNG file begins with one non-ASCII byte followed by the letters PNG, hence the offset of 1.
  for (const fs::path& file : distinct) EXPECT_EQ(bytesOf(file).substr(1, 3), "PNG") << file;
  EXPECT_EQ(namesIn(s.root()).size(), 120u) << "a shot left a temporary file, or one was lost";
}

TEST(FileWrites, AScreenshotNeverCreatesAMissingHome) {
  Scratch s;
  ScreenshotPlaces places;
  places.home = (s.root() / "nobody").string();
  std::string error;
  EXPECT_FALSE(saveScreenshot(Frame{1, 1, {0xFF000000}}, places, 0, error));
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(s.root() / "nobody"));
}

TEST(FileWrites, ALoopOfLinksIsReportedAsOne) {
  Scratch s;
  fs::create_symlink("b", s.root() / "a");
  fs::create_symlink("a", s.root() / "b");
  EXPECT_EQ(writeWholeFile(s.root() / "a", "x"), (s.root() / "a").string() + ": cannot be written: a loop of symbolic links");
  // The reader gives the bare reason, while the writer puts the path in front of it.
  EXPECT_EQ(readRegularFile(s.root() / "a", 100).error, "a loop of symbolic links");
  EXPECT_EQ(namesIn(s.root()), (std::set<std::string>{"a", "b"}));
}

TEST(FileWrites, TheSettingsFileNeverCreatesAMissingHome) {
  Scratch s;
  const fs::path home = s.root() / "nobody";
  const char* before = std::getenv("HOME");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = before ? before : "";
  ::setenv("HOME", home.c_str(), 1);
  std::ostringstream err;
  EXPECT_FALSE(rememberWindowSize(home / ".config" / "kliv" / "kliv.cfg", 800, 600, "plopp", err));
  // The environment belongs to the whole process, so later tests need it as it was, including a
  // HOME that was not set at all. The check above is an EXPECT, so a failure there still reaches
  // this line.
  if (before) ::setenv("HOME", saved.c_str(), 1);
  else ::unsetenv("HOME");
  EXPECT_EQ(err.str().rfind("plopp: ", 0), 0u) << err.str();
  EXPECT_NE(err.str().find("the home folder " + home.string() + " does not exist"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(home));
}

}  // namespace
}  // namespace kliv
