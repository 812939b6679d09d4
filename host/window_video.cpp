/*
 * Keeps an SDL window in step with an emulated screen. A call to present compares the screen with
 * the copy in shown_; on a difference it builds a frame, uploads it to texture_ and remembers it,
 * and draw then scales that texture into the window. Events, scaling changes and fullscreen
 * switches only set needsRepaint_, so the next present does the drawing. The ordinary windowed
 * place is kept in windowed_, apart from the fullscreen flag, so that it survives fullscreen and
 * hiding.
 */
#include "host/window_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "frame/pc/draw.h"
#include "frame/pc/transfer.h"
#include "host/pause_sign.h"

namespace kliv {
namespace {

// SDL_GetError holds the latest error, so this has to be called straight after the SDL call that
// failed.
[[noreturn]] void noWindow(const std::string& programName, const char* what) {
  std::cerr << programName << ": no window (" << what << "): " << SDL_GetError() << "\n";
  throw ProgramEnd(1);
}

// The text mode counts 16 lines to a character row: 25 rows make 400 lines.
int linesOf(const Video& v) { return v.graphics() ? v.height : v.rows * 16; }

// The window's icon is the game's own bubble, drawn by the PC's rasteriser as the game draws it:
// the outline and the highlight's arc at two thirds of the radius, every pixel doubled, the
// background transparent. The installed icon files show the same picture.
void setBubbleIcon(SDL_Window* window) {
  // The circle reaches from 4 to 28 on each axis, inside the 32-pixel side; doubled, the icon is
  // 64 x 64.
  constexpr int kSide = 32, kZoom = 2, kCentre = 16, kRadius = 12;
  constexpr int kOutline = 1, kHighlight = 2;
  Video v;
  draw::setMode(v, DisplayMode::High640x480);
  draw::circle(v, kCentre, kCentre, kRadius, kOutline, std::nullopt, 1.0f);
  draw::circle(v, kCentre, kCentre, kRadius * 2 / 3, kHighlight, draw::ArcRange{1.7f, 3.1f}, 1.0f);
  // With a border of 0 the frame's pixels lie at the same index as the page's, which lets one
  // index serve both in the loop below.
  const Frame frame = presentFrame(v, false, 0);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSide * kZoom, kSide * kZoom, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;  // a window without an icon is still a window
  SDL_LockSurface(icon);
  for (int y = 0; y < icon->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < icon->w; ++x) {
      const std::size_t at = static_cast<std::size_t>(y / kZoom) * v.width + x / kZoom;
      // The test is on the colour index, not the colour: index 0 is the untouched background, and
      // a pixel of 0 has zero alpha too.
      row[x] = v.pages[0][at] == 0 ? 0u : frame.rgba[at];
    }
  }
  SDL_UnlockSurface(icon);
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

WindowVideo::WindowVideo(const std::string& title, const Settings& settings)
    : programName_(title), scaling_(settings.scaling) {
  // Each texture gets its own filter below; the frame's own pixels are repeated, never blurred,
  // unless the player asks for the smooth scaling.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");

  // Text that does not parse leaves this empty, just like an unset variable, and the settings then
  // decide.
  std::optional<WindowGeometry> inherited;
  if (const char* g = std::getenv(kWindowGeometryVariable)) inherited = parseGeometry(g);

  WindowGeometry place;
  if (inherited) {
    place = *inherited;
  } else {
    // These bounds stand in when SDL cannot tell the desktop's size.
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    PixelRect size = openingWindowSize(usable.w, usable.h, settings.scaling == Scaling::Integer);
    if (settings.scale > 0) {
      size = windowSizeForScale(settings.scale);
    } else if (settings.windowWidth > 0 && settings.windowHeight > 0) {
      // The size it had last time, unless the desktop has shrunk since.
      size.width = std::min(settings.windowWidth, std::max(320, usable.w));
      // A remembered height of 900 on a desktop with 700 usable lines opens at 700. The floor of
      // 240 is the window's minimum height set below.
      size.height = std::min(settings.windowHeight, std::max(240, usable.h));
    }
    place = {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), size.width,
             size.height, settings.fullscreen};
  }
  // Created hidden, so that the icon, the minimum size and the renderer are in place before
  // anything appears. It starts windowed even if fullscreen is wanted, which gives a windowed
  // place to return to.
  window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, place.width, place.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window_) noWindow(programName_, "window");
  SDL_SetWindowMinimumSize(window_, 320, 240);
  setBubbleIcon(window_);

  // Each attempt asks for less: acceleration with vsync, then vsync alone, then whatever renderer
  // SDL offers.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) noWindow(programName_, "renderer");

  SDL_ShowWindow(window_);
  if (inherited) {
    // A window manager places a new window's frame where the inside was asked for; once the
    // frame's size is known, a move puts the inside exactly where the other program's was.
    for (int wait = 0; wait < 20; ++wait) {
      SDL_PumpEvents();
      int top = 0, left = 0;
      // A frameless window reports zeros throughout, so the wait gives up after 20 rounds of 5 ms,
      // about a tenth of a second, and the move is made anyway.
      if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0 && (top | left) != 0) break;
      SDL_Delay(5);
    }
    SDL_SetWindowPosition(window_, place.x, place.y);
  }
  noteWindowedPlace();
  // A window at 4:3 instead of a monitor, full screen on request (docs/departures.md).
  if (place.fullscreen) setFullscreen(true);
  needsRepaint_ = true;
}

// Destroying a renderer frees its textures as well, so the textures go first, then the renderer,
// then its window.
WindowVideo::~WindowVideo() {
  if (scaled_) SDL_DestroyTexture(scaled_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool WindowVideo::changed(const Video& v, bool blinkOn, uint64_t overlay) const {
  if (!shown_.valid || shown_.mode != v.mode || shown_.dac != v.dac || shown_.overlay != overlay) return true;
  if (v.graphics()) {
    // Only the page on show counts; drawing on another page causes no upload. The sizes are
    // compared first so that memcmp stays within both buffers.
    const std::vector<uint8_t>& page = v.pages[v.shownPage];
    return page.size() != shown_.pixels.size() || std::memcmp(page.data(), shown_.pixels.data(), page.size()) != 0;
  }
  if (shown_.cells != v.cells) return true;
  // The blink phase changes the picture only where something blinks.
  return shown_.blinkOn != blinkOn &&
         std::any_of(v.cells.begin(), v.cells.end(), [](const TextCell& c) { return (c.attr & 0x80) != 0; });
}

// Keeps either the pixels or the cells and empties the other, which is why shownPixels is empty in
// the text mode.
void WindowVideo::remember(const Video& v, bool blinkOn, uint64_t overlay) {
  shown_.mode = v.mode;
  shown_.overlay = overlay;
  shown_.dac = v.dac;
  shown_.blinkOn = blinkOn;
  shown_.width = v.width;
  if (v.graphics()) {
    shown_.pixels = v.pages[v.shownPage];
    shown_.cells.clear();
  } else {
    shown_.cells = v.cells;
    shown_.pixels.clear();
  }
  shown_.valid = true;
}

void WindowVideo::present(const Video& v, bool blinkOn, const FrameOverlay& overlay) {
  // Nothing is remembered while hidden, so a change made meanwhile is still found by the first
  // present after show.
  if (hidden_) return;
  if (changed(v, blinkOn, overlay.version)) {
    // Stored because draw needs the border for the aspect, also on later repaints that build no
    // new frame.
    border_ = borderForLines(linesOf(v));
    Frame frame = presentFrame(v, blinkOn, border_);
    // The overlay goes into the frame and not into the Video, so shownPixels stays free of it.
    if (overlay.version != 0 && overlay.draw) overlay.draw(frame);
    upload(frame);
    remember(v, blinkOn, overlay.version);
    needsRepaint_ = true;
  }
  if (needsRepaint_) draw();
}

Frame WindowVideo::picture(const Video& v, bool blinkOn) const {
  return presentFrame(v, blinkOn, borderForLines(linesOf(v)));
}

void WindowVideo::upload(const Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return;
  if (!texture_ || textureWidth_ != frame.width || textureHeight_ != frame.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                 frame.height);
    if (!texture_) {
      std::cerr << programName_ << ": texture: " << SDL_GetError() << "\n";
      textureWidth_ = textureHeight_ = 0;
      return;
    }
    textureWidth_ = frame.width;
    textureHeight_ = frame.height;
  }
  // The pitch is in bytes: a frame 700 pixels wide has rows of 2800.
  SDL_UpdateTexture(texture_, nullptr, frame.rgba.data(), frame.width * static_cast<int>(sizeof(uint32_t)));
}

bool WindowVideo::prescale(const Prescale& factors) {
  // A 700 x 520 frame with factors 2 and 3 needs a target of 1400 x 1560.
  const int w = textureWidth_ * factors.x, h = textureHeight_ * factors.y;
  if (!scaled_ || scaledWidth_ != w || scaledHeight_ != h) {
    if (scaled_) SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    scaledWidth_ = scaled_ ? w : 0;
    scaledHeight_ = scaled_ ? h : 0;
    if (!scaled_) return false;
    SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
  }
  if (SDL_SetRenderTarget(renderer_, scaled_) != 0) return false;
  // Nearest repeats whole pixels in this step; the linear filter set on scaled_ acts only when
  // draw shrinks it to the shown size.
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  // Without this reset, draw's clear and copy would land in scaled_ instead of the window.
  SDL_SetRenderTarget(renderer_, nullptr);
  return true;
}

void WindowVideo::draw() {
  int outW = 0, outH = 0;
  // Output pixels, not window units: on a high-DPI display an 800 x 600 window may have 1600 x
  // 1200 of them.
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_Texture* shown = texture_;
  PixelRect r;
  if (texture_) {
    const double aspect = frameAspect(textureWidth_, textureHeight_, border_);
    r = scaling_ == Scaling::Integer ? integerRect(outW, outH, textureWidth_, textureHeight_, aspect)
                                     : letterbox(outW, outH, aspect);
    SDL_SetTextureScaleMode(texture_, scaling_ == Scaling::Smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (scaling_ == Scaling::Sharp) {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(renderer_, &info);
      // 4096 serves as the limit when the renderer names none.
      const int maxSide = info.max_texture_width > 0 ? std::min(info.max_texture_width, info.max_texture_height) : 4096;
      // Without a texture to draw into, the plain repeated pixels are what the renderer can give.
      if (SDL_RenderTargetSupported(renderer_) &&
          prescale(sharpPrescale(textureWidth_, textureHeight_, r.width, r.height, maxSide)))
        shown = scaled_;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Blackens the bars beside the picture, and the whole window while there is no texture yet.
  SDL_RenderClear(renderer_);
  if (shown) {
    const SDL_Rect dst{r.x, r.y, r.width, r.height};
    SDL_RenderCopy(renderer_, shown, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
  needsRepaint_ = false;
}

void WindowVideo::handleWindowEvent(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_MOVED:
    // SDL sends SIZE_CHANGED for resizes by the program as well as by the user, so RESIZED needs
    // no case of its own.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      noteWindowedPlace();
      needsRepaint_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      needsRepaint_ = true;
      break;
    default:
      break;
  }
}

void WindowVideo::noteWindowedPlace() {
  if (fullscreen_ || hidden_) return;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  // The flags are asked as well as fullscreen_, since a maximized or minimized window would
  // otherwise overwrite the ordinary place.
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

void WindowVideo::setFullscreen(bool on) {
  if (on == fullscreen_) return;
  // Has to precede the switch: once fullscreen, noteWindowedPlace refuses to record. On failure
  // fullscreen_ keeps its old value.
  if (on) noteWindowedPlace();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::cerr << programName_ << ": fullscreen: " << SDL_GetError() << "\n";
    return;
  }
  fullscreen_ = on;
  needsRepaint_ = true;
}

void WindowVideo::toggleFullscreen() { setFullscreen(!fullscreen_); }

void WindowVideo::setScaling(Scaling s) {
  scaling_ = s;
  needsRepaint_ = true;
}

WindowGeometry WindowVideo::geometry() const {
  WindowGeometry g = windowed_;
  // noteWindowedPlace fills only position and size, so the flag is added here.
  g.fullscreen = fullscreen_;
  return g;
}

void WindowVideo::hide() {
  // Comes before hidden_ is set, which would make it return without recording.
  noteWindowedPlace();
  hidden_ = true;
  SDL_HideWindow(window_);
}

void WindowVideo::show() {
  // A fullscreen window comes back fullscreen by itself; a windowed one is put back where it was,
  // in case the window manager forgot.
  if (!fullscreen_) {
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
  }
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  hidden_ = false;
  needsRepaint_ = true;
}

int WindowVideo::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  // SDL gives 0 for an unknown rate; that and anything else outside 24..500 becomes 60. A negative
  // display index falls back to the first display.
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate >= 24 &&
      mode.refresh_rate <= 500)
    return mode.refresh_rate;
  return 60;
}

}  // namespace kliv
