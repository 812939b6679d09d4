/*
 * Moves whole files between disk and memory for the tools, byte for byte, turning each failure it
 * detects into a SourceError.
 */
#include "tools/tool_files.h"

#include <fstream>

#include "frame/pc/read_file.h"
#include "tools/source_text.h"

namespace kliv::tools {

std::string readWholeFile(const std::filesystem::path& file) {
  const FileRead read = readRegularFile(file, kLargestToolInput);
  if (!read.ok()) throw SourceError(file.string() + ": " + read.error);
  return std::string(read.bytes.begin(), read.bytes.end());
}

void writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  // Opening already empties an existing file, so its old contents are lost even if the write then
  // fails.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw SourceError(file.string() + ": cannot be written");
}

}  // namespace kliv::tools
