// The keyboard of the emulated PC: the BIOS-style key buffer read by readKey and the latest
// XT set-1 scan code read by readScanCode. Hosts feed key events; the game only reads.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <string>
#include <vector>

namespace kliv {

// One buffered key: a code page 437 character, or 0 for an extended key, plus its scan code.
struct BufferedKey {
  uint8_t ch = 0;
  uint8_t scan = 0;
  bool repeat = false;  // a held key's typematic repeat: bookkeeping, not part of what is read
  bool operator==(const BufferedKey& o) const { return ch == o.ch && scan == o.scan; }
};

// A change a host makes to the keyboard, kept while the keyboard holds events back.
struct KeyEvent {
  enum class Kind : uint8_t { Down, Up, BufferOnly, Latest, AllReleased };
  Kind kind = Kind::Down;
  uint8_t scan = 0, ch = 0;
  bool repeat = false;  // Down and BufferOnly: a typematic repeat of a held key
  bool operator==(const KeyEvent&) const = default;
};

struct Keyboard {
  static constexpr std::size_t kCapacity = 15;  // a full buffer drops further keys

  std::deque<BufferedKey> buffer;
  // Before the first event the latest code reads as a release, so a flush never hangs at start.
  uint8_t latestScan = 0x80;

  // While holding, the events hosts deliver are kept and applied in their order at release()
  // (a departure of ours, docs/departures.md).
  // A game-loop pass holds them during its own work: otherwise a key that falls due between the
  // steering (which empties the buffer) and the next pass's Esc test would be lost, and a pass
  // that locks to the host's rhythm could swallow every Esc.
  bool holding = false;
  std::vector<KeyEvent> held;

  // A key went down (or repeats): make code, and one buffered key unless ch and scan are both 0
  // (keys such as Shift that only change the scan code).
  //
  // A repeat's buffered key gives way to a newer press: when a key press is buffered, the
  // repeats still unread ahead of it leave the buffer (a departure of ours, docs/departures.md).
  // A held steering key repeats many times a pass, and the Esc test reads only the first key
  // of a pass: a repeat standing ahead of an Esc would have swallowed it.
  void keyDown(uint8_t scan, uint8_t ch, bool repeat = false);
  void keyUp(uint8_t scan);
  // A key into the buffer without touching the latest scan code (text that arrives apart from
  // its key event).
  void bufferOnly(uint8_t ch, uint8_t scan, bool repeat = false);
  void setLatestScan(uint8_t code);
  // Keys let go while nobody was told: the latest code reads as a release.
  void markAllReleased();

  void hold() { holding = true; }
  void release();

  // readKey: "" when empty, one character, or "\0" + scan code for an extended key.
  std::string take();
  bool waiting() const { return !buffer.empty(); }

 private:
  void deliver(const KeyEvent& e);
  void apply(const KeyEvent& e);
};

// Releases the keyboard's held events if the scope is left by an exception (a transfer of
// control out of a game-loop pass); a scope left normally keeps holding them.
class ReleaseOnTransfer {
 public:
  explicit ReleaseOnTransfer(Keyboard& kb) : kb_(kb), before_(std::uncaught_exceptions()) {}
  ~ReleaseOnTransfer() {
    if (std::uncaught_exceptions() > before_) kb_.release();
  }
  ReleaseOnTransfer(const ReleaseOnTransfer&) = delete;
  ReleaseOnTransfer& operator=(const ReleaseOnTransfer&) = delete;

 private:
  Keyboard& kb_;
  int before_;
};

// Set-1 make codes the programs test.
namespace scan {
constexpr uint8_t kEscape = 1, kBackspace = 14, kTab = 15, kReturn = 28, kSpace = 57;
constexpr uint8_t kF1 = 59, kF10 = 68, kF11 = 87, kF12 = 88;
constexpr uint8_t kPad7 = 71, kPad8 = 72, kPad9 = 73, kPadMinus = 74, kPad4 = 75, kPad5 = 76,
                  kPad6 = 77, kPadPlus = 78, kPad1 = 79, kPad2 = 80, kPad3 = 81, kPad0 = 82;
constexpr uint8_t kReleaseBit = 0x80;
}  // namespace scan

}  // namespace kliv
