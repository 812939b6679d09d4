/*
 * Turns key events into a key buffer and a latest scan code. Each event method packs its arguments
 * into a KeyEvent for deliver, which applies it at once or, while holding is set, queues it until
 * release replays the queue in arrival order. take removes one key a call, oldest first.
 */
#include "frame/pc/keyboard.h"

namespace kliv {

void Keyboard::keyDown(uint8_t scanCode, uint8_t ch, bool repeat) {
  deliver({KeyEvent::Kind::Down, scanCode, ch, repeat});
}

void Keyboard::keyUp(uint8_t scanCode) { deliver({KeyEvent::Kind::Up, scanCode, 0}); }

void Keyboard::bufferOnly(uint8_t ch, uint8_t scanCode, bool repeat) {
  deliver({KeyEvent::Kind::BufferOnly, scanCode, ch, repeat});
}

void Keyboard::setLatestScan(uint8_t code) { deliver({KeyEvent::Kind::Latest, code, 0}); }

void Keyboard::markAllReleased() { deliver({KeyEvent::Kind::AllReleased, 0, 0}); }

void Keyboard::release() {
  holding = false;
  for (const KeyEvent& e : held) apply(e);
  held.clear();
}

void Keyboard::deliver(const KeyEvent& e) {
  if (holding)
    held.push_back(e);
  else
    apply(e);
}

void Keyboard::apply(const KeyEvent& e) {
  const auto push = [this, &e](uint8_t ch, uint8_t scanCode) {
    // A repeat never stands ahead of a newer press (see keyDown).
    if (!e.repeat) std::erase_if(buffer, [](const BufferedKey& k) { return k.repeat; });
    // Repeats are erased before this size test, so a press finds room even behind 15 unread
    // repeats and is then the only key left.
    if (buffer.size() < kCapacity) buffer.push_back({ch, scanCode, e.repeat});
  };
  switch (e.kind) {
    case KeyEvent::Kind::Down:
      latestScan = e.scan & 0x7F;
      if (e.ch != 0 || e.scan != 0) push(e.ch, e.scan);
      break;
    case KeyEvent::Kind::Up:
      latestScan = (e.scan & 0x7F) | scan::kReleaseBit;
      break;
    case KeyEvent::Kind::BufferOnly:
      push(e.ch, e.scan);
      break;
    case KeyEvent::Kind::Latest:
      latestScan = e.scan;
      break;
    case KeyEvent::Kind::AllReleased:
      // Setting only the top bit keeps the key's code: 72 becomes 200, which ends flushKeyboard's
      // wait for 100 or more.
      latestScan |= scan::kReleaseBit;
      break;
  }
}

std::string Keyboard::take() {
  if (buffer.empty()) return {};
  BufferedKey k = buffer.front();
  buffer.pop_front();
  if (k.ch != 0) return std::string(1, static_cast<char>(k.ch));
  // The character list keeps the leading zero byte, so the result has length 2 and is not taken
  // for an empty buffer.
  return std::string{'\0', static_cast<char>(k.scan)};
}

}  // namespace kliv
