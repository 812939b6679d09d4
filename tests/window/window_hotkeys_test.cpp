// The platform's keys in the window: fullscreen, screenshot, mute and pause act for the window
// and never reach the emulated keyboard, and while paused the game takes no keys but the
// release of one it saw go down. Then where the screenshots go.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frame/pc/pc.h"
#include "frame/pc/present.h"
#include "host/screenshot.h"
#include "host/window_input.h"

namespace kliv {
namespace {

namespace fs = std::filesystem;
using Action = WindowInput::Action;

// The event starts zeroed, so fields not set here, such as the key symbol, stay 0 and the handler
// has to work from scan code and modifiers.
SDL_Event keyEvent(Uint32 type, SDL_Scancode sc, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// snprintf cuts text that is too long for SDL's fixed array and still ends it with a zero byte.
SDL_Event textEvent(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
  return e;
}

// Every test gets its own Pc and WindowInput, so keys held down in one test are unknown to the
// next. A typed character takes two calls, down() and then text(), since SDL reports the key and
// its text as separate events.
struct Hotkeys : ::testing::Test {
  Pc pc;
  WindowInput input;
  // A latest scan code no key of ours gives, to see whether anything touched it.
  static constexpr uint8_t kUntouched = 0xEE;
  Hotkeys() { pc.keyboard.latestScan = kUntouched; }

  Action down(SDL_Scancode sc, Uint16 mod = KMOD_NONE, bool repeat = false) {
    return input.handle(keyEvent(SDL_KEYDOWN, sc, mod, repeat), pc);
  }
  Action up(SDL_Scancode sc, Uint16 mod = KMOD_NONE) { return input.handle(keyEvent(SDL_KEYUP, sc, mod), pc); }
  void text(const char* t) { input.handle(textEvent(t), pc); }
  // Both halves are needed: a release changes the latest scan code without buffering anything,
  // while a character could be buffered without a new scan code.
  bool keyboardUntouched() const { return pc.keyboard.latestScan == kUntouched && pc.keyboard.buffer.empty(); }
};

TEST_F(Hotkeys, ThePlatformsKeysActAndTheGameSeesNothingOfThem) {
  const struct {
    SDL_Scancode sc;
    Uint16 mod;
    Action action;
  } cases[] = {
      {SDL_SCANCODE_F11, KMOD_NONE, Action::ToggleFullscreen},
      {SDL_SCANCODE_RETURN, KMOD_LALT, Action::ToggleFullscreen},
      {SDL_SCANCODE_KP_ENTER, KMOD_RALT, Action::ToggleFullscreen},
      {SDL_SCANCODE_F12, KMOD_NONE, Action::Screenshot},
      {SDL_SCANCODE_F12, KMOD_LSHIFT, Action::Screenshot},
      {SDL_SCANCODE_U, KMOD_LCTRL, Action::ToggleMute},
      {SDL_SCANCODE_U, KMOD_RCTRL | KMOD_NUM, Action::ToggleMute},
      {SDL_SCANCODE_PAUSE, KMOD_NONE, Action::TogglePause},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scancode " << c.sc << " mod " << c.mod);
    EXPECT_EQ(down(c.sc, c.mod), c.action);
    // Without this, holding F11 would flip fullscreen back and forth at the repeat rate.
    EXPECT_EQ(down(c.sc, c.mod, true), Action::None) << "a held key acts once";
    text("u");  // what a system might still send along: the key's text is ours too
    EXPECT_EQ(up(c.sc, c.mod), Action::None);
    // The release goes by the key, not the modifiers still down.
    EXPECT_TRUE(keyboardUntouched()) << "latest " << int{pc.keyboard.latestScan} << ", "
                                     << pc.keyboard.buffer.size() << " buffered";
    // Failed expectations do not stop the loop, so the keyboard is put back by hand to keep one
    // bad case from failing those after it.
    pc.keyboard.buffer.clear();
    pc.keyboard.latestScan = kUntouched;
  }
}

TEST_F(Hotkeys, KeysNearThePlatformsKeysStillReachTheGame) {
  const struct {
    SDL_Scancode sc;
    Uint16 mod;
    // Null where no text event follows; the key press alone must then fill the buffer.
    const char* text;
    // Character first, then scan code. F10 has no character and gives 0 with 68; the two UTF-8
    // bytes of the AltGr case become the single byte 0x81.
    BufferedKey buffered;
    uint8_t latest;
  } cases[] = {
      {SDL_SCANCODE_M, KMOD_LCTRL, nullptr, {13, 50}, 50},  // Ctrl+M is the Enter of a PC keyboard
      {SDL_SCANCODE_U, KMOD_NONE, "u", {'u', 22}, 22},
      {SDL_SCANCODE_U, KMOD_LCTRL | KMOD_RALT, "\xC3\xBC", {0x81, 22}, 22},  // AltGr: a character
      {SDL_SCANCODE_F10, KMOD_NONE, nullptr, {0, 68}, 68},
      {SDL_SCANCODE_RETURN, KMOD_NONE, nullptr, {13, 28}, 28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scancode " << c.sc << " mod " << c.mod);
    pc.keyboard.buffer.clear();
    EXPECT_EQ(down(c.sc, c.mod), Action::None);
    if (c.text) text(c.text);
    // Exactly one entry: a key with text must not be buffered once for the press and again for the
    // text. The assertion also guards front(), which must not be called on an empty buffer.
    ASSERT_EQ(pc.keyboard.buffer.size(), 1u);
    EXPECT_EQ(pc.keyboard.buffer.front(), c.buffered);
    EXPECT_EQ(pc.keyboard.latestScan, c.latest);
    up(c.sc, c.mod);
    // A release is the press code with the top bit set, so U goes from 22 to 150.
    EXPECT_EQ(pc.keyboard.latestScan, c.latest + 128);
  }
}

TEST_F(Hotkeys, APausedGameTakesOnlyTheReleaseOfAKeyItSawGoDown) {
  EXPECT_EQ(down(SDL_SCANCODE_KP_8, KMOD_NUM), Action::None);  // held into the pause
  ASSERT_EQ(pc.keyboard.latestScan, 72);
  // Drops what the press before the pause buffered, so the empty checks below speak for the pause
  // alone.
  pc.keyboard.buffer.clear();
  input.setPaused(true);

  EXPECT_EQ(down(SDL_SCANCODE_A), Action::None);
  text("a");
  EXPECT_EQ(down(SDL_SCANCODE_KP_8, KMOD_NUM, true), Action::None);  // its typematic repeat
  EXPECT_EQ(up(SDL_SCANCODE_A), Action::None);   // a key the game never saw go down
  EXPECT_EQ(down(SDL_SCANCODE_ESCAPE), Action::None);
  // Still the code of the keypad 8 pressed before the pause, so neither A, Escape nor the repeat
  // got through.
  EXPECT_EQ(pc.keyboard.latestScan, 72);
  EXPECT_TRUE(pc.keyboard.buffer.empty());
  // The platform's keys still act: the pause ends with its own key.
  EXPECT_EQ(down(SDL_SCANCODE_F12), Action::Screenshot);
  // The test does not act on the returned action, so the releases below still belong to the pause.
  EXPECT_EQ(down(SDL_SCANCODE_PAUSE), Action::TogglePause);

  up(SDL_SCANCODE_KP_8, KMOD_NUM);
  EXPECT_EQ(pc.keyboard.latestScan, 72 + 128) << "a key let go in the pause must not stick";
  // Escape went down during the pause. Passing on its release would give the game the end of a
  // press it was never told about.
  up(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(pc.keyboard.latestScan, 72 + 128) << "nor does a key pressed in it come up";
  EXPECT_TRUE(pc.keyboard.buffer.empty());

  input.setPaused(false);
  // A was pressed and released during the pause; neither may linger, so this press counts as a new
  // one.
  down(SDL_SCANCODE_A);
  text("a");
  ASSERT_EQ(pc.keyboard.buffer.size(), 1u);
  EXPECT_EQ(pc.keyboard.buffer.front(), (BufferedKey{'a', 30}));
}

// ---------------------------------------------------------------- screenshots

struct Folders : ::testing::Test {
  // The process id keeps test programs running at the same time out of each other's folders.
  fs::path root = fs::temp_directory_path() / ("kliv_shots_" + std::to_string(::getpid()));
  Folders() {
    // Clears what an earlier run with the same process id may have left if it ended before its
    // destructor.
    fs::remove_all(root);
    fs::create_directories(root / "home");
  }
  ~Folders() override { fs::remove_all(root); }
};

TEST_F(Folders, ThePicturesFolderIfThereIsOneElseTheDataHome) {
  const fs::path home = root / "home";
  // These folders exist in every case, so the outcome turns on the places given, ~/Pictures and
  // the user-dirs.dirs file.
  fs::create_directories(root / "xdgpics");
  fs::create_directories(home / ".config");
  fs::create_directories(home / "Bilder");
  const struct {
    const char* what;
    // The rows fill this by position: the pictures variable first, the data home third and the
    // home folder last.
    ScreenshotPlaces places;
    bool withPictures;  // ~/Pictures exists
    bool withUserDirs;  // ~/.config/user-dirs.dirs names ~/Bilder
    // Empty when there is no place to derive a folder from.
    std::optional<fs::path> folder;
  } cases[] = {
      {"XDG_PICTURES_DIR first", {(root / "xdgpics").string(), "", "", home.string()}, true, true, root / "xdgpics"},
      {"a missing XDG_PICTURES_DIR is passed over", {(root / "nope").string(), "", "", home.string()}, true, true,
       home / "Bilder"},
      {"user-dirs.dirs over ~/Pictures", {"", "", "", home.string()}, true, true, home / "Bilder"},
      {"~/Pictures", {"", "", "", home.string()}, true, false, home / "Pictures"},
      {"the data home without a pictures folder", {"", "", (root / "data").string(), home.string()}, false, false,
       root / "data" / "kliv"},
      {"a relative XDG value counts as unset", {"pics", "", "data", home.string()}, false, false,
       home / ".local" / "share" / "kliv"},
      {"nothing known at all", {"", "", "", ""}, false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both are removed first because a case may have made them, and they would change the answer
    // for the next.
    fs::remove_all(home / "Pictures");
    fs::remove(home / ".config" / "user-dirs.dirs");
    if (c.withPictures) fs::create_directories(home / "Pictures");
    // The comment line and the desktop entry come first, so the reader has to find the pictures
    // entry by name, and then put the home folder in place of $HOME.
    if (c.withUserDirs)
      std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                         << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                         << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(screenshotFolder(c.places), c.folder);
  }
}

TEST_F(Folders, TheFileIsNamedByTheTimeAndNeverOverwritesOne) {
  Frame f;
  f.width = 4;
  f.height = 3;
  // One 32-bit value per pixel: 4 * 3 = 12.
  f.rgba.assign(12, 0xFF00FF00u);
  ScreenshotPlaces places;
  // This home has no Pictures folder, so the choice falls through to the data home.
  places.home = (root / "home").string();
  places.dataHome = (root / "data").string();  // does not exist yet: it is made
  std::tm t{};
  // tm counts years from 1900 and months from 0, so these fields mean 2 January 2026, 03:04:05.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 2;
  t.tm_hour = 3;
  t.tm_min = 4;
  t.tm_sec = 5;
  // Lets mktime work out daylight saving itself. It reads the fields as local time, so the
  // expected file names hold in whatever zone the test runs.
  t.tm_isdst = -1;
  const std::time_t when = std::mktime(&t);
  std::vector<fs::path> saved;
  // The same moment is used three times, so the names collide: the first is plain, the next two
  // get -2 and -3.
  for (int i = 0; i < 3; ++i) {
    std::string error;
    const std::optional<fs::path> file = saveScreenshot(f, places, when, error);
    ASSERT_TRUE(file) << error;
    saved.push_back(*file);
  }
  const fs::path folder = root / "data" / "kliv";
  EXPECT_EQ(saved, (std::vector<fs::path>{folder / "kliv-20260102-030405.png", folder / "kliv-20260102-030405-2.png",
                                          folder / "kliv-20260102-030405-3.png"}));
  // A PNG signature alone takes 8 bytes, so a larger file has something after it.
  for (const fs::path& p : saved) EXPECT_GT(fs::file_size(p), 8u) << p;

  // A data home that cannot be made is said, not crashed on.
  std::ofstream(root / "file") << "x";
  // A regular file stands where a parent folder is needed, so creating kliv below it fails
  // whatever rights the user has.
  places.dataHome = (root / "file").string();
  std::string error;
  EXPECT_FALSE(saveScreenshot(f, places, when, error));
  // The message has to name the folder that could not be made.
  EXPECT_NE(error.find((root / "file" / "kliv").string()), std::string::npos) << error;
}

}  // namespace
}  // namespace kliv
