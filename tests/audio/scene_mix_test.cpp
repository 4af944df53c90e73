// The machine scenes listened to offline: a scripted session of each is mixed as the window would
// play it, and each cue's band (500-4000 Hz) must rise while its event happens and fall after,
// with the whole mix below -1 dBFS.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/audio/cues.h"
#include "engine/audio/mixer.h"
#include "tests/audio/listening.h"
#include "tests/support/timeline_run.h"

namespace gw {
namespace {

using test::level;

// A scene played with a timeline into the offline mixer; `band` is the mix through 500-4000 Hz.
class MixRun : public test::TimelineRun {
 public:
  MixRun(std::string_view scene, const std::string& timeline, double seconds, bool silent = false)
      : TimelineRun(memory_store()) {
    mix.reserve(static_cast<std::size_t>((seconds + 20) * kClipRate));
    if (silent)
      engine().set_audio(make_silent_mixer());
    else
      engine().set_audio(std::make_unique<OfflineMixer>(
          [this](std::span<const float> s) { mix.insert(mix.end(), s.begin(), s.end()); }));
    start(scene, timeline, "session");
    step_until(seconds, 1.0 / 60);
    band = test::phone_band(mix);
  }
  // Plays on to `seconds`; the heap allocations made on the way.
  bench::AllocationCount play_on(double seconds) {
    const bench::AllocationCount before = bench::allocations();
    step_until(seconds, 1.0 / 60);
    return bench::allocations() - before;
  }
  std::vector<float> mix, band;
};

// A cue's event: its band level over [from, to) seconds must stand `rise` dB above the quiet
// stretch before it and `fall` dB above the stretch after it.
struct Event {
  const char* cue;
  double before_from, before_to;
  double from, to;
  double after_from, after_to;
};

struct Session {
  const char* scene;
  const char* timeline;
  double seconds;
  std::vector<Event> events;
};

constexpr double kRise = 6;  // dB: a cue is plainly heard over what plays between events

const Session kSessions[] = {
    {"excavator",
     "0.5 key tap Tab\n"
     "2.0 key down LeftArrow\n"  // the bucket opens
     "3.5 key up LeftArrow\n"
     "5.0 key down A\n"  // slew left
     "6.5 key up A\n",
     8.0,
     {{"hydraulics (bucket)", 1.0, 1.9, 2.2, 3.4, 3.8, 4.9},
      {"hydraulics (slew)", 3.8, 4.9, 5.2, 6.4, 6.8, 7.9}}},
    {"backhoe",
     "1.0 key down N\n"  // the rear boom, by its chord
     "1.0 key down UpArrow\n"
     "2.5 key up UpArrow\n"
     "2.5 key up N\n",
     4.0,
     {{"hydraulics (rear boom)", 0.3, 0.9, 1.2, 2.4, 2.9, 3.9}}},
    {"insaat",
     "0.2 button MenuCanvas/CraneCompact click\n"
     "0.5 key tap P\n"   // power on
     "3.0 key down Z\n"  // slew with the cabin down: refused, the panel names why
     "3.0 key down RightArrow\n"
     "3.6 key up RightArrow\n"
     "3.6 key up Z\n"
     "5.0 key down V\n"  // the cabin arm up
     "5.0 key down UpArrow\n"
     "7.0 key up UpArrow\n"
     "7.0 key up V\n"
     "8.5 key tap H\n"   // the hook released
     "9.5 key down G\n"  // the hook wound down
     "9.5 key down DownArrow\n"
     "11.5 key up DownArrow\n"
     "11.5 key up G\n",
     13.0,
     {{"warning (refused slew)", 2.0, 2.9, 3.02, 3.5, 4.0, 4.9},
      {"hydraulics (cabin arm)", 4.0, 4.9, 5.2, 6.9, 7.4, 8.4},
      {"winch (hook down, until it touches the ground)", 8.9, 9.4, 9.6, 10.2, 11.0, 12.9}}},
    {"surus",
     "0.1 set Truck#InputSystem.controllType Keyboard\n"
     "0.5 key down H\n"  // the horn while held
     "1.5 key up H\n"
     "2.8 key tap R\n"   // reverse selected,
     "3.0 key down W\n"  // and throttle: backing up
     "6.0 key up W\n",
     8.0,
     {{"horn (held)", 0.1, 0.45, 0.6, 1.45, 2.3, 2.9},
      {"reversing beeper", 2.3, 2.9, 3.5, 5.9, 6.8, 7.9}}},
};

// Mixes a session and checks its events and its peak.
void listen(const Session& session) {
  MixRun run(session.scene, session.timeline, session.seconds);
  ASSERT_GE(run.mix.size(), static_cast<std::size_t>((session.seconds - 0.1) * kClipRate));
  const double peak = test::peak_dbfs(run.mix);
  EXPECT_LE(peak, -1.0);
  ::testing::Test::RecordProperty(std::string(session.scene) + " peak", std::to_string(peak));
  for (const Event& e : session.events) {
    SCOPED_TRACE(e.cue);
    const double before = level(run.band, e.before_from, e.before_to);
    const double during = level(run.band, e.from, e.to);
    const double after = level(run.band, e.after_from, e.after_to);
    ::testing::Test::RecordProperty(
        std::string(session.scene) + " " + e.cue,
        std::to_string(before) + " / " + std::to_string(during) + " / " + std::to_string(after));
    EXPECT_GE(during - before, kRise) << before << " " << during << " " << after;
    EXPECT_GE(during - after, kRise) << before << " " << during << " " << after;
  }
}

TEST(SceneMix, EachCueRisesWhileItsEventHappensAndFallsAfterAndTheMixNeverClips) {
  for (const Session& session : kSessions) {
    SCOPED_TRACE(session.scene);
    listen(session);
  }
}

TEST(SceneMix, ALoadClanksWhenItIsHookedOnAndWhenItIsLetGo) {
  // The loads' demo up to the release on the trailer's bed, then nothing more.
  std::string timeline;
  std::istringstream demo(test::timeline_text("cargo-demo.txt"));
  for (std::string line; std::getline(demo, line);) {
    double t = 0;
    if (std::istringstream(line) >> t && t > 36.0) break;
    timeline += line + "\n";
  }
  const Session session{"insaat",
                        timeline.c_str(),
                        37.5,
                        {{"connect (E at 13.2 s)", 13.02, 13.18, 13.2, 13.45, 13.62, 13.98},
                         {"release (E at 36.0 s)", 35.3, 35.95, 36.0, 36.25, 36.6, 37.4}}};
  listen(session);
  // And each is its own clank, at the site's cue source's volume.
  MixRun run(session.scene, session.timeline, session.seconds);
  const auto& source = test::component_at<SoundSource>(run.engine(), "SiteSounds#SoundSource");
  const double gain = kMixHeadroom * source.volume;
  const SoundClip& connect = *clip_named("connect");
  const SoundClip& release = *clip_named("release");
  EXPECT_NEAR(test::heard_gain(run.mix, connect, 13.2), gain, 0.1 * gain);
  EXPECT_LT(test::heard_gain(run.mix, release, 13.2), 0.1 * gain);
  EXPECT_NEAR(test::heard_gain(run.mix, release, 36.0), gain, 0.1 * gain);
  EXPECT_LT(test::heard_gain(run.mix, connect, 36.0), 0.1 * gain);
}

TEST(SceneMix, AWonLevelChimesWhenTheSuccessScreenComesUp) {
  // The first level of the crane site is won at 21.83 s, when the success screen comes up.
  MixRun run("insaat", test::timeline_text("site-level-1.txt"), 23.5);
  const auto& source = test::component_at<SoundSource>(run.engine(), "SiteSounds#SoundSource");
  const double gain = kMixHeadroom * source.volume * 0.7;  // the chime's cue volume
  const SoundClip& chime = *clip_named("complete");
  EXPECT_NEAR(test::heard_gain(run.mix, chime, 21.83, 0.1), gain, 0.1 * gain);
  EXPECT_LT(test::heard_gain(run.mix, chime, 20.0, 0.3), 0.1 * gain) << "not before";
}

TEST(SceneMix, MixingAFrameAllocatesNothing) {
  // The crane session from just before the refused slew: a warning, the cabin arm's hydraulics
  // and the winch are mixed frame by frame. The game itself allocates where it attaches bodies
  // and sets texts; the mix adds nothing to that.
  std::vector<bench::AllocationCount> made;
  for (bool silent : {true, false}) {
    MixRun run("insaat", kSessions[2].timeline, 2.5, silent);
    made.push_back(run.play_on(12.0));
  }
  EXPECT_EQ(made[1], made[0]);
}

}  // namespace
}  // namespace gw
