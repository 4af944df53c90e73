// The mix has headroom: every source of a scene playing at once stays below -1 dBFS, and the cues
// the player needs are at least as loud as the engine in the band a phone plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/cues.h"
#include "engine/audio/mixer.h"
#include "game/crane_site/orv_compact_hook.h"
#include "tests/audio/listening.h"
#include "tests/support/timeline_run.h"

namespace gw {
namespace {

class Loaded : public test::TimelineRun {
 public:
  explicit Loaded(std::string_view scene) : TimelineRun(memory_store()) {
    mix.reserve(4 * kClipRate);
    engine().set_audio(std::make_unique<OfflineMixer>(
        [this](std::span<const float> s) { mix.insert(mix.end(), s.begin(), s.end()); }));
    start(scene, "", "none");
    engine().frame(1.0 / 60);
  }
  std::vector<float> mix;
};

// Everything a scene can play at once: every source's clip looped at the volume it plays at (a
// motion sound's at its level), and every cue and a load's connect as one-shots on their
// sources. Left out are the sounds that cannot meet: a load's release and its connect, the
// engine's start and its loop (the loop comes in where the start has faded), and on the crane
// site the sounds of the vehicle not taken (its components and controls are off): sources below
// the nodes `apart` and cues watching them.
void play_everything(Engine& engine, const std::vector<std::string>& apart) {
  auto away = [&apart](const Node* n) {
    if (!n) return false;
    const std::string path = n->path();
    for (const std::string& a : apart)
      if (path.rfind(a, 0) == 0) return true;
    return false;
  };
  Scene& scene = *engine.active_scene();
  std::vector<MotionSound*> motions;
  scene.find_components(motions);
  for (MotionSound* m : motions) {
    m->set_enabled(false);
    if (auto* s = m->node().get<SoundSource>()) s->volume = m->level;
  }
  std::vector<SoundSource*> sources;
  scene.find_components(sources);
  for (SoundSource* s : sources)
    if (s->clip && !away(&s->node())) s->loop = true, s->play();
  std::vector<SoundCue*> cues;
  scene.find_components(cues);
  for (SoundCue* c : cues) {
    const Node* watched = c->buttons ? c->buttons.get() : c->text ? &c->text->node() : nullptr;
    if (auto* s = c->node().get<SoundSource>(); s && !away(watched))
      s->play_one_shot(c->clip, c->volume);
  }
  if (auto* hook = scene.find_component<OrvCompactHook>();
      hook && hook->loadSound && !away(&hook->node()))
    hook->loadSound->play_one_shot(hook->connectClip);
}

TEST(Headroom, EverySourceOfAScenePlayingAtOnceStaysBelowMinusOneDbfs) {
  struct Case {
    const char* scene;
    std::vector<std::string> apart;
  };
  const std::vector<std::string> crane_taken = {"Truck/Sounds", "Trailer", "canvasTruck"};
  const std::vector<std::string> truck_taken = {"Carrier/HydraulicSound", "Carrier/WinchSound",
                                                "Carrier/Hook", "canvasCompact"};
  const Case cases[] = {{"excavator", {}},
                        {"backhoe", {}},
                        {"insaat", crane_taken},
                        {"insaat", truck_taken},
                        {"insaat 1", crane_taken},
                        {"insaat 1", truck_taken},
                        {"surus", {}},
                        {"yard", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.apart.empty() ? "" : " without " + c.apart.front()));
    Loaded run(c.scene);
    play_everything(run.engine(), c.apart);
    run.mix.clear();
    for (int i = 0; i < 120; ++i) run.engine().frame(1.0 / 60);
    ASSERT_GT(run.mix.size(), static_cast<std::size_t>(1.9 * kClipRate));
    const double peak = test::peak_dbfs(run.mix);
    RecordProperty(std::string(c.scene) + (c.apart.empty() ? "" : " " + c.apart.front()) +
                       " peak, all playing",
                   std::to_string(peak));
    EXPECT_LE(peak, -1.0);
    EXPECT_GT(test::level(run.mix, 0, 2), -30) << "and it is not silence";
  }
}

// One source alone, as the mix plays it: its band level over two seconds.
double band_level_alone(const ClipRef& clip, float volume, float pitch) {
  Engine engine;
  std::vector<float> mix;
  mix.reserve(3 * kClipRate);
  engine.set_audio(std::make_unique<OfflineMixer>(
      [&mix](std::span<const float> s) { mix.insert(mix.end(), s.begin(), s.end()); }));
  Scene& scene = engine.enter_scene(std::make_unique<Scene>("alone"));
  auto* s = scene.create_node("S")->add<SoundSource>();
  s->clip = clip;
  s->volume = volume;
  s->pitch = pitch;
  s->loop = true;
  s->play();
  for (int i = 0; i < 120; ++i) engine.frame(1.0f / 60);
  return test::level(test::phone_band(mix), 0.5, 2);
}

TEST(Headroom, WarningsAndHydraulicsAreAtLeastAsLoudAsTheEngineInThePhoneBand) {
  struct Case {
    const char* scene;
    const char* engine;  // the engine's source, revving at its highest pitch
    float top_pitch;
    std::vector<const char*> cues;  // motion sounds' sources (at their level) and cue sources
  };
  const Case cases[] = {
      {"excavator", "Excavator/IdleSound#SoundSource", 1, {"Excavator/HydraulicSound#SoundSource"}},
      {"backhoe",
       "Backhoe/EngineSound#SoundSource",
       0.95f,
       {"Backhoe#SoundSource", "Backhoe/Loader#SoundSource"}},
      {"insaat",
       "Carrier#SoundSource",
       1.95f,
       {"Carrier/HydraulicSound#SoundSource", "Carrier/WinchSound#SoundSource",
        "SiteSounds#SoundCue"}},
      {"surus", "Truck#SoundSource", 1.8f, {"Truck/Sounds/Beeper#SoundSource"}},
  };
  struct Heard {
    std::string what;
    ClipRef clip;
    float volume;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // What the scene's sources play, read first: the scene's own sources would sound in the
    // listening below (all engines' sources are one list).
    Heard motor;
    std::vector<Heard> cues;
    {
      Loaded run(c.scene);
      Engine& e = run.engine();
      const auto& engine = test::component_at<SoundSource>(e, c.engine);
      motor = {c.engine, engine.clip, engine.volume};
      for (const char* path : c.cues) {
        if (auto* cue = dynamic_cast<SoundCue*>(find_component_path(e, path))) {
          const auto* source = cue->node().get<SoundSource>();
          cues.push_back({path, cue->clip, cue->volume * (source ? source->volume : 0)});
        } else {
          const auto& s = test::component_at<SoundSource>(e, path);
          const MotionSound* m = s.node().get<MotionSound>();
          cues.push_back({path, s.clip, m ? m->level : s.volume});
        }
      }
    }
    const double engine_band = band_level_alone(motor.clip, motor.volume, c.top_pitch);
    for (const Heard& h : cues) {
      SCOPED_TRACE(h.what);
      const double cue = band_level_alone(h.clip, h.volume, 1);
      RecordProperty(std::string(c.scene) + " " + h.what + " over the engine",
                     std::to_string(cue - engine_band));
      EXPECT_GE(cue, engine_band);
    }
  }
}

}  // namespace
}  // namespace gw
