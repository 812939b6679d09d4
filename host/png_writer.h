// Screenshots: a presented frame written as an RGB PNG file.
#pragma once

#include <optional>
#include <string>

namespace kliv {

struct Frame;

// The frame (0xAARRGGBB pixels, alpha dropped) as the bytes of a PNG file; nullopt with error set
// when it is malformed.
std::optional<std::string> encodePng(const Frame& frame, std::string& error);

// Writes the frame to path through the one file writer: whole or not at all, the old file kept
// on a failure. Returns false with error ("PATH: reason") set.
bool writePng(const Frame& frame, const std::string& path, std::string& error);

}  // namespace kliv
