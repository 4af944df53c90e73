// The offline mixer's rules, on a scene of a few sources, and the two cue components.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/cues.h"
#include "engine/audio/mixer.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

namespace gw {
namespace {

// An engine with the offline mixer; `mix` collects what it renders.
struct Mixing {
  Engine engine;
  std::vector<float> mix;
  Scene* scene;
  Mixing() {
    // Four seconds of samples at one per clip frame. The longest run here is 1.04 s, so the sink's
    // inserts never have to grow the buffer.
    mix.reserve(4 * kClipRate);
    // The sink keeps `this`, so a Mixing must stay at the address where it was built for as long
    // as its engine may render.
    engine.set_audio(std::make_unique<OfflineMixer>(
        [this](std::span<const float> s) { mix.insert(mix.end(), s.begin(), s.end()); }));
    scene = &engine.enter_scene(std::make_unique<Scene>("mix"));
  }
  // The listener is shared by all engines, and tests set its volume and pause it. Without this
  // reset, the case with setting 0 or the paused test would silence whatever runs next.
  ~Mixing() { audio_listener() = {}; }
  // Puts a source on a new node named after its clip. The clip's samples are made here because
  // clip_at reads them directly; the name must be a known clip, since the pointer is used
  // unchecked.
  SoundSource* source(const char* clip) {
    auto* s = scene->create_node(clip)->add<SoundSource>();
    s->clip = clip_named(clip);
    synthesise(*s->clip);
    return s;
  }
};

// The clip's sample at `seconds` into it, by the mixers' interpolation.
float clip_at(const SoundClip& clip, double seconds) {
  // Splits the time into a whole sample and a fraction: at 1.25 the result is sample 1 plus a
  // quarter of the step to sample 2. `seconds` must be at least 0 and less than the clip's length,
  // or the index leaves the samples.
  const double at = seconds * kClipRate;
  const auto i = static_cast<std::size_t>(at);
  const float f = static_cast<float>(at - static_cast<double>(i));
  // The last sample leads back to the first, as it does where a loop comes round.
  const float next = i + 1 < clip.samples.size() ? clip.samples[i + 1] : clip.samples[0];
  return clip.samples[i] + f * (next - clip.samples[i]);
}

TEST(OfflineMixer, RendersEachSourceAtItsVolumeAndPitchScaledByTheVolumeSetting) {
  struct Case {
    const char* what;
    float volume, pitch, setting;
    bool mute;
  };
  const Case cases[] = {
      {"as made", 1, 1, 1, false},
      {"half volume", 0.5f, 1, 1, false},
      {"volume past 1", 3, 1, 1, false},
      {"twice as fast", 1, 2, 1, false},
      {"backwards, not a whole frame round", 1, -1.3f, 1, false},
      {"volume setting", 1, 1, 0.25f, false},
      {"muted", 1, 1, 1, true},
      {"setting 0", 1, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mixing m;
    SoundSource* s = m.source("hydraulic");
    s->volume = c.volume, s->pitch = c.pitch, s->mute = c.mute, s->loop = true;
    audio_listener().volume = c.setting;
    s->play();
    // Sixty frames make one second, hence kClipRate samples. The size is asserted next because the
    // sample indexes below rely on it.
    for (int i = 0; i < 60; ++i) m.engine.frame(1.0f / 60);
    ASSERT_EQ(m.mix.size(), static_cast<std::size_t>(kClipRate));
    // Volume is capped at 1, so the case with volume 3 must sound exactly like the one as made,
    // while the volume setting scales on top of that cap.
    const float gain = c.mute ? 0 : kMixHeadroom * c.setting * std::min(c.volume, 1.0f);
    // A negative pitch is expected to sound like the same positive one. At 1.3 the last sample,
    // just short of 1 s, lies about 1.3 s into a one-second loop, so it is compared with the clip
    // at about 0.3 s.
    const double rate = std::abs(c.pitch);
    // The last two lie past the end of a round at pitch 1.3 (0.769 s), in mid-frame.
    for (std::size_t i :
         {std::size_t{0}, std::size_t{1}, std::size_t{4321}, std::size_t{17000}, m.mix.size() - 1})
      EXPECT_NEAR(
          m.mix[i],
          gain * clip_at(*s->clip, std::fmod(rate * static_cast<double>(i) / kClipRate, 1.0)), 1e-3)
          << "sample " << i;  // (within float time's rounding)
  }
}

TEST(OfflineMixer, OneShotsAddToTheClipAndEndAndAClipNotLoopedStops) {
  Mixing m;
  SoundSource* s = m.source("connect");
  s->play();
  s->play_one_shot(clip_named("click"), 0.5f);          // 0.03 s
  for (int i = 0; i < 80; ++i) m.engine.frame(0.013f);  // the clip ends in mid-frame
  const SoundClip& connect = *clip_named("connect");
  const SoundClip& click = *clip_named("click");
  // Both samples fall while the click still sounds, so the mix must be the sum of the two, with
  // the click at its own volume of 0.5.
  for (std::size_t i : {std::size_t{10}, std::size_t{300}}) {
    const double t = static_cast<double>(i) / kClipRate;
    EXPECT_NEAR(m.mix[i], kMixHeadroom * (clip_at(connect, t) + 0.5f * clip_at(click, t)), 1e-3);
  }
  // 0.05 s is beyond the click's 0.03 s, so only the clip should be left.
  const auto past_click = static_cast<std::size_t>(0.05 * kClipRate);
  EXPECT_NEAR(m.mix[past_click],
              kMixHeadroom * clip_at(connect, static_cast<double>(past_click) / kClipRate), 1e-3);
  // The cast drops a part of a sample, and the 1 added steps past it to a sample surely after the
  // end. From there the mix must be exactly zero, including the rest of the frame in which the
  // clip ended.
  for (auto i = static_cast<std::size_t>(connect.length * kClipRate) + 1; i < m.mix.size(); ++i)
    ASSERT_EQ(m.mix[i], 0.0f) << "the connect clip has ended; sample " << i;
  EXPECT_FALSE(s->playing());
}

// The playback time of a looped beep at pitch 1.3 after 50 frames of 0.021 s, with the engine's
// silent mixer or with the offline mixer.
float beep_time_after_frames(bool offline) {
  Mixing m;
  // Replaces the offline mixer before the source exists, so the whole playback runs under the
  // silent one.
  if (!offline) m.engine.set_audio(make_silent_mixer());
  SoundSource* s = m.source("beep");
  s->pitch = 1.3f, s->loop = true, s->play();
  for (int i = 0; i < 50; ++i) m.engine.frame(0.021f);
  return s->playback_time();
}

TEST(OfflineMixer, PlaybackAdvancesAsTheSilentMixersDoesAndPauseHoldsIt) {
  EXPECT_FLOAT_EQ(beep_time_after_frames(true), beep_time_after_frames(false));
  // 50 frames of 0.021 s are 1.05 s, which at pitch 1.3 is 1.365 s of a one-second loop: 0.365 s
  // after wrapping.
  EXPECT_NEAR(beep_time_after_frames(true), std::fmod(50 * 0.021 * 1.3, 1.0), 1e-4);
  Mixing m;
  SoundSource* s = m.source("beep");
  s->loop = true, s->play();
  m.engine.frame(0.1f);
  audio_listener().paused = true;
  // A paused frame still delivers its samples, as zeros, so the mix keeps in step with the time
  // played.
  const std::size_t before = m.mix.size();
  m.engine.frame(0.1f);
  EXPECT_FLOAT_EQ(s->playback_time(), 0.1f) << "paused: nothing advances";
  EXPECT_EQ(m.mix.size(), before + kClipRate / 10) << "and the time passes in silence";
  for (std::size_t i = before; i < m.mix.size(); ++i) ASSERT_EQ(m.mix[i], 0.0f);
}

// What a source of the horn at pitch 0.8 sounds like over one frame of 0.25 s, mixed in blocks of
// `block` samples. (Sources of all engines are one list, so one mix at a time.)
std::vector<float> horn_frame(std::size_t block) {
  Mixing m;
  // Takes the place of the mixer that Mixing set up, with the same destination but the block size
  // under test.
  m.engine.set_audio(std::make_unique<OfflineMixer>(
      [&m](std::span<const float> s) { m.mix.insert(m.mix.end(), s.begin(), s.end()); }, block));
  SoundSource* s = m.source("horn");
  s->pitch = 0.8f, s->loop = true, s->play();
  m.engine.frame(0.25f);
  return m.mix;
}

TEST(OfflineMixer, ALongFrameIsRenderedInBlocksThatRunOnFromEachOther) {
  // Blocks of 100 cut the quarter-second frame into many pieces, while a block of kClipRate holds
  // it whole. The first Mixing is gone before the second is built.
  const std::vector<float> small = horn_frame(100), big = horn_frame(kClipRate);
  ASSERT_EQ(small.size(), big.size());
  for (std::size_t i = 0; i < big.size(); ++i) ASSERT_NEAR(small[i], big[i], 1e-4) << i;
}

TEST(MotionSound, SwellsWhileAWatchedPartMovesAndFadesWhenItStops) {
  Mixing m;
  Node* arm = m.scene->create_node("Arm");
  Node* other = m.scene->create_node("Other");
  SoundSource* s = m.source("hydraulic");
  s->loop = true;
  s->play();
  auto* motion = s->node().add<MotionSound>();
  motion->watch = {Ref<Node>(other), Ref<Node>(arm), Ref<Node>()};  // a missing one is skipped
  motion->level = 0.8f;
  motion->fade = 0.1f;
  // Gives the watched parts a frame at rest before anything moves.
  m.engine.frame(0.02f);
  EXPECT_EQ(s->volume, 0.0f) << "at rest it is silent";
  float last = 0;
  // With a fade of 0.1 s, a frame of 0.02 s changes the volume by a fifth of the level, 0.16, so
  // six frames are enough to reach 0.8. The angle differs in each frame because a repeated pose
  // would count as rest.
  for (int i = 1; i <= 6; ++i) {
    arm->set_local_euler_angles(Vec3(static_cast<float>(i), 0, 0));
    m.engine.frame(0.02f);
    EXPECT_TRUE(motion->moving());
    EXPECT_GT(s->volume, last) << "frame " << i;
    last = s->volume;
  }
  EXPECT_FLOAT_EQ(s->volume, 0.8f);
  m.engine.frame(0.02f);
  EXPECT_FALSE(motion->moving());
  EXPECT_NEAR(s->volume, 0.8f * 0.8f, 1e-5) << "one fifth of the fade in one frame";
  // From 0.64 four steps of 0.16 reach silence; the fifth frame is to spare, and the volume must
  // stop at exactly 0.
  for (int i = 0; i < 5; ++i) m.engine.frame(0.02f);
  EXPECT_EQ(s->volume, 0.0f);
  // A small shift counts as movement just as the arm's turning did.
  other->set_local_position(Vec3(0, 0.01f, 0));
  m.engine.frame(0.02f);
  EXPECT_TRUE(motion->moving()) << "any watched part";
  // A pose that is not a number never compares as still, however long it stays.
  other->set_local_position(Vec3(std::nanf(""), 0, 0));
  for (int i = 0; i < 3; ++i) {
    m.engine.frame(0.02f);
    EXPECT_TRUE(motion->moving()) << "frame " << i;
  }
}

TEST(MotionSound, APumpGivesItsPitch) {
  Mixing m;
  SoundSource* engine = m.source("engine");
  SoundSource* whine = m.source("hydraulic");
  auto* motion = whine->node().add<MotionSound>();
  motion->pump = Ref<SoundSource>(engine);
  engine->pitch = 1.7f;
  // The pitch is taken over although the whine was never played and no part is watched.
  m.engine.frame(0.02f);
  EXPECT_FLOAT_EQ(whine->pitch, 1.7f);
}

TEST(SoundCue, PlaysOnceWhenAMessageShowsANodeComesIntoViewOrAButtonIsPressed) {
  Mixing m;
  m.scene->create_node("Canvas")->add<UiCanvas>();
  auto* text = m.scene->create_node("Text", m.scene->find_path("Canvas"))->add<UiText>();
  auto* button = m.scene->create_node("Button", m.scene->find_path("Canvas"))->add<UiButton>();
  Node* finish = m.scene->create_node("Finish");
  // Hidden from the start, so that showing it later is a change the cue can notice.
  finish->set_active(false);
  Node* cues = m.scene->create_node("Cues");
  // The three cues share this source, and each is given a single trigger, so every count below
  // belongs to one kind of event.
  auto* source = cues->add<SoundSource>();
  auto* on_text = cues->add<SoundCue>();
  on_text->clip = clip_named("warning");
  on_text->text = Ref<UiText>(text);
  auto* on_shown = cues->add<SoundCue>();
  on_shown->clip = clip_named("complete");
  on_shown->shown = Ref<Node>(finish);
  auto* on_press = cues->add<SoundCue>();
  on_press->clip = clip_named("click");
  // The cue is given the canvas, not the button, and must find the button beneath it.
  on_press->buttons = Ref<Node>(m.scene->find_path("Canvas"));
  m.engine.frame(0.02f);

  struct Step {
    const char* what;
    // A plain function pointer, so the steps' lambdas can capture nothing and are handed the
    // objects they act on.
    void (*act)(UiText&, UiButton&, Node&);
    // Running totals since the start, not the cues of one step.
    int text_cues, shown_cues, press_cues;
  };
  // The order matters, as each step starts from the state the previous one left. The repeated
  // message counts again only because the text was wiped in between.
  const Step steps[] = {
      {"a message shows", [](UiText& t, UiButton&, Node&) { t.text = "LIFT CABIN"; }, 1, 0, 0},
      {"it stays", [](UiText&, UiButton&, Node&) {}, 1, 0, 0},
      {"another message", [](UiText& t, UiButton&, Node&) { t.text = "LIFT THE CABIN"; }, 2, 0, 0},
      {"wiped", [](UiText& t, UiButton&, Node&) { t.text.clear(); }, 2, 0, 0},
      {"the same again", [](UiText& t, UiButton&, Node&) { t.text = "LIFT THE CABIN"; }, 3, 0, 0},
      {"finish shown", [](UiText&, UiButton&, Node& f) { f.set_active(true); }, 3, 1, 0},
      {"still shown", [](UiText&, UiButton&, Node&) {}, 3, 1, 0},
      {"pressed", [](UiText&, UiButton& b, Node&) { b.press(); }, 3, 1, 1},
      {"held", [](UiText&, UiButton&, Node&) {}, 3, 1, 1},
      {"released", [](UiText&, UiButton& b, Node&) { b.release(); }, 3, 1, 1},
      {"pressed again", [](UiText&, UiButton& b, Node&) { b.press(); }, 3, 1, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(*text, *button, *finish);
    m.engine.frame(0.02f);
    EXPECT_EQ(on_text->cues(), s.text_cues);
    EXPECT_EQ(on_shown->cues(), s.shown_cues);
    EXPECT_EQ(on_press->cues(), s.press_cues);
  }
  // The final totals of the three cues, 6 in all, must equal the one-shots the shared source was
  // given.
  EXPECT_EQ(source->one_shot_count(), 3 + 1 + 2);
}

TEST(SoundCue, AButtonAlreadyHeldWhenItStartsPlaysInItsFirstFrame) {
  Mixing m;
  m.scene->create_node("Canvas")->add<UiCanvas>();
  auto* button = m.scene->create_node("Button", m.scene->find_path("Canvas"))->add<UiButton>();
  m.engine.frame(0.02f);
  button->press();
  m.engine.frame(0.02f);  // nothing presses or lets go of a button from here on
  // The cue is created a frame after the press, so it never sees the button go down, only that it
  // is held.
  Node* cues = m.scene->create_node("Cues");
  cues->add<SoundSource>();
  auto* on_press = cues->add<SoundCue>();
  on_press->clip = clip_named("click");
  on_press->buttons = Ref<Node>(m.scene->find_path("Canvas"));
  m.engine.frame(0.02f);
  EXPECT_EQ(on_press->cues(), 1);
  // Still held, the button must not sound a second time.
  m.engine.frame(0.02f);
  EXPECT_EQ(on_press->cues(), 1);
}

}  // namespace
}  // namespace gw
