// The window's speaker voice: durations in samples, order, level, ramps and band limiting.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/window_tone_synth.h"

namespace kliv {
namespace {

constexpr int kRate = 48000;
constexpr float kLevel = 1.0f / 3.0f;

// The buffer starts at 99, far above any level in use, so a sample the synth fails to write stands
// out in the checks.
std::vector<float> render(ToneSynth& s, int n) {
  std::vector<float> out(static_cast<std::size_t>(n), 99.0f);
  // In uneven pieces, as an audio device asks for them.
  int done = 0;
  // The sizes run 1, 10, 37, 118, 361, 69 and so on, so tone borders fall inside pieces and a
  // synth that loses its state between calls is caught. A piece is never below 1, so the loop
  // ends.
  for (int piece = 1; done < n; piece = piece * 3 % 1021 + 7) {
    const int take = std::min(piece, n - done);
    s.render(out.data() + done, take);
    done += take;
  }
  return out;
}

// Pairs with an exact zero in them don't count, so silence and the zero ends of the ramps add
// nothing. A crossing that lands on a zero sample is missed, which is one reason the callers allow
// a tolerance.
int signChanges(const std::vector<float>& v, int from, int to) {
  int changes = 0;
  for (int i = from + 1; i < to; ++i)
    if ((v[i - 1] < 0) != (v[i] < 0) && v[i - 1] != 0 && v[i] != 0) ++changes;
  return changes;
}

TEST(ToneSynth, PlaysTonesInOrderForTheirSampleCountsThenSilence) {
  ToneSynth s(kRate, kLevel);
  s.push({1000, 4800, false});
  s.push({2000, 2400, false});
  const std::vector<float> out = render(s, 9600);
  // 0.1 s at 1 kHz has 200 half periods, 0.05 s at 2 kHz as many.
  EXPECT_NEAR(signChanges(out, 0, 4800), 200, 2);
  EXPECT_NEAR(signChanges(out, 4800, 7200), 200, 2);
  EXPECT_NE(out[4799 - 200], 0.0f);
  for (int i = 7200; i < 9600; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_TRUE(s.idle());
}

TEST(ToneSynth, StaysAtItsLevelAndRampsInAndOutWithoutAClick) {
  ToneSynth s(kRate, kLevel);
  s.push({440, 4800, false});
  s.push({660, 4800, false});
  const std::vector<float> out = render(s, 9600);
  const int ramp = static_cast<int>(std::lround(ToneSynth::kRampSeconds * kRate));
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  EXPECT_LE(peak, kLevel * 1.0001f);
  EXPECT_GE(peak, kLevel * 0.99f);
  // Each tone has its own ramps, even when another follows directly: samples 4799 and 4800 are
  // both zero.
  for (int start : {0, 4800}) {
    EXPECT_EQ(out[start], 0.0f);
    EXPECT_EQ(out[start + 4799], 0.0f);
    for (int i = 0; i < ramp; ++i) {
      // The envelope must stay under a straight line from zero to full level, with half a step of
      // slack; the next line checks the same in mirror image from the tone's last sample.
      ASSERT_LE(std::fabs(out[start + i]), kLevel * (i + 0.5f) / ramp) << start + i;
      ASSERT_LE(std::fabs(out[start + 4799 - i]), kLevel * (i + 0.5f) / ramp) << start + 4799 - i;
    }
  }
}

// Energy away from the harmonics of f, where a naive square's aliases land.
double inharmonicEnergy(const std::vector<float>& v, double f) {
  double energy = 0;
  for (double probe = 50; probe < kRate / 2; probe += 37) {
    // A square wave has only odd harmonics. With f = 3100, a probe at 9004 Hz is nearest to the
    // third, 9300; it lies 296 Hz away and is counted, while one within 150 Hz is skipped.
    const double nearestOdd = std::round((probe / f - 1) / 2) * 2 + 1;
    if (std::fabs(probe - nearestOdd * f) < 150) continue;
    double re = 0, im = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      // A Hann window keeps the harmonics' leakage out of the probes.
      const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (v.size() - 1));
      re += w * v[i] * std::cos(2 * std::numbers::pi * probe * i / kRate);
      im += w * v[i] * std::sin(2 * std::numbers::pi * probe * i / kRate);
    }
    energy += re * re + im * im;
  }
  return energy;
}

TEST(ToneSynth, IsBandLimited) {
  const double f = 3100;
  ToneSynth s(kRate, kLevel);
  s.push({f, 6000, false});
  std::vector<float> out = render(s, 6000);
  // Cutting 1000 samples from each end removes the ramps, whose spread of frequencies would count
  // as inharmonic. The naive wave starts at the same offset. Its ninth harmonic, 27900 Hz, folds
  // to 20100 Hz, which is no odd multiple of f.
  std::vector<float> steady(out.begin() + 1000, out.begin() + 5000);
  std::vector<float> naive(steady.size());
  for (std::size_t i = 0; i < naive.size(); ++i)
    naive[i] = std::fmod((i + 1000) * f / kRate, 1.0) < 0.5 ? kLevel : -kLevel;
  const double limited = inharmonicEnergy(steady, f), aliased = inharmonicEnergy(naive, f);
  EXPECT_LT(limited, 0.2 * aliased) << limited << " against " << aliased;
}

TEST(ToneSynth, TonesItCannotDrawKeepTheirTimeInSilence) {
  ToneSynth s(kRate, kLevel);
  s.push({30000, 100, false});
  s.push({1000, 480, false});
  const std::vector<float> out = render(s, 600);
  // 30000 Hz is above half the sample rate, so its 100 samples stay silent. Sample 100 is zero as
  // well, being the start of the next tone's ramp.
  for (int i = 0; i < 101; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_NE(out[110], 0.0f);
}

TEST(ToneSynth, VeryShortTonesStayWithinTheirLevelAndEndSilent) {
  ToneSynth s(kRate, kLevel);
  s.push({500, 3, false});
  s.push({500, 1, false});
  const std::vector<float> out = render(s, 8);
  for (float v : out) EXPECT_LE(std::fabs(v), kLevel);
  // Samples 2 and 3 are the last of the three-sample tone and the whole of the one-sample tone.
  EXPECT_EQ(out[2], 0.0f);
  EXPECT_EQ(out[3], 0.0f);
}

TEST(ToneSynth, TheBellFades) {
  ToneSynth s(kRate, kLevel);
  s.push({900, 16000, true});
  const std::vector<float> out = render(s, 16000);
  float early = 0, late = 0;
  // Both windows keep clear of the ramps and span many periods of 900 Hz, about 53 samples each,
  // so their peaks follow the fade and not the phase.
  for (int i = 1000; i < 3000; ++i) early = std::max(early, std::fabs(out[i]));
  for (int i = 13000; i < 15000; ++i) late = std::max(late, std::fabs(out[i]));
  EXPECT_LT(late, 0.7f * early);
  EXPECT_GT(late, 0.3f * early);
}

}  // namespace
}  // namespace kliv
