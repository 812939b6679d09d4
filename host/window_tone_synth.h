// The speaker's voice in the window: band-limited square waves (PolyBLEP), one tone after another,
// each with a short attack and release so that no tone starts or ends with a click. Owned by the
// audio thread; free of SDL so its output can be tested.
#pragma once

#include <cstdint>
#include <deque>

namespace kliv {

struct SynthTone {
  double frequency = 0;  // Hz
  int64_t samples = 0;   // duration in output samples
  bool bell = false;
};

class ToneSynth {
 public:
  static constexpr double kRampSeconds = 0.003;

  // amplitude: the square's level, 0..1 of full scale.
  ToneSynth(int sampleRate, float amplitude);

  void push(const SynthTone& tone) { queue_.push_back(tone); }
  // Fills out with the next n samples; silence when no tone is left.
  void render(float* out, int n);
  bool idle() const { return queue_.empty(); }

 private:
  float sample(const SynthTone& t);

  int sampleRate_;
  float amplitude_;
  int64_t rampSamples_;
  std::deque<SynthTone> queue_;
  int64_t position_ = 0;  // samples of the front tone already played
  double phase_ = 0;      // 0..1 through the period
};

}  // namespace kliv
