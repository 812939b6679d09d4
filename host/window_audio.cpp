#include "host/window_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <mutex>
#include <vector>

#include "frame/pc/pc.h"
#include "frame/pc/speaker.h"
#include "host/window_tone_synth.h"

namespace kliv {

// The request queue is the only thing both threads touch; the synthesiser belongs to the audio
// thread alone.
struct WindowAudio::Shared {
  std::mutex lock;
  std::vector<SynthTone> incoming;
  ToneSynth synth;
  int sampleRate;

  Shared(int rate, float amplitude) : synth(rate, amplitude), sampleRate(rate) {}

  static void callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<Shared*>(user);
    {
      std::lock_guard<std::mutex> guard(self->lock);
      for (const SynthTone& t : self->incoming) self->synth.push(t);
      self->incoming.clear();
    }
    self->synth.render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
  }
};

WindowAudio::WindowAudio(bool mute, double volume, std::string programName)
    : mute_(mute), volume_(std::clamp(volume, 0.0, 1.0)), programName_(std::move(programName)) {
  if (mute_) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << programName_ << ": no sound: " << SDL_GetError() << "\n";
    return;
  }
  subsystem_ = true;
  open();
}

void WindowAudio::setMuted(bool muted) {
  if (muted == mute_) return;
  mute_ = muted;
  if (mute_) {
    release();
    return;
  }
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::cerr << programName_ << ": no sound: " << SDL_GetError() << "\n";
      return;
    }
    subsystem_ = true;
  }
  open();
}

WindowAudio::~WindowAudio() {
  release();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowAudio::open() {
  if (mute_ || !subsystem_ || device_ != 0) return;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;  // about 10 ms: tones start close to their virtual time
  want.callback = &Shared::callback;
  // The callback needs the Shared it will get; the rate is known only once the device is open,
  // so it is built for the asked rate and rebuilt if the device differs.
  auto shared = std::make_unique<Shared>(want.freq, static_cast<float>(volume_ * 2.0 / 3.0));
  want.userdata = shared.get();
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (dev == 0) {
    std::cerr << programName_ << ": no sound: " << SDL_GetError() << "\n";
    return;
  }
  if (have.freq != want.freq) {
    SDL_LockAudioDevice(dev);
    shared->synth = ToneSynth(have.freq, static_cast<float>(volume_ * 2.0 / 3.0));
    shared->sampleRate = have.freq;
    SDL_UnlockAudioDevice(dev);
  }
  shared_ = std::move(shared);
  device_ = dev;
  SDL_PauseAudioDevice(device_, 0);
}

void WindowAudio::release() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to finish
  device_ = 0;
  shared_.reset();
}

void WindowAudio::reopen() { open(); }

void WindowAudio::setVolume(double volume) {
  volume_ = std::clamp(volume, 0.0, 1.0);
  // The synthesiser takes its level when the device opens.
  if (device_ != 0) {
    release();
    open();
  }
}

void WindowAudio::play(const Tone& tone) {
  if (!shared_) return;
  SynthTone t;
  t.frequency = tone.frequency;
  t.samples = std::llround(static_cast<double>(tone.end - tone.start) * shared_->sampleRate / kNanosPerSecond);
  t.bell = tone.bell;
  std::lock_guard<std::mutex> guard(shared_->lock);
  shared_->incoming.push_back(t);
}

}  // namespace kliv
