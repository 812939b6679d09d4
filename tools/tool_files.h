// Reading and writing whole files for the tools; failures throw SourceError with the file name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kliv::tools {

std::string readWholeFile(const std::filesystem::path& file);
void writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace kliv::tools
