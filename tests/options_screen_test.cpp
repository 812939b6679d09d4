// The options screen's keys and what they change, the player's own keys in the key translator,
// the settings they are written to, and the colour aid over a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "frame/pc/keyboard.h"
#include "frame/pc/pc.h"
#include "frame/pc/present.h"
#include "host/colour_aid.h"
#include "host/key_translator.h"
#include "host/options_screen.h"
#include "host/settings.h"
#include "tests/data_root.h"

namespace kliv {
namespace {

KeyInfo key(const char* name) { return *keyByName(name); }

TEST(OptionsScreen, KeysChangeTheSettingsAndSayWhichFileKey) {
  Settings s;
  OptionsScreen screen(s);
  EXPECT_EQ(screen.key(key("Right")), OptionsScreen::Change::None) << "a closed screen takes nothing";
  screen.open();
  using C = OptionsScreen::Change;
  const struct {
    const char* key;
    C change;
    const char* setting;
  } steps[] = {
      {"Right", C::Volume, "volume"},  {"Right", C::Volume, "volume"}, {"Left", C::Volume, "volume"},
      {"Down", C::None, ""},           {"Return", C::Mute, "mute"},    {"KP2", C::None, ""},
      {"Left", C::Scaling, "scaling"}, {"Down", C::None, ""},          {"Space", C::Fullscreen, "fullscreen"},
      {"Down", C::None, ""},           {"Right", C::LetterSteering, "letter-steering"},
      {"Down", C::None, ""},           {"Return", C::ColourAid, "colour-aid"},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.key);
    const C c = screen.key(key(st.key));
    EXPECT_EQ(c, st.change);
    EXPECT_EQ(screen.settingOf(c), st.setting);
  }
  EXPECT_DOUBLE_EQ(s.volume, 0.6);
  EXPECT_TRUE(s.mute);
  EXPECT_EQ(s.scaling, Scaling::Integer);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_FALSE(s.letterSteering);
  EXPECT_TRUE(s.colourAid);
  // Binding the first key: Enter, then the key; Esc while binding keeps the old one and does
  // not close the screen; Delete clears it.
  screen.key(key("Down"));
  ASSERT_EQ(screen.rowText(screen.selected()).find("Taste links oben"), 0u);
  screen.key(key("Return"));
  EXPECT_TRUE(screen.bindingKey());
  EXPECT_EQ(screen.key(key("F5")), C::Binding);
  EXPECT_EQ(screen.settingOf(C::Binding), "key-up-left");
  EXPECT_EQ(s.keyBindings[0], "F5");
  screen.key(key("Return"));
  EXPECT_EQ(screen.key(key("Escape")), C::None);
  EXPECT_TRUE(screen.isOpen());
  EXPECT_EQ(s.keyBindings[0], "F5");
  screen.key(key("Return"));
  EXPECT_EQ(screen.key(key("Delete")), C::Binding);
  EXPECT_EQ(s.keyBindings[0], "");
  // Up from the first row goes round to "Fortschritt löschen"; only Enter or Space clears.
  while (screen.selected() != 0) screen.key(key("Up"));
  screen.key(key("Up"));
  EXPECT_EQ(screen.rowText(screen.selected()), "Fortschritt löschen");
  EXPECT_EQ(screen.key(key("Left")), C::None);
  EXPECT_EQ(screen.key(key("Return")), C::ClearProgress);
  EXPECT_EQ(screen.key(key("F1")), C::Closed);
  EXPECT_FALSE(screen.isOpen());
  screen.open();
  EXPECT_EQ(screen.key(key("Escape")), C::Closed);
}

TEST(OptionsScreen, TheVolumeStaysWithinItsRangeInTenthSteps) {
  Settings s;
  s.volume = 0.93;
  OptionsScreen screen(s);
  screen.open();
  for (int i = 0; i < 3; ++i) screen.key(key("Right"));
  EXPECT_DOUBLE_EQ(s.volume, 1.0);
  for (int i = 0; i < 15; ++i) screen.key(key("Left"));
  EXPECT_DOUBLE_EQ(s.volume, 0.0);
}

// A bound key reports its action's scan code in play and keeps its character for menus; a key
// bound to leaving is Esc, character and all.
TEST(KeyBindings, ABoundKeyReportsItsActionAndTheLeaveKeyIsEsc) {
  KeyBindings b;
  b[1] = "I";          // up
  b[9] = "F5";         // burst
  b[10] = "Backspace"; // leave
  KeyTranslator t;
  t.setBindings(boundScans(b));
  Keyboard kb;
  t.keyDownTyping(kb, key("I"));
  EXPECT_EQ(kb.latestScan, scan::kPad8);
  EXPECT_EQ(kb.take(), "i");
  t.keyUp(kb, key("I"));
  EXPECT_EQ(kb.latestScan, scan::kPad8 | scan::kReleaseBit);
  t.keyDownTyping(kb, key("F5"));
  EXPECT_EQ(kb.latestScan, scan::kSpace);
  kb.take();
  t.keyDownTyping(kb, key("Backspace"));
  EXPECT_EQ(kb.latestScan, scan::kEscape);
  EXPECT_EQ(kb.take(), "\x1b");
  EXPECT_FALSE(kb.waiting());
  // Unbound keys are what they were.
  t.keyDownTyping(kb, key("J"));
  EXPECT_EQ(kb.latestScan, 36);
}

TEST(RememberedSettings, ChangeTheirLinesAndKeepTheComments) {
  testing::DataRoot dir;
  const std::filesystem::path file = dir.path() / "kliv.cfg";
  std::ofstream(file) << "# mine\nvolume = 0.5 \n# also mine\nunknown = 3\n";
  Settings s;
  s.volume = 0.7;
  s.colourAid = true;
  s.keyBindings[4] = "KP0";
  std::ostringstream err;
  ASSERT_TRUE(rememberSettings(file, s, {"volume", "colour-aid", "key-brake"}, "kliv", err)) << err.str();
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "# mine\nvolume = 0.7\n# also mine\nunknown = 3\ncolour-aid = yes\nkey-brake = KP0\n");
  Settings back;
  std::ostringstream reports;
  readSettings(text, "kliv.cfg", back, {}, reports);
  EXPECT_DOUBLE_EQ(back.volume, 0.7);
  EXPECT_TRUE(back.colourAid);
  EXPECT_EQ(back.keyBindings[4], "KP0");
  readSettings("key-up = Nichtda\n", "kliv.cfg", back, {}, reports);
  EXPECT_NE(reports.str().find("kliv.cfg:1: key-up: 'Nichtda' is not a key's name"), std::string::npos) << reports.str();
}

// Over the presented frame only, and only in play: each class its own marks, free colours and
// the status band untouched.
TEST(ColourAid, MarksEachClassInPlayAndNothingElse) {
  Pc pc;
  pc.setMode(DisplayMode::High640x480);
  pc.filledBox(10, 10, 60, 60, 4);     // deadly red
  pc.filledBox(100, 10, 150, 60, 7);   // wall
  pc.filledBox(200, 10, 250, 60, 8);   // fragile wall
  pc.filledBox(300, 10, 350, 60, 15);  // exit
  pc.filledBox(0, 420, 639, 479, 4);   // the status band, in a deadly colour
  const Frame plain = presentFrame(pc.video, true, 16);
  Frame frame = plain;
  Pc::PlayView view;
  drawColourAid(frame, pc.video, view);
  EXPECT_EQ(frame.rgba, plain.rgba) << "nothing while no level is in play";
  view = {true, 500, 200, 10, 409};
  drawColourAid(frame, pc.video, view);
  const auto changed = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const std::size_t at = static_cast<std::size_t>(y + 16) * frame.width + x + 16;
        n += frame.rgba[at] != plain.rgba[at];
      }
    return n;
  };
  EXPECT_GT(changed(10, 10, 60, 60), 51 * 51 / 8) << "deadly: hatched all over";
  EXPECT_EQ(changed(102, 12, 148, 58) > 0, true) << "wall: its brick courses";
  EXPECT_EQ(changed(100, 10, 150, 10), 51) << "wall: its edge";
  EXPECT_GT(changed(200, 10, 250, 60), 0);
  EXPECT_GT(changed(300, 10, 350, 60), 0);
  EXPECT_EQ(changed(400, 10, 480, 60), 0) << "free space";
  EXPECT_EQ(changed(0, 420, 639, 479), 0) << "the status band";
  EXPECT_GT(changed(486, 186, 514, 214), 0) << "the ring round the bubble";
  // Colour classes differ in their marks: the deadly stripes are not the exit's dots.
  const auto row = [&](int x0, int y) {
    std::vector<uint32_t> r;
    for (int x = x0 + 5; x < x0 + 45; ++x) r.push_back(frame.rgba[static_cast<std::size_t>(y + 16) * frame.width + x + 16]);
    return r;
  };
  EXPECT_NE(row(10, 30), row(300, 30));
  EXPECT_NE(row(200, 30), row(300, 30));
}

// The note over the calibration: its dash, which code page 437 lacks, drawn as the code page's
// horizontal line, not as the '?' of a missing character; a note stays inside its frame.
TEST(Note, TheJoystickNoteDrawsItsDashAndStaysInTheFrame) {
  const auto drawn = [](const std::string& text) {
    Frame f;
    f.width = 672;
    f.height = 512;
    f.rgba.assign(static_cast<std::size_t>(f.width) * f.height, 0xFF123456u);
    drawNote(f, text);
    return f.rgba;
  };
  const std::string note = "Kein Joystick gefunden \u2013 ESC: zur\u00fcck zur Frage";
  EXPECT_EQ(drawn(note), drawn("Kein Joystick gefunden \u2500 ESC: zur\u00fcck zur Frage"));
  EXPECT_NE(drawn(note), drawn("Kein Joystick gefunden ? ESC: zur\u00fcck zur Frage"));
  Frame tiny;
  tiny.width = 40;
  tiny.height = 30;
  tiny.rgba.assign(40 * 30, 0);
  drawNote(tiny, note);  // clipped, never written past the frame (the sanitizer build checks)
}

}  // namespace
}  // namespace kliv
