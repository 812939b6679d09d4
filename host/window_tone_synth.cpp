#include "host/window_tone_synth.h"

#include <algorithm>
#include <cmath>

namespace kliv {
namespace {

// The residual that turns a naive step into a band-limited one, for a step at phase 0.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

}  // namespace

ToneSynth::ToneSynth(int sampleRate, float amplitude)
    : sampleRate_(std::max(1, sampleRate)),
      amplitude_(amplitude),
      rampSamples_(std::max<int64_t>(1, std::llround(kRampSeconds * sampleRate_))) {}

float ToneSynth::sample(const SynthTone& t) {
  const double dt = t.frequency / sampleRate_;
  // Tones near or above the Nyquist limit cannot be drawn cleanly and are not heard anyway:
  // they keep their time in silence.
  if (!(dt > 0 && dt < 0.45)) return 0;
  double v = phase_ < 0.5 ? 1 : -1;
  v += polyBlep(phase_, dt);
  double falling = phase_ + 0.5;
  if (falling >= 1) falling -= 1;
  v -= polyBlep(falling, dt);
  phase_ += dt;
  if (phase_ >= 1) phase_ -= 1;

  // Linear attack and release, shortened to half the tone for very short tones.
  const int64_t ramp = std::max<int64_t>(1, std::min(rampSamples_, t.samples / 2));
  const int64_t fromEnd = t.samples - position_;
  double envelope = 1;
  if (position_ < ramp) envelope = double(position_) / ramp;
  if (fromEnd <= ramp) envelope = std::min(envelope, double(fromEnd - 1) / ramp);
  // The console bell fades to half its level, like a struck bell rather than a held note.
  if (t.bell) envelope *= 1 - 0.5 * double(position_) / double(t.samples);
  return static_cast<float>(v * envelope * amplitude_);
}

void ToneSynth::render(float* out, int n) {
  int i = 0;
  while (i < n) {
    if (queue_.empty()) {
      std::fill(out + i, out + n, 0.0f);
      return;
    }
    SynthTone& t = queue_.front();
    if (position_ >= t.samples) {
      queue_.pop_front();
      position_ = 0;
      phase_ = 0;
      continue;
    }
    out[i++] = sample(t);
    ++position_;
  }
}

}  // namespace kliv
