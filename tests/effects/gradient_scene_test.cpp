/*
 * Checks colour gradients, pattern textures and the effects demo scene, from single values up to a
 * full playback. The gradient tests evaluate a ColorGradient directly, then follow one through a
 * scene file into an AnimateIt field and back out through state(). The refusal tests wrap one bad
 * value in a small scene text and expect load_scene_json to throw a SceneError that names the
 * field. The last test plays a timeline over the demo frame by frame, gathering evidence on the
 * way and reading the door states at the end.
 */
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/color_gradient.h"
#include "engine/input/timeline.h"
#include "game/effects/animate_it.h"
#include "game/effects/mirror_reflection.h"
#include "game/effects/skid_marks.h"
#include "tests/effects/effects_rig.h"

namespace gw::test {
namespace {

// The first key lies at 0.25, so times before it are covered as well as times past 1. Between keys
// all four channels blend linearly: 0.375 is halfway from 0.25 to 0.5, so alpha is (1 + 0.5) / 2 =
// 0.75.
TEST(ColorGradient, BlendsBetweenKeysAndHoldsItsEnds) {
  const ColorGradient g({{0.25f, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 0.5f}}, {1, {0, 0, 1, 0}}});
  struct Case {
    float t;
    Color expected;
  };
  const std::vector<Case> cases = {{0, {1, 0, 0, 1}},
                                   {0.25f, {1, 0, 0, 1}},
                                   {0.375f, {0.5f, 0.5f, 0, 0.75f}},
                                   {0.5f, {0, 1, 0, 0.5f}},
                                   {0.75f, {0, 0.5f, 0.5f, 0.25f}},
                                   {1, {0, 0, 1, 0}},
                                   {2, {0, 0, 1, 0}},
                                   {-1, {1, 0, 0, 1}}};
  for (const Case& c : cases) {
    const Color v = g.evaluate(c.t);
    EXPECT_NEAR(v.r, c.expected.r, 1e-6f) << c.t;
    EXPECT_NEAR(v.g, c.expected.g, 1e-6f) << c.t;
    EXPECT_NEAR(v.b, c.expected.b, 1e-6f) << c.t;
    EXPECT_NEAR(v.a, c.expected.a, 1e-6f) << c.t;
  }
  EXPECT_EQ(ColorGradient().evaluate(0.5f), (Color{1, 1, 1, 1}));
}

TEST(ColorGradient, SceneFilesWriteItAsTimeColourPairsAndBadOnesAreRefused) {
  const std::string ok = R"({"nodes": [{"name": "A", "components": [{"type": "AnimateIt",
      "gradient1": [[0, "#FF0000"], [1, [0, 0, 1, 0.5]]]}]}]})";
  EffectsRig r(ok);
  auto* a = r.scene->find_path("A")->get<AnimateIt>();
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(a->gradient1.evaluate(0.5f).r, 0.5f, 1e-6f);
  EXPECT_NEAR(a->gradient1.evaluate(0.5f).a, 0.75f, 1e-6f);
  // Both colour spellings can be read, but writing gives number lists: "#FF0000" comes back as [1,
  // 0, 0, 1], its missing alpha filled in as 1.
  EXPECT_EQ(state(*a, "gradient1"),
            nlohmann::json::parse(R"([[0, [1, 0, 0, 1]], [1, [0, 0, 1, 0.5]]])"));

  // `reason` is a fragment the message must contain, so a value refused by the wrong check still
  // fails the test.
  struct Bad {
    const char* value;
    const char* reason;
  };
  const std::vector<Bad> bad = {{R"("red")", "expected a gradient"},
                                {"[]", "1 to 8 keys"},
                                {R"([[0.5, "#FF0000"], [0.2, "#00FF00"]])", "must not decrease"},
                                {R"([[1.5, "#FF0000"]])", "outside 0..1"},
                                {R"([[0, "blue"]])", "key 0"},
                                {R"([[0]])", "expected [time, colour]"}};
  for (const Bad& b : bad) {
    const std::string text =
        std::string(
            R"({"nodes": [{"name": "A", "components": [{"type": "AnimateIt", "gradient1": )") +
        b.value + "}]}]}";
    GameOptions options;
    options.memory_store = true;
    // Built outside the try block, so only an error from loading the scene can count as the
    // expected refusal.
    auto engine = make_game_engine(options);
    try {
      load_scene_json(*engine, "bad", text, "bad.json");
      ADD_FAILURE() << "accepted " << b.value;
    } catch (const SceneError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(b.reason), std::string::npos) << what;
      EXPECT_NE(what.find("gradient1"), std::string::npos) << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
}

TEST(GeneratedTextures, ANameOfThePatternFormThatDoesNotParseIsRefused) {
  for (const char* name :
       {"diagnal:6:#FFD000FF:#202020FF", "stripes:0", "stripes:65", "rings:4:#FFF", "cross:x"}) {
    // The name goes through a scene field because the message must say which field held it.
    const std::string text = std::string(R"({"nodes": [{"name": "A", "components": [{"type": )"
                                         R"("WH_Doors", "crosshair_Default": ")") +
                             name + "\"}]}]}";
    GameOptions options;
    options.memory_store = true;
    auto engine = make_game_engine(options);
    try {
      load_scene_json(*engine, "bad", text, "bad.json");
      ADD_FAILURE() << "accepted " << name;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("crosshair_Default"), std::string::npos) << e.what();
    }
  }
  const Texture& ok = *texture_named("dots:4:#FF0000FF:#00000000");
  EXPECT_EQ(ok.pattern, Texture::Pattern::Dots);
  EXPECT_EQ(ok.tiles, 4);
  EXPECT_EQ(ok.color_a, (Color{1, 0, 0, 1}));
  EXPECT_EQ(ok.color_b, (Color{0, 0, 0, 0}));
  EXPECT_NE(texture_named("stripes:8"), texture_named("stripes:9")) << "one texture per name";
}

TEST(EffectsScene, TheDemoShowsEveryEffect) {
  GameOptions options;
  options.memory_store = true;
  auto engine = make_game_engine(options);
  engine->load_scene_now("effects");
  Timeline timeline = Timeline::load(std::string(GW_ASSET_DIR) + "/timelines/effects-demo.txt");
  timeline.check_names();
  TimelinePlayer player(std::move(timeline));
  player.install(*engine);
  // Plays half a second beyond the timeline's end time, so the last events still have frames in
  // which to take effect.
  const double end = player.timeline().end_time() + 0.5;
  std::size_t most_marks = 0;
  bool reflected = false;
  while (engine->time().time < end) {
    engine->frame(1.0 / 60);
    ASSERT_TRUE(player.failed().empty()) << player.failed();
    std::vector<SkidMarks*> marks;
    engine->find_components(marks);
    std::size_t n = 0;
    for (SkidMarks* m : marks) n += m->mark_count();
    // The peak is kept rather than the last count, so the check holds even if no marks are left
    // when the run ends.
    most_marks = std::max(most_marks, n);
    if (const RenderStats* s = headless_render_stats(*engine); s && s->camera_renders > 0)
      reflected = true;
  }
  EXPECT_TRUE(reflected) << "the mirror rendered its reflection";
  EXPECT_GT(most_marks, 0u) << "the truck left skid marks";
  EXPECT_TRUE(engine->find_path("Garage/Gate")->get<AnimController>()->get_bool("open"));
  EXPECT_TRUE(engine->find_path("Warehouse/Door")->get<AnimController>()->get_bool("open"));
  // Escape leads back to the menu.
  engine->input().set_key(keys::named("Escape"), true);
  // Escape is held for one frame and released for the next; the scene name is read only after
  // both.
  engine->frame(1.0 / 60);
  engine->input().set_key(keys::named("Escape"), false);
  engine->frame(1.0 / 60);
  EXPECT_EQ(engine->active_scene_name(), "giris");
}

}  // namespace
}  // namespace gw::test
