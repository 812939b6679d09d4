// The window and its picture: an SDL window with a streaming texture of the presented frame,
// letterboxed at 4:3, scaled as the player chose, resizable, with a desktop-fullscreen toggle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/pc/present.h"
#include "frame/pc/video.h"
#include "host/settings.h"
#include "host/window_layout.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace kliv {

// What the host lays over the picture (the pause sign, the options screen, a note, the colour
// aid): drawn into the frame after the picture; a new version means it looks different.
struct FrameOverlay {
  std::function<void(Frame&)> draw;
  uint64_t version = 0;  // 0: nothing over the picture
};

class WindowVideo {
 public:
  // Opens the window where KLIV_WINDOW_GEOMETRY says, if it is set, else centred at the size
  // the settings ask for (a scale, the remembered size, or one that suits the desktop). Throws
  // ProgramEnd(1) after a line on stderr when no window can be had.
  WindowVideo(const std::string& title, const Settings& settings);
  ~WindowVideo();
  WindowVideo(const WindowVideo&) = delete;
  WindowVideo& operator=(const WindowVideo&) = delete;

  // Shows the screen if it changed since the last time, or if the window needs repainting, with
  // the overlay over it.
  void present(const Video& video, bool blinkOn, const FrameOverlay& overlay = {});
  void setScaling(Scaling s);
  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // The PC's picture alone, colours applied, as a screenshot keeps it: no sign, the border the
  // window shows.
  Frame picture(const Video& video, bool blinkOn) const;
  // The colour indices of the picture shown last, width pixels a row; empty in the text mode.
  const std::vector<uint8_t>& shownPixels() const { return shown_.pixels; }
  int shownWidth() const { return shown_.width; }
  // Window events: size, exposure, position.
  void handleWindowEvent(const SDL_Event& event);
  void toggleFullscreen();

  // Where the window is, for a program that should appear in its place.
  WindowGeometry geometry() const;
  void hide();
  void show();
  // The display's refresh rate in Hz (60 if it does not say).
  int refreshRate() const;

 private:
  struct Shown {
    DisplayMode mode = DisplayMode::Text80x25;
    Dac dac{};
    std::vector<uint8_t> pixels;
    int width = 0;
    std::vector<TextCell> cells;
    bool blinkOn = false;
    uint64_t overlay = 0;
    bool valid = false;
  };

  bool changed(const Video& video, bool blinkOn, uint64_t overlay) const;
  void remember(const Video& video, bool blinkOn, uint64_t overlay);
  void upload(const Frame& frame);
  void draw();
  // The sharp scaling's first step: the frame with its pixels repeated into scaled_; false if
  // the renderer cannot draw into a texture.
  bool prescale(const Prescale& factors);
  void noteWindowedPlace();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  SDL_Texture* scaled_ = nullptr;  // the sharp scaling's whole multiple of the frame
  int scaledWidth_ = 0, scaledHeight_ = 0;
  std::string programName_;  // the window's title, and the head of its lines on stderr
  Scaling scaling_ = Scaling::Sharp;
  int border_ = 0;
  bool fullscreen_ = false;
  bool hidden_ = false;
  bool needsRepaint_ = true;
  WindowGeometry windowed_;  // the place and size out of fullscreen
  Shown shown_;
};

}  // namespace kliv
