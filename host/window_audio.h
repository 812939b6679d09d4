// The window's speaker: an SDL audio device whose callback plays the scheduled tones in order.
// Failing to open a device leaves the program running without sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kliv {

struct Tone;

class WindowAudio {
 public:
  // volume 0..1: 0.5 gives a square at a third of full scale.
  WindowAudio(bool mute, double volume, std::string programName);
  ~WindowAudio();
  WindowAudio(const WindowAudio&) = delete;
  WindowAudio& operator=(const WindowAudio&) = delete;

  // Queues the tone's frequency and its duration counted in output samples.
  void play(const Tone& tone);
  // Lets the device go (another program wants it) and takes it again; queued tones are dropped.
  void release();
  void reopen();
  // The player's mute key: muting lets the device go at once, so a sounding tone stops too;
  // unmuting takes it (and the sound system, if a muted start never did) and plays what comes.
  void setMuted(bool muted);
  bool muted() const { return mute_; }
  // 0..1, from the next tone on.
  void setVolume(double volume);

 private:
  struct Shared;
  void open();

  bool mute_;
  double volume_;
  std::string programName_;  // for its lines on stderr
  bool subsystem_ = false;
  uint32_t device_ = 0;
  std::unique_ptr<Shared> shared_;
};

}  // namespace kliv
