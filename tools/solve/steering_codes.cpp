/*
 * Run-length codes a recording and expands it again; bytesOf undoes holdsOf byte for byte.
 */
#include "tools/solve/steering_codes.h"

namespace kliv::tools {

std::vector<Hold> holdsOf(const std::vector<uint8_t>& recording) {
  std::vector<Hold> holds;
  for (uint8_t byte : recording) {
    const int code = byte - kRecordingOffset;
    // Starts at 0 because the next line counts this byte too: 76 76 77 gives {71, 2}, {72, 1}.
    if (holds.empty() || holds.back().code != code) holds.push_back({code, 0});
    ++holds.back().passes;
  }
  return holds;
}

std::vector<uint8_t> bytesOf(const std::vector<Hold>& holds) {
  std::vector<uint8_t> bytes;
  for (const Hold& h : holds) bytes.insert(bytes.end(), static_cast<std::size_t>(h.passes), recordingByte(h.code));
  return bytes;
}

}  // namespace kliv::tools
