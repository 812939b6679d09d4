/*
 * Binds the functions of kliv::page to methods of the script's KlivPage object: small JavaScript
 * bodies convert strings and arrays at the border, and the C++ functions wrap their results in
 * proper types. The waits suspend the C++ stack until a JavaScript promise settles, which lets the
 * browser run. hostStore offers the page's stored values as a SmallStore, and one exported
 * function is there for the page to call.
 */
#include "host/web_page.h"

#include "host/store.h"
#include "host/window_layout.h"

#include <emscripten.h>

#include <array>
#include <vector>

// The page's script keeps one object, KlivPage; each call below is one of its methods.
EM_JS(int, kliv_page_take_event, (char* code, char* text, int size), {
  const e = KlivPage.takeEvent();
  if (!e) return 0;
  stringToUTF8(e.code || "", code, size);
  stringToUTF8(e.text || "", text, size);
  return e.flags;
});
EM_JS(void, kliv_page_clear_events, (), { KlivPage.clearEvents(); });
// The pointer is a byte address while HEAP32 counts in ints, hence the shift by 2; the array
// behind it must hold four ints.
EM_JS(int, kliv_page_gamepad, (int* out), {
  const s = KlivPage.gamepad();
  if (!s) return 0;
  for (let i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = s[i];
  return 1;
});
// subarray makes a view of the program's memory, not a copy, so later writes to the buffer show
// through it. At four bytes a pixel, 320 x 200 spans 256000 bytes.
EM_JS(void, kliv_page_show_frame, (const uint8_t* rgba, int width, int height, double aspect), {
  KlivPage.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, aspect);
});
EM_JS(void, kliv_page_play_tone, (double inSeconds, double seconds, double frequency), {
  KlivPage.playTone(inSeconds, seconds, frequency);
});
EM_JS(void, kliv_page_set_sound, (int muted, double volume), { KlivPage.setSound(!!muted, volume); });
EM_JS(void, kliv_page_set_scaling, (const char* name), { KlivPage.setScaling(UTF8ToString(name)); });
EM_JS(int, kliv_page_paused, (), { return KlivPage.paused() ? 1 : 0; });
EM_JS(int, kliv_page_frame_due, (), { return KlivPage.frameDue() ? 1 : 0; });
EM_JS(void, kliv_page_frame_taken, (), { KlivPage.frameTaken(); });
// Page code runs while these wait, so the pause state and the event queue may have changed when
// they return.
EM_ASYNC_JS(void, kliv_page_wait_frame, (), { await KlivPage.nextFrame(); });
EM_ASYNC_JS(int, kliv_page_wait_event, (int ms), { return (await KlivPage.nextEvent(ms)) ? 1 : 0; });
EM_ASYNC_JS(void, kliv_page_wait_resumed, (), { await KlivPage.resumed(); });
// -1: nothing stored; else the length, the text copied as far as size allows.
EM_JS(int, kliv_page_read_stored, (const char* name, char* out, int size), {
  const v = KlivPage.readStored(UTF8ToString(name));
  if (v === null) return -1;
  stringToUTF8(v, out, size);
  return lengthBytesUTF8(v);
});
EM_JS(void, kliv_page_write_stored, (const char* name, const char* value), {
  KlivPage.writeStored(UTF8ToString(name), UTF8ToString(value));
});

namespace kliv::page {
namespace {

// The flags of an event as the page packs them.
constexpr int kIsKey = 1, kDown = 2, kNumLock = 4, kCtrl = 8, kAlt = 16, kKeysLost = 32, kRepeat = 64;

}  // namespace

// The flags tell the kinds apart: 11 is a key (1) going down (2) with Ctrl (8), 32 means lost
// keys, 0 an empty queue. The caller's event is written only when the result is Key. Code and text
// are each cut to 63 bytes and a terminator.
EventKind takeEvent(KeyEvent& key) {
  std::array<char, 64> code{}, text{};
  const int flags = kliv_page_take_event(code.data(), text.data(), static_cast<int>(code.size()));
  if (flags & kKeysLost) return EventKind::KeysLost;
  if (!(flags & kIsKey)) return EventKind::None;
  key.down = flags & kDown;
  key.numLock = flags & kNumLock;
  key.ctrl = flags & kCtrl;
  key.alt = flags & kAlt;
  key.repeat = flags & kRepeat;
  key.code = code.data();
  key.text = text.data();
  return EventKind::Key;
}

void clearEvents() { kliv_page_clear_events(); }

// Each direction has its own bit, so diagonals combine: 5 in s[2] is left and up. Without a pad
// the default PadState comes back, disconnected and centred.
PadState gamepad() {
  // connected, x, y, then the d-pad and the two buttons as bits.
  std::array<int, 4> s{};
  PadState p;
  if (!kliv_page_gamepad(s.data())) return p;
  p.connected = true;
  p.x = s[0];
  p.y = s[1];
  p.left = s[2] & 1;
  p.right = s[2] & 2;
  p.up = s[2] & 4;
  p.down = s[2] & 8;
  p.button1 = s[3] & 1;
  p.button2 = s[3] & 2;
  return p;
}

void showFrame(const uint8_t* rgba, int width, int height, double aspect) {
  kliv_page_show_frame(rgba, width, height, aspect);
}

void playTone(double inSeconds, double seconds, double frequency) { kliv_page_play_tone(inSeconds, seconds, frequency); }

void setSound(bool muted, double volume) { kliv_page_set_sound(muted ? 1 : 0, volume); }

void setScaling(const char* name) { kliv_page_set_scaling(name); }

bool paused() { return kliv_page_paused() != 0; }

bool frameDue() { return kliv_page_frame_due() != 0; }

void frameTaken() { kliv_page_frame_taken(); }

void waitForFrame() { kliv_page_wait_frame(); }

bool waitForEvent(int ms) { return kliv_page_wait_event(ms) != 0; }

void waitUntilResumed() { kliv_page_wait_resumed(); }

// Reads again with a larger buffer until the value and its terminator fit: 300 bytes fail the
// first try at 256 and are returned from the second at 301. An empty stored value gives an empty
// string; only a missing one gives nullopt.
std::optional<std::string> readStored(const std::string& name) {
  std::vector<char> text(256);
  for (;;) {
    const int n = kliv_page_read_stored(name.c_str(), text.data(), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    if (n < static_cast<int>(text.size())) return std::string(text.data(), static_cast<std::size_t>(n));
    text.resize(static_cast<std::size_t>(n) + 1);
  }
}

void writeStored(const std::string& name, const std::string& value) { kliv_page_write_stored(name.c_str(), value.c_str()); }

void waitMilliseconds(int ms) { emscripten_sleep(static_cast<unsigned>(ms)); }

double nowMs() { return emscripten_get_now(); }

}  // namespace kliv::page

namespace kliv {
namespace {

class PageStore final : public SmallStore {
 public:
  std::optional<std::string> read(const std::string& name) override { return page::readStored(name); }
  void write(const std::string& name, const std::string& value) override { page::writeStored(name, value); }
};

}  // namespace

// Built at the first call and shared by all callers, who must not delete it.
SmallStore* hostStore() {
  static PageStore store;
  return &store;
}

}  // namespace kliv

// The page's sharp scaling takes its whole factors from the window's arithmetic: x * 4096 + y.
extern "C" EMSCRIPTEN_KEEPALIVE int kliv_page_prescale(int frameWidth, int frameHeight, int shownWidth, int shownHeight,
                                                       int maxSide) {
  // Factors 3 and 2 give 12290, from which dividing by 4096 returns 3, remainder 2; this holds
  // while y stays below 4096.
  const kliv::Prescale p = kliv::sharpPrescale(frameWidth, frameHeight, shownWidth, shownHeight, maxSide);
  return p.x * 4096 + p.y;
}
