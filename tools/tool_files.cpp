#include "tools/tool_files.h"

#include <fstream>
#include <iterator>

#include "tools/source_text.h"

namespace kliv::tools {

std::string readWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SourceError(file.string() + ": cannot be read");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw SourceError(file.string() + ": read error");
  return bytes;
}

void writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw SourceError(file.string() + ": cannot be written");
}

}  // namespace kliv::tools
