// The synthesised clips, listened to one at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio.h"
#include "tests/audio/listening.h"

namespace gw {
namespace {

using test::level;
using test::phone_band;

struct ClipCase {
  const char* name;
  ClipKind kind;
  bool loops;
  double band_share;  // least share of the clip's energy in 500-4000 Hz, dB below the whole
  float peak;         // largest |sample|: the short knocks are made quieter at their peak
};

// Every cue is heard on a phone: most of its energy lies in 500-4000 Hz (the engine keeps some
// thump below it, so its share is a little smaller).
constexpr ClipCase kClips[] = {
    {"engine", ClipKind::EngineLoop, true, -3, 0.9f},
    {"engine_start", ClipKind::EngineStart, false, -3, 0.9f},
    {"engine_stop", ClipKind::EngineStop, false, -3, 0.9f},
    {"hydraulic", ClipKind::Hydraulic, true, -2, 0.9f},
    {"door", ClipKind::Door, false, -4, 0.9f},
    {"horn", ClipKind::Horn, true, -2, 0.9f},
    {"air_brake", ClipKind::AirBrake, false, -3, 0.9f},
    {"click", ClipKind::Click, false, -3, 0.6f},
    {"beep", ClipKind::Beep, true, -2, 0.9f},
    {"signal", ClipKind::Signal, true, -2, 0.9f},
    {"winch", ClipKind::Winch, true, -2, 0.9f},
    {"connect", ClipKind::Connect, false, -2, 0.7f},
    {"release", ClipKind::Release, false, -2, 0.8f},
    {"warning", ClipKind::Warning, false, -2, 0.9f},
    {"complete", ClipKind::Complete, false, -2, 0.9f},
};

TEST(Clips, EveryCueCarriesItsEnergyInThePhoneBandAndLoopsJoinWithoutAClick) {
  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.name);
    ClipRef clip = clip_named(c.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->kind, c.kind);
    synthesise(*clip);
    const std::vector<float>& s = clip->samples;
    ASSERT_EQ(s.size(), static_cast<std::size_t>(clip->length * kClipRate));
    const double whole = level(s, 0, clip->length);
    // A loop is heard many times over: listen to it twice round, so that the filter has settled.
    std::vector<float> heard(s);
    if (c.loops) heard.insert(heard.end(), s.begin(), s.end());
    const std::vector<float> band = phone_band(heard);
    const double from = c.loops ? clip->length : 0;
    const double in_band = level(band, from, from + clip->length);
    RecordProperty(c.name,
                   std::to_string(whole) + " dBFS, band " + std::to_string(in_band - whole));
    EXPECT_GT(whole, -30) << "audible at all";
    EXPECT_GE(in_band - whole, c.band_share);
    EXPECT_NEAR(clip->peak, c.peak, 1e-3);
    if (c.loops) {
      // The end runs on into the start: across the seam the wave bends no more than it does
      // anywhere else (its second difference stays within the clip's own).
      const std::size_t n = s.size();
      auto bend = [&s, n](std::size_t i) {  // at sample i, wrapping round
        return std::abs(s[(i + 1) % n] - 2 * s[i] + s[(i + n - 1) % n]);
      };
      float largest = 0;
      for (std::size_t i = 1; i + 1 < n; ++i) largest = std::max(largest, bend(i));
      EXPECT_LE(bend(0), largest);
      EXPECT_LE(bend(n - 1), largest);
    } else {
      EXPECT_LT(std::abs(s.front()), 0.01f) << "starts from silence";
      EXPECT_LT(std::abs(s.back()), 0.01f) << "ends in silence";
    }
  }
}

// The cues that tell themselves apart by their rhythm: the beeper is on for the first half of
// each second, the turn signal ticks near the start of each half of its period.
TEST(Clips, TheBeeperAndTheSignalKeepTheirRhythm) {
  const SoundClip& beep = *clip_named("beep");
  synthesise(beep);
  EXPECT_GT(level(beep.samples, 0.01, 0.49), level(beep.samples, 0.51, 0.99) + 60);
  const SoundClip& signal = *clip_named("signal");
  synthesise(signal);
  for (double tick : {0.02, 0.42})
    EXPECT_GT(level(signal.samples, tick, tick + 0.02),
              level(signal.samples, tick + 0.1, tick + 0.3) + 30)
        << tick;
}

TEST(Clips, AnUnknownNameIsSilence) {
  ClipRef clip = clip_named("rustle");
  synthesise(*clip);
  EXPECT_EQ(clip->kind, ClipKind::Silence);
  for (float x : clip->samples) ASSERT_EQ(x, 0.0f);
  EXPECT_EQ(clip_named(""), nullptr);
}

}  // namespace
}  // namespace gw
