/*
 * Wraps the shared file reader and writer so that the errors they hand back as results become
 * thrown SourceErrors.
 */
#include "tools/tool_files.h"

#include "frame/pc/read_file.h"
#include "frame/pc/write_file.h"
#include "tools/source_text.h"

namespace kliv::tools {

std::string readWholeFile(const std::filesystem::path& file) {
  const FileRead read = readRegularFile(file, kLargestToolInput);
  if (!read.ok()) throw SourceError(file.string() + ": " + read.error);
  return std::string(read.bytes.begin(), read.bytes.end());
}

void writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  // The kliv:: is needed: unqualified, the name would mean this function, which returns nothing.
  const std::string error = kliv::writeWholeFile(file, bytes);
  if (!error.empty()) throw SourceError(error);
}

}  // namespace kliv::tools
