#include "tools/solve/memory_limit.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kliv::tools {

std::optional<uint64_t> parseMemorySize(std::string_view text) {
  uint64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end == text.data()) return std::nullopt;
  std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
  int shift = 0;
  if (unit.size() == 1) {
    switch (unit[0]) {
      case 'k': case 'K': shift = 10; break;
      case 'm': case 'M': shift = 20; break;
      case 'g': case 'G': shift = 30; break;
      case 't': case 'T': shift = 40; break;
      default: return std::nullopt;
    }
  } else if (!unit.empty()) {
    return std::nullopt;
  }
  if (n > (kMostMemoryLimit >> shift)) return std::nullopt;
  const uint64_t bytes = n << shift;
  if (bytes < kLeastMemoryLimit) return std::nullopt;
  return bytes;
}

std::string memorySizeText(uint64_t bytes) {
  static constexpr struct {
    int shift;
    char unit;
  } kUnits[] = {{40, 'T'}, {30, 'G'}, {20, 'M'}, {10, 'K'}};
  for (const auto& u : kUnits)
    if (bytes >= (uint64_t{1} << u.shift) && bytes % (uint64_t{1} << u.shift) == 0)
      return std::to_string(bytes >> u.shift) + u.unit;
  return std::to_string(bytes);
}

uint64_t defaultMemoryLimit() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  uint64_t kib = 0;
  std::string unit;
  while (in >> key >> kib >> unit) {
    if (key == "MemAvailable:") {
      // Rounded down to whole MiB, so that the help and the messages show a plain size.
      const uint64_t bytes = (kib * 1024 / 4 * 3) >> 20 << 20;
      return std::max(bytes, kLeastMemoryLimit);
    }
  }
  return uint64_t{2} << 30;
}

uint64_t residentBytes() {
  // Opened once and read again from its start: the search asks after every batch, and opening
  // the file each time cost more than reading it.
  static const int statm = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (statm < 0) return 0;
  char text[128];
  const ssize_t length = ::pread(statm, text, sizeof text - 1, 0);
  if (length <= 0) return 0;
  text[length] = 0;
  unsigned long long size = 0, resident = 0;
  if (std::sscanf(text, "%llu %llu", &size, &resident) != 2) return 0;
  return static_cast<uint64_t>(resident) * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

uint64_t peakResidentBytes() {
  rusage usage{};
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<uint64_t>(usage.ru_maxrss) * 1024;  // Linux counts it in KiB
}

}  // namespace kliv::tools
