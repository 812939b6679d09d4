#include "frame/pc/keyboard.h"

namespace kliv {

void Keyboard::keyDown(uint8_t scanCode, uint8_t ch) {
  latestScan = scanCode & 0x7F;
  if (ch == 0 && scanCode == 0) return;
  if (buffer.size() < kCapacity) buffer.push_back({ch, scanCode});
}

void Keyboard::keyUp(uint8_t scanCode) { latestScan = (scanCode & 0x7F) | scan::kReleaseBit; }

std::string Keyboard::take() {
  if (buffer.empty()) return {};
  BufferedKey k = buffer.front();
  buffer.pop_front();
  if (k.ch != 0) return std::string(1, static_cast<char>(k.ch));
  return std::string{'\0', static_cast<char>(k.scan)};
}

}  // namespace kliv
