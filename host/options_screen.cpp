/*
 * Runs the settings overlay as a small state machine over the host's Settings and paints it into a
 * frame. While the screen is open, each key either moves the selection, changes a setting in place
 * or, once a key row has been confirmed, becomes that row's new binding. The returned Change tells
 * the host what to apply and settingOf names the key to store. Drawing changes none of this state:
 * it rebuilds the text of all rows from the settings, converts it to code page 437 and sets the
 * glyphs pixel by pixel, scaled to the frame's height.
 */
#include "host/options_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "frame/pc/cp437.h"
#include "frame/pc/glyphs.h"
#include "frame/pc/keyboard.h"
#include "frame/pc/present.h"

namespace kliv {
namespace {

constexpr int kGlyphW = 8, kGlyphH = 16;
constexpr int kColumns = 62;  // characters a row
constexpr int kRowGap = 4;    // between rows, unscaled pixels
constexpr int kPadding = 10;
constexpr uint32_t kInk = 0xFFFFFFFFu, kPaper = 0xFF10203Cu, kPicked = 0xFFFFE14Du, kPickedInk = 0xFF000000u,
                   kDim = 0xFFB0C4DEu;

// The values are the row numbers on the screen, in drawing order. The bindable actions start at
// kFirstKey (6) and kClear follows them as the last row, so kRows in the header has to be 7 +
// kBoundActions. A new fixed row goes before kFirstKey, raises that 7 and needs its case in
// rowText and key.
enum Row : std::size_t { kVolume, kSound, kScaling, kFullscreen, kLetters, kColourAid, kFirstKey };
constexpr std::size_t kClear = kFirstKey + kBoundActions;

// Key codes the screen answers (the grey cursor keys and the keypad share them).
constexpr uint8_t kUp = scan::kPad8, kDown = scan::kPad2, kLeft = scan::kPad4, kRight = scan::kPad6;
constexpr uint8_t kDelete = 83;

const char* onOff(bool on) { return on ? "an" : "aus"; }
const char* yesNo(bool on) { return on ? "ja" : "nein"; }

const char* scalingLabel(Scaling s) {
  switch (s) {
    case Scaling::Integer: return "ganzzahlig";
    case Scaling::Sharp: return "scharf";
    case Scaling::Smooth: return "weich";
  }
  return "scharf";
}

// Pads but never cuts. "Lautstärke" is 10 characters in 11 bytes: for width 26 it gets 16 blanks,
// where counting bytes would give 15 and shift its value one column to the left.
std::string padded(std::string label, std::size_t width) {
  // Width in characters as the screen shows them (code page 437), not in UTF-8 bytes.
  const std::size_t shown = cp437(label).size();
  if (shown < width) label.append(width - shown, ' ');
  return label;
}

// Whole multiples only, so glyph pixels stay square: 480 to 959 lines give 1, 1080 give 2, and
// frames lower than 480 are raised from 0 to 1.
int scaleFor(int frameHeight) { return std::max(1, frameHeight / 480); }

// UTF-8 as the glyphs show it: code page 437, whose horizontal line stands in for the dash it lacks.
std::string screenText(const std::string& utf8) {
  std::string dashed = utf8;
  // Both characters take 3 bytes in UTF-8, and the replacement holds no dash, so the search runs
  // dry and the loop ends.
  for (std::size_t at; (at = dashed.find("\u2013")) != std::string::npos;) dashed.replace(at, 3, "\u2500");
  return cp437(dashed);
}

struct Painter {
  Frame& f;
  int scale;
  // Clips to the frame, so callers may pass positions that are negative or run past an edge. It
  // trusts rgba to hold width * height pixels, which draw and drawNote check before they paint.
  void box(int x, int y, int w, int h, uint32_t colour) const {
    for (int yy = std::max(0, y); yy < std::min(f.height, y + h); ++yy)
      for (int xx = std::max(0, x); xx < std::min(f.width, x + w); ++xx)
        f.rgba[static_cast<std::size_t>(yy) * f.width + xx] = colour;
  }
  // Text (UTF-8) with its top-left at (x, y), in frame pixels.
  void text(int x, int y, const std::string& utf8, uint32_t ink) const {
    const std::string cp = screenText(utf8);
    for (std::size_t i = 0; i < cp.size(); ++i) {
      const auto ch = static_cast<unsigned char>(cp[i]);
      for (int gy = 0; gy < kGlyphH; ++gy)
        for (int gx = 0; gx < kGlyphW; ++gx)
          if ((kGlyphs8x16[ch][gy] >> (7 - gx)) & 1)
            box(x + (static_cast<int>(i) * kGlyphW + gx) * scale, y + gy * scale, scale, scale, ink);
    }
  }
};

}  // namespace

// The selection stays where it was. binding_ has to be cleared here because close() can end the
// screen while a key is awaited, and the next key would then be taken as a binding.
void OptionsScreen::open() {
  open_ = true;
  binding_ = false;
  message_.clear();
}

std::string OptionsScreen::rowText(std::size_t row) const {
  constexpr std::size_t kLabel = 26;
  char percent[16];
  switch (row) {
    case kVolume:
      // Rounded, not cut: 0.29 * 100 comes out just below 29 in floating point and would show as
      // 28.
      std::snprintf(percent, sizeof percent, "%d %%", static_cast<int>(std::lround(s_.volume * 100)));
      return padded("Lautstärke", kLabel) + "< " + percent + " >";
    case kSound: return padded("Ton", kLabel) + (s_.mute ? "aus (stumm)" : "an");
    case kScaling: return padded("Skalierung", kLabel) + "< " + scalingLabel(s_.scaling) + " >";
    case kFullscreen: return padded("Vollbild", kLabel) + yesNo(s_.fullscreen);
    case kLetters: return padded("Buchstabensteuerung", kLabel) + onOff(s_.letterSteering) + "  (Q W E / A S D / Z X C)";
    case kColourAid: return padded("Farbhilfe", kLabel) + onOff(s_.colourAid);
    case kClear: return "Fortschritt löschen";
    default: break;
  }
  if (row >= kFirstKey && row < kClear) {
    const std::size_t a = row - kFirstKey;
    const std::string& name = s_.keyBindings[a];
    std::string value = name.empty() ? "keine" : name;
    // The row being bound shows dots in place of its old key until the next key arrives.
    if (binding_ && selected_ == row) value = "...";
    return padded(kBindable[a].label, kLabel) + value;
  }
  return {};
}

std::string OptionsScreen::hint() const {
  if (binding_) return "Drücken Sie die neue Taste (Entf: keine, Esc: zurück).";
  if (!message_.empty()) return message_;
  return "Pfeile: wählen, ändern  Enter: belegen  F1/Esc: schließen";
}

// Binding gives the action bound last, so ask right after key() returned it. None, Closed and
// ClearProgress have no settings key and give an empty text.
std::string OptionsScreen::settingOf(Change change) const {
  switch (change) {
    case Change::Volume: return "volume";
    case Change::Mute: return "mute";
    case Change::Scaling: return "scaling";
    case Change::Fullscreen: return "fullscreen";
    case Change::LetterSteering: return "letter-steering";
    case Change::ColourAid: return "colour-aid";
    case Change::Binding: return kBindable[lastBinding_].setting;
    default: return {};
  }
}

OptionsScreen::Change OptionsScreen::key(const KeyInfo& k) {
  if (!open_) return Change::None;
  if (binding_) {
    // The wait ends with this key whatever it is, so after a refused key the row has to be
    // confirmed again. Esc only leaves the binding here and does not close the screen.
    binding_ = false;
    if (k.scan == scan::kEscape) {
      message_ = "Die Taste bleibt, wie sie war.";
      return Change::None;
    }
    // Cannot wrap below zero: binding_ is set only on a key row, and the selection does not move
    // while it is set.
    const std::size_t a = selected_ - kFirstKey;
    // An empty name has two meanings: for Delete it clears the binding, for other keys it says
    // that the table does not know them, which the next test refuses. Code 83 of another kind is
    // looked up by name like other keys.
    const std::string_view name = k.scan == kDelete && k.kind == KeyKind::Extended ? "" : keyName(k);
    if (k.scan == scan::kF1 || (name.empty() && k.scan != kDelete)) {
      message_ = "Diese Taste lässt sich nicht belegen.";
      return Change::None;
    }
    s_.keyBindings[a] = std::string(name);
    lastBinding_ = a;
    message_ = name.empty() ? "Die Taste ist gelöscht." : "Die Taste ist belegt.";
    return Change::Binding;
  }
  // The outcome of an action therefore stays in the hint only until the next key.
  message_.clear();
  switch (k.scan) {
    case scan::kF1:
    case scan::kEscape:
      open_ = false;
      return Change::Closed;
    case kUp:
      // Adding kRows first keeps the unsigned value from wrapping: up from row 0 gives kRows - 1,
      // the last row.
      selected_ = (selected_ + kRows - 1) % kRows;
      return Change::None;
    case kDown:
    case scan::kTab:
      selected_ = (selected_ + 1) % kRows;
      return Change::None;
    case kLeft:
    case kRight:
    case scan::kReturn:
    case scan::kSpace:
      break;
    default:
      return Change::None;
  }
  // Return and Space count as a step to the right; confirm tells them apart where a row treats
  // them differently.
  const int direction = k.scan == kLeft ? -1 : 1;
  const bool confirm = k.scan == scan::kReturn || k.scan == scan::kSpace;
  switch (selected_) {
    case kVolume:
      if (confirm) return Change::None;
      // Steps to whole tenths, also from a value between them: 0.52 to the right is 6.2, rounded
      // to 6, so 0.6; to the left it is 4.2, so 0.4. The clamp holds the ends at 0 and 1.
      s_.volume = std::clamp(std::round(s_.volume * 10 + direction) / 10, 0.0, 1.0);
      return Change::Volume;
    case kSound: s_.mute = !s_.mute; return Change::Mute;
    case kScaling: {
      const Scaling order[] = {Scaling::Integer, Scaling::Sharp, Scaling::Smooth};
      const int at = static_cast<int>(std::find(std::begin(order), std::end(order), s_.scaling) - std::begin(order));
      // The 3 keeps the sum from going negative: left from Integer is (0 + 3 - 1) % 3 = 2, Smooth.
      // Return on Smooth gives 6 % 3 = 0, back to Integer.
      s_.scaling = order[(at + 3 + (confirm ? 1 : direction)) % 3];
      return Change::Scaling;
    }
    case kFullscreen: s_.fullscreen = !s_.fullscreen; return Change::Fullscreen;
    case kLetters: s_.letterSteering = !s_.letterSteering; return Change::LetterSteering;
    case kColourAid: s_.colourAid = !s_.colourAid; return Change::ColourAid;
    case kClear:
      // Left and Right do nothing here, so passing through the row with the arrows cannot clear
      // anything.
      if (!confirm) return Change::None;
      message_ = "Der Fortschritt ist gelöscht.";
      return Change::ClearProgress;
    default:
      if (confirm) binding_ = true;
      return Change::None;
  }
}

void OptionsScreen::draw(Frame& frame) const {
  // The cast makes the product a size_t, so a large frame does not overflow int.
  if (!open_ || frame.rgba.size() < static_cast<std::size_t>(frame.width) * frame.height) return;
  const int scale = scaleFor(frame.height);
  const int lines = static_cast<int>(kRows) + 3;  // the title, the rows, a gap and the hint
  const int rowH = kGlyphH + kRowGap;
  const int w = (kColumns * kGlyphW + 2 * kPadding) * scale;
  const int h = (lines * rowH + 2 * kPadding) * scale;
  // y0 stops at 0, so on a low frame the title stays visible and the bottom is cut. x0 may go
  // negative on a narrow one, where box clips both sides.
  const int x0 = (frame.width - w) / 2, y0 = std::max(0, (frame.height - h) / 2);
  const Painter paint{frame, scale};
  // The frame line is a box one scaled pixel larger on each side, which the paper then covers
  // except for its edge.
  paint.box(x0 - scale, y0 - scale, w + 2 * scale, h + 2 * scale, kInk);
  paint.box(x0, y0, w, h, kPaper);
  const int tx = x0 + kPadding * scale;
  int y = y0 + kPadding * scale;
  paint.text(tx, y, "Einstellungen", kPicked);
  y += rowH * scale;
  for (std::size_t row = 0; row < kRows; ++row) {
    const bool picked = row == selected_;
    // Painted before the text, which it would otherwise cover. Starting 2 pixels higher centres
    // the 16-pixel glyphs in the 20-pixel row.
    if (picked) paint.box(tx - 3 * scale, y - 2 * scale, (kColumns * kGlyphW + 6) * scale, rowH * scale, kPicked);
    paint.text(tx, y, rowText(row), picked ? kPickedInk : kInk);
    y += rowH * scale;
  }
  y += rowH * scale;
  paint.text(tx, y, hint(), kDim);
}

void drawNote(Frame& frame, const std::string& utf8) {
  if (utf8.empty() || frame.rgba.size() < static_cast<std::size_t>(frame.width) * frame.height) return;
  const int scale = scaleFor(frame.height);
  const std::string shown = screenText(utf8);
  // At scale 1, 76 characters need 76 * 8 + 12 = 620 pixels, which fits a 640-pixel frame; longer
  // notes are cut.
  const int chars = std::min(static_cast<int>(shown.size()), 76);
  const int w = (chars * kGlyphW + 12) * scale, h = (kGlyphH + 10) * scale;
  const int x0 = std::max(0, (frame.width - w) / 2), y0 = std::max(0, frame.height - h - 28 * scale);
  const Painter paint{frame, scale};
  paint.box(x0 - scale, y0 - scale, w + 2 * scale, h + 2 * scale, kInk);
  paint.box(x0, y0, w, h, 0xFF000000u);
  // Cut in code page 437, where a character is one byte, so no UTF-8 sequence is split; text()
  // expects UTF-8, hence the way back.
  paint.text(x0 + 6 * scale, y0 + 5 * scale, utf8FromCp437(shown.substr(0, static_cast<std::size_t>(chars))), kInk);
}

}  // namespace kliv
