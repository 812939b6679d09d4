// The options screen: a host's overlay over the picture, opened with F1 (a button on the page),
// where the player sets the sound, the picture, the steering, the colour aid and the keys, and
// clears the kept progress. Like the pause sign it is drawn into the presented frame only; the
// game stands still underneath and never sees its keys. No host's own types: the window, the
// headless host and the page drive it with the keys of the one key table and draw it alike.
#pragma once

#include <cstddef>
#include <string>

#include "host/keys.h"
#include "host/settings.h"

namespace kliv {

struct Frame;

class OptionsScreen {
 public:
  // What a key changed: the host applies it and writes the named settings file key.
  enum class Change {
    None,
    Closed,
    Volume,
    Mute,
    Scaling,
    Fullscreen,
    LetterSteering,
    ColourAid,
    Binding,        // boundChanged() says which
    ClearProgress,  // the host removes the kept progress
  };

  // The screen works on the host's settings, which it changes in place.
  explicit OptionsScreen(Settings& settings) : s_(settings) {}

  bool isOpen() const { return open_; }
  void open();
  void close() { open_ = false; }

  // A key went down while the screen is open (F1 and Esc close it, unless a key is being bound).
  Change key(const KeyInfo& key);
  // The settings file key of the last change, "" for none.
  std::string settingOf(Change change) const;

  // The rows, for the drawing and for tests.
  static constexpr std::size_t kRows = 7 + kBoundActions;
  std::size_t selected() const { return selected_; }
  bool bindingKey() const { return binding_; }
  // The row's text as drawn (UTF-8).
  std::string rowText(std::size_t row) const;
  // A line under the rows: what the last action did or what the keys do.
  std::string hint() const;

  // Draws the screen into the frame, centred, larger on larger frames, over the picture.
  void draw(Frame& frame) const;

 private:
  void step(int direction);  // Left or Right on the selected row

  Settings& s_;
  bool open_ = false;
  std::size_t selected_ = 0;
  bool binding_ = false;
  std::size_t lastBinding_ = 0;
  std::string message_;
};

// A short note over the picture for a second or two ("Ton aus", a screenshot's file name): one
// line near the bottom, in the pause sign's look.
void drawNote(Frame& frame, const std::string& utf8);

}  // namespace kliv
