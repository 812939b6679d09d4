// The steering codes the solver holds, as a person at the keypad would press them, and what
// makes a recording look like a person's: every code held for a few passes, never the give-up
// key.
#pragma once

#include <cstdint>
#include <vector>

namespace kliv::tools {

constexpr int kRecordingOffset = 5;  // a recording byte is its steering code plus this
constexpr int kBrakeCode = 76;
constexpr int kReleaseCode = 200;  // keypad 8 let go: steers nothing
constexpr int kGiveUpCode = 57;    // Space: the bubble bursts
constexpr int kShortestHold = 4;   // passes: quicker than this no hand changes keys

// The eight directions of the keypad, then the brake and the released key.
constexpr int kHeldCodes[] = {71, 72, 73, 75, 77, 79, 80, 81, kBrakeCode, kReleaseCode};

inline uint8_t recordingByte(int code) { return static_cast<uint8_t>(code + kRecordingOffset); }

// One stretch of a recording: a code held for some passes.
struct Hold {
  int code = kReleaseCode;
  int passes = 0;
};

// The recording's bytes as stretches of equal codes.
std::vector<Hold> holdsOf(const std::vector<uint8_t>& recording);

// The stretches one after the other as bytes.
std::vector<uint8_t> bytesOf(const std::vector<Hold>& holds);

}  // namespace kliv::tools
