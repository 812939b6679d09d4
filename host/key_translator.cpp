#include "host/key_translator.h"

#include <array>
#include <string>

#include "frame/pc/cp437.h"
#include "frame/pc/keyboard.h"

namespace kliv {
namespace {

struct SteeringKey {
  uint8_t letterScan;
  uint8_t padScan;
};
constexpr std::array kSteeringBlock{
    SteeringKey{16, scan::kPad7}, SteeringKey{17, scan::kPad8}, SteeringKey{18, scan::kPad9},
    SteeringKey{30, scan::kPad4}, SteeringKey{31, scan::kPad5}, SteeringKey{32, scan::kPad6},
    SteeringKey{44, scan::kPad1}, SteeringKey{45, scan::kPad2}, SteeringKey{46, scan::kPad3},
};

}  // namespace

std::optional<std::size_t> KeyTranslator::boundAction(const KeyInfo& key) const {
  if (key.scan == 0) return std::nullopt;
  for (std::size_t i = 0; i < bound_.size(); ++i)
    if (bound_[i] == key.scan) return i;
  return std::nullopt;
}

uint8_t KeyTranslator::reportedScan(const KeyInfo& key) const {
  // The player's own keys first: they were chosen on purpose (docs/departures.md).
  if (const std::optional<std::size_t> a = boundAction(key)) return kBindable[*a].scan;
  // A laptop without a keypad must be able to steer: a departure of ours (docs/departures.md).
  if (letterSteering_ && key.kind == KeyKind::Text) {
    for (const SteeringKey& s : kSteeringBlock)
      if (s.letterScan == key.scan) return s.padScan;
  }
  return key.scan;
}

void KeyTranslator::keyDown(Keyboard& kb, const KeyInfo& key, KeyModifiers mods, bool repeat) {
  awaiting_ = Awaiting::Nothing;
  const uint8_t reported = reportedScan(key);
  if (reported == kLeaveScan && key.scan != kLeaveScan && key.kind != KeyKind::Modifier) {
    // A key bound to leaving is Esc, its character included.
    kb.keyDown(kLeaveScan, 27, repeat);
    awaiting_ = Awaiting::Swallow;
    return;
  }
  switch (key.kind) {
    case KeyKind::Modifier:
      kb.setLatestScan(reported);
      return;
    case KeyKind::Extended:
      kb.keyDown(key.scan, 0, repeat);
      break;
    case KeyKind::Fixed:
      kb.keyDown(key.scan, key.ch, repeat);
      break;
    case KeyKind::Keypad:
      kb.keyDown(key.scan, mods.numLock ? key.ch : 0, repeat);
      break;
    case KeyKind::Text:
      kb.setLatestScan(reported);
      if (mods.alt) {
        // Alt with a character key is an extended key, as the BIOS buffers it.
        kb.bufferOnly(0, key.scan, repeat);
      } else if (mods.ctrl) {
        if (key.ch >= 'a' && key.ch <= 'z') kb.bufferOnly(static_cast<uint8_t>(key.ch - 'a' + 1), key.scan, repeat);
      } else {
        awaiting_ = Awaiting::Text;
        awaitingScan_ = key.scan;
        awaitingRepeat_ = repeat;
        return;
      }
      break;
  }
  kb.setLatestScan(reported);
  // Whatever text the system still sends for this key is already in the buffer.
  awaiting_ = Awaiting::Swallow;
}

void KeyTranslator::keyDownTyping(Keyboard& kb, const KeyInfo& key, bool repeat) {
  KeyModifiers mods;
  mods.numLock = true;
  keyDown(kb, key, mods, repeat);
  if (awaiting_ == Awaiting::Text) character(kb, key.ch);
  awaiting_ = Awaiting::Nothing;
}

void KeyTranslator::keyUp(Keyboard& kb, const KeyInfo& key) {
  awaiting_ = Awaiting::Nothing;
  kb.keyUp(reportedScan(key));
}

void KeyTranslator::text(Keyboard& kb, std::string_view utf8) {
  if (awaiting_ == Awaiting::Swallow) {
    awaiting_ = Awaiting::Nothing;
    return;
  }
  for (char c : cp437(utf8))
    if (c != 0) character(kb, static_cast<uint8_t>(c));
}

void KeyTranslator::character(Keyboard& kb, uint8_t ch) {
  if (awaiting_ == Awaiting::Text) {
    kb.bufferOnly(ch, awaitingScan_, awaitingRepeat_);
    awaiting_ = Awaiting::Nothing;
  } else {
    // Text without a key of its own (an input method, a composed character): the key that
    // would carry it, as a character entered on the keypad with Alt has none.
    kb.bufferOnly(ch, keyForCharacter(ch).scan);
  }
}

}  // namespace kliv
