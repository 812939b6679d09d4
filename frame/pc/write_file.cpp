#include "frame/pc/write_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

#include "frame/pc/shown_text.h"
namespace kliv {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kMostLinks = 40;  // as the kernel's own limit on a path's links

std::string reason(int error) { return std::strerror(error); }

// The file a chain of symbolic links ends at (the path itself when it is none); a link whose end
// does not exist yet ends there, so the new file is made where the link points.
std::optional<fs::path> endOfLinks(fs::path p, std::string& why) {
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::error_code ec;
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) {
      why = ec.message();
      return std::nullopt;
    }
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  why = "a loop of symbolic links";
  return std::nullopt;
}

// Syncs a folder, so that a rename in it survives a crash; folders that cannot be opened or
// synced (some file systems) are left as they are: the file itself is synced already.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A name in the target's folder that no other writer picks: the target's own name hidden,
// this process and a random number.
fs::path temporaryName(const fs::path& target, std::mt19937_64& random) {
  char tail[64];
  std::snprintf(tail, sizeof tail, ".%ld.%016llx.tmp", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(random()));
  // Appended piece by piece: GCC 12 warns falsely about the temporaries of a + b + c.
  std::string name = ".";
  name += target.filename().string();
  name += tail;
  return target.parent_path() / name;
}

}  // namespace

FileWriter::FileWriter(const fs::path& target) : shown_(target) {
  std::string why;
  const std::optional<fs::path> end = endOfLinks(target, why);
  if (!end) {
    fail(why);
    return;
  }
  final_ = *end;
  struct stat st;
  const bool exists = ::stat(final_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    fail("is a directory");
    return;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a fifo has no folder entry to replace: it takes the bytes as they come.
    inPlace_ = true;
    writing_ = final_;
    fd_ = ::open(final_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) fail(reason(errno));
    return;
  }
  if (final_.filename().empty()) {
    fail("is not a file name");
    return;
  }
  std::random_device seed;
  std::mt19937_64 random((static_cast<uint64_t>(seed()) << 32) ^ seed() ^ static_cast<uint64_t>(::getpid()));
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    writing_ = temporaryName(final_, random);
    // 0666 less the umask, as any new file; an existing target's mode is taken over below.
    // Appending: a program this one starts may add to the file in between (a shared tone log).
    fd_ = ::open(writing_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int e = errno;
    writing_.clear();
    fail(reason(e));
    return;
  }
  if (exists && ::fchmod(fd_, st.st_mode & 07777) != 0) fail(reason(errno));
}

FileWriter::~FileWriter() {
  if (!done_) abandon();
}

bool FileWriter::fail(const std::string& why) {
  if (error_.empty()) error_ = shownText(shown_.string(), kLongestShownPath) + ": cannot be written: " + why;
  return false;
}

bool FileWriter::drain() {
  std::size_t at = 0;
  while (at < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + at, buffer_.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      buffer_.clear();
      return fail(n < 0 ? reason(errno) : "nothing could be written");
    }
    at += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return true;
}

bool FileWriter::write(std::string_view bytes) {
  if (!ok() || done_ || prepared_) return false;
  buffer_.append(bytes);
  return buffer_.size() < kBufferSize || drain();
}

bool FileWriter::flush() { return ok() && !done_ && !prepared_ && drain(); }

bool FileWriter::prepare() {
  if (prepared_) return ok();
  prepared_ = true;
  if (!ok() || done_) return false;
  if (!drain()) return false;
  // A device or a fifo may not be syncable; what it took is all there is to check.
  if (::fsync(fd_) != 0 && !(inPlace_ && (errno == EINVAL || errno == EROFS || errno == ENOTSUP)))
    fail(reason(errno));
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0 && errno != EINTR) fail(reason(errno));
  return ok();
}

std::string FileWriter::publish() {
  if (!prepared_ && !prepare()) {
    abandon();
    return error_;
  }
  if (!ok()) {
    abandon();
    return error_;
  }
  if (!inPlace_) {
    if (::rename(writing_.c_str(), final_.c_str()) != 0) {
      fail(reason(errno));
      abandon();
      return error_;
    }
    syncFolder(final_.parent_path());
  }
  done_ = true;
  return "";
}

std::string FileWriter::commit() {
  prepare();
  return publish();
}

void FileWriter::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Only the temporary file is ours to remove; a target written in place stays.
  if (!inPlace_ && !writing_.empty() && !done_) ::unlink(writing_.c_str());
  done_ = true;
  if (error_.empty()) error_ = shownText(shown_.string(), kLongestShownPath) + ": not written";
}

std::string writeWholeFile(const fs::path& target, std::string_view bytes) {
  FileWriter w(target);
  w.write(bytes);
  return w.commit();
}

std::string writeFilesTogether(std::span<const FileBytes> files) {
  std::vector<std::unique_ptr<FileWriter>> writers;
  for (const FileBytes& f : files) {
    writers.push_back(std::make_unique<FileWriter>(f.target));
    writers.back()->write(f.bytes);
    if (!writers.back()->prepare()) return writers.back()->error();
  }
  for (auto& w : writers) {
    const std::string error = w->publish();
    if (!error.empty()) return error;
  }
  return "";
}

std::optional<fs::path> writeNewFile(const std::function<fs::path(int)>& nameFor, std::string_view bytes,
                                     std::string& error, int tries) {
  const fs::path first = nameFor(1);
  // The bytes are made whole under a hidden name of the folder first, which no link resolves.
  std::string hidden = ".";
  hidden += first.filename().string();
  hidden += ".new";
  FileWriter w(first.parent_path() / hidden);
  w.write(bytes);
  if (!w.prepare()) {
    error = w.error();
    return std::nullopt;
  }
  // A hard link takes a name only when it is free, atomically; the temporary name then goes.
  for (int n = 1; n <= tries; ++n) {
    const fs::path name = n == 1 ? first : nameFor(n);
    if (::link(w.writingPath().c_str(), name.c_str()) == 0) {
      ::unlink(w.writingPath().c_str());
      syncFolder(name.parent_path());
      return name;
    }
    if (errno != EEXIST) {
      error = shownText(name.string(), kLongestShownPath) + ": cannot be written: " + reason(errno);
      return std::nullopt;
    }
  }
  error = shownText(first.string(), kLongestShownPath) + ": cannot be written: " + std::to_string(tries) + " names taken";
  return std::nullopt;
}

namespace {

ssize_t writeToWriter(void* cookie, const char* bytes, size_t size) {
  auto* writer = static_cast<FileWriter*>(cookie);
  if (!writer->write(std::string_view(bytes, size))) {
    errno = EIO;
    return -1;
  }
  return static_cast<ssize_t>(size);
}

}  // namespace

FileWriterStream::FileWriterStream(const fs::path& target) : std::ostream(nullptr), writer_(target), buffer_(writer_) {
  rdbuf(&buffer_);
  if (!writer_.ok()) setstate(std::ios::badbit);
}

FileWriterStream::~FileWriterStream() = default;

std::string FileWriterStream::finish() {
  flush();
  return writer_.commit();
}

FileWriterStream::Buffer::int_type FileWriterStream::Buffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  return writer_.write(std::string_view(&ch, 1)) ? c : traits_type::eof();
}

std::streamsize FileWriterStream::Buffer::xsputn(const char* s, std::streamsize n) {
  return writer_.write(std::string_view(s, static_cast<std::size_t>(n))) ? n : 0;
}

int FileWriterStream::Buffer::sync() { return writer_.flush() ? 0 : -1; }

std::FILE* openWriterStream(FileWriter& writer) {
  if (!writer.ok()) return nullptr;
  cookie_io_functions_t io{};
  io.write = writeToWriter;
  return ::fopencookie(&writer, "w", io);
}

}  // namespace kliv
