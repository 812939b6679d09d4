// The solver's memory limit: a size as the command line gives it ("2G", "512M", "700000K", plain
// bytes), the default taken from the memory the machine has free, and the memory the process
// holds now, which the search compares with the limit as it grows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kliv::tools {

// The sizes --max-memory accepts: below 64 MiB the game's own copies do not fit; beyond 1 TiB is
// no machine's.
constexpr uint64_t kLeastMemoryLimit = uint64_t{64} << 20;
constexpr uint64_t kMostMemoryLimit = uint64_t{1} << 40;

// A whole number with an optional K, M, G or T (powers of 1024, either case), within the limits
// above; nullopt otherwise.
std::optional<uint64_t> parseMemorySize(std::string_view text);
// The size in the largest unit it is a whole number of: "2G", "1536M", "65536K".
std::string memorySizeText(uint64_t bytes);

// Three quarters of the memory the kernel reports available now, so that a default run leaves the
// machine room; 2 GiB where it reports nothing.
uint64_t defaultMemoryLimit();

// The bytes of the process's memory resident now; 0 where the system does not tell.
uint64_t residentBytes();
// The most bytes the process has held resident so far; 0 where the system does not tell.
uint64_t peakResidentBytes();

}  // namespace kliv::tools
