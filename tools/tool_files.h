// Reading and writing whole files for the tools; failures throw SourceError with the file name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kliv::tools {

// Every file a tool reads is a regular file of at most this size (the data files are kilobytes,
// a picture source a few hundred): a device or a fifo named by mistake is refused, not read.
constexpr std::uintmax_t kLargestToolInput = 64u << 20;

std::string readWholeFile(const std::filesystem::path& file);
// Through the one file writer: whole or not at all, the old file kept on a failure.
void writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace kliv::tools
