// The one way every program and tool writes a file: the new bytes go to a uniquely named
// temporary file in the target's folder, every write and the close are checked, the file is
// synced and then renamed over the target. A failure removes only the temporary file: the target
// is as it was, whole. A device, fifo or other non-regular target is written in place and never
// removed. A symbolic link stays a link: the file it leads to is replaced, keeping its mode.
//
// Every error is one text "TARGET: reason", for the caller to put its program's name before.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace kliv {

class FileWriter {
 public:
  // Opens the temporary file (or the non-regular target itself); a failure is kept in error().
  explicit FileWriter(const std::filesystem::path& target);
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;
  // Without a commit the temporary file is removed and the target left alone.
  ~FileWriter();

  // Appends bytes; false once anything has failed (the first failure is the one kept).
  bool write(std::string_view bytes);
  // Writes what is buffered through to the file, so that another process appending to
  // writingPath() continues after it.
  bool flush();
  // Sync and close, then rename over the target: "" or the error. Once only.
  std::string commit();
  // The first half of commit: everything written, synced and closed, nothing renamed yet; a
  // pair of files is made ready both before either replaces its target.
  bool prepare();
  // The second half: the rename. "" or the error.
  std::string publish();
  // Gives up: the temporary file is removed now.
  void abandon();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::filesystem::path& target() const { return shown_; }
  // Where the bytes are going now: the temporary file, or the target when it is written in place.
  const std::filesystem::path& writingPath() const { return writing_; }

 private:
  bool fail(const std::string& reason);
  bool drain();

  std::filesystem::path shown_;    // the target as the caller named it, for messages
  std::filesystem::path final_;    // the file the rename replaces (a link's end)
  std::filesystem::path writing_;  // the temporary file, or final_ in place
  std::string buffer_;
  std::string error_;
  int fd_ = -1;
  bool inPlace_ = false;
  bool prepared_ = false;
  bool done_ = false;
};

// The whole file at once: "" or the error.
std::string writeWholeFile(const std::filesystem::path& target, std::string_view bytes);

// Files that belong together (a picture's size and image file): every one written and synced
// before any replaces its target, so a failure leaves all the old ones. "" or the first error.
struct FileBytes {
  std::filesystem::path target;
  std::string_view bytes;
};
std::string writeFilesTogether(std::span<const FileBytes> files);

// A new file that replaces nothing: the first of nameFor(1), nameFor(2), ... that is free when
// it is taken, so two writers at once never take one name (at most `tries` names are tried).
// The file, or nullopt with error set.
std::optional<std::filesystem::path> writeNewFile(const std::function<std::filesystem::path(int)>& nameFor,
                                                  std::string_view bytes, std::string& error, int tries = 10000);

// An output stream over a FileWriter of its own, for code that writes with <<: a flush writes
// through, finish() commits.
class FileWriterStream : public std::ostream {
 public:
  explicit FileWriterStream(const std::filesystem::path& target);
  ~FileWriterStream() override;
  // Flushes and commits: "" or the error.
  std::string finish();
  FileWriter& writer() { return writer_; }

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(FileWriter& w) : writer_(w) {}

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    FileWriter& writer_;
  };
  FileWriter writer_;
  Buffer buffer_;
};

// A stdio stream over a FileWriter, for code that prints with fprintf (traces): the bytes go to
// the writer, whose commit ends it. Null (with the writer's error set) when stdio cannot open it.
std::FILE* openWriterStream(FileWriter& writer);

}  // namespace kliv
