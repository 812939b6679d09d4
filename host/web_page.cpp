#include "host/web_page.h"

#include <emscripten.h>

#include <array>

// The page's script keeps one object, KlivPage; each call below is one of its methods.
EM_JS(int, kliv_page_take_event, (char* code, char* text, int size), {
  const e = KlivPage.takeEvent();
  if (!e) return 0;
  stringToUTF8(e.code || "", code, size);
  stringToUTF8(e.text || "", text, size);
  return e.flags;
});
EM_JS(void, kliv_page_clear_events, (), { KlivPage.clearEvents(); });
EM_JS(int, kliv_page_gamepad, (int* out), {
  const s = KlivPage.gamepad();
  if (!s) return 0;
  for (let i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = s[i];
  return 1;
});
EM_JS(void, kliv_page_show_frame, (const uint8_t* rgba, int width, int height, double aspect), {
  KlivPage.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, aspect);
});
EM_JS(void, kliv_page_play_tone, (double inSeconds, double seconds, double frequency), {
  KlivPage.playTone(inSeconds, seconds, frequency);
});
EM_JS(void, kliv_page_set_sound, (int muted, double volume), { KlivPage.setSound(!!muted, volume); });
EM_JS(int, kliv_page_paused, (), { return KlivPage.paused() ? 1 : 0; });
EM_ASYNC_JS(void, kliv_page_wait_frame, (), { await KlivPage.nextFrame(); });

namespace kliv::page {
namespace {

// The flags of an event as the page packs them.
constexpr int kIsKey = 1, kDown = 2, kNumLock = 4, kCtrl = 8, kAlt = 16, kKeysLost = 32;

}  // namespace

EventKind takeEvent(KeyEvent& key) {
  std::array<char, 64> code{}, text{};
  const int flags = kliv_page_take_event(code.data(), text.data(), static_cast<int>(code.size()));
  if (flags & kKeysLost) return EventKind::KeysLost;
  if (!(flags & kIsKey)) return EventKind::None;
  key.down = flags & kDown;
  key.numLock = flags & kNumLock;
  key.ctrl = flags & kCtrl;
  key.alt = flags & kAlt;
  key.code = code.data();
  key.text = text.data();
  return EventKind::Key;
}

void clearEvents() { kliv_page_clear_events(); }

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

bool paused() { return kliv_page_paused() != 0; }

void waitForFrame() { kliv_page_wait_frame(); }

void waitMilliseconds(int ms) { emscripten_sleep(static_cast<unsigned>(ms)); }

double nowMs() { return emscripten_get_now(); }

}  // namespace kliv::page
