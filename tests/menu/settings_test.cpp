/*
 * Checks how settings travel between widgets, the store and the engine, and how the follow camera
 * takes its values from other components. A toggle's change calls a bound method on the settings
 * component, which stores the toggle's state at the end of the frame, while the quality and
 * resolution methods store at once. On and off are stored as 3 and 0, and volume as a whole
 * percentage. The audio listener is shared by the whole process, so tests that change its volume
 * put it back to 1 at the end.
 */
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/follow_camera.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"
#include "game/shell/settings.h"
#include "tests/menu/menu_rig.h"

namespace gw::test {
namespace {

// The settings panel's widgets, the ambient source with its loader, on a store prepared before
// the components start.
struct SettingsRig : MenuRig {
  Node* panel = node("Panel");
  UiToggle* ambient = node("Ambient", panel)->add<UiToggle>();
  UiToggle* shaft = node("Shaft", panel)->add<UiToggle>();
  UiToggle* color = node("Color", panel)->add<UiToggle>();
  UiDropdown* resolution = node("Resolution", panel)->add<UiDropdown>();
  UiDropdown* quality = node("Quality", panel)->add<UiDropdown>();
  Node* sound = node("Ambience");
  SoundSource* source = sound->add<SoundSource>();
  Settings* settings = nullptr;

  // Called by the test after it has filled the store, because the stored choices are read as the
  // components start. The source is already playing by then, so a stored "off" has to stop it. The
  // bindings come after the settings component exists, since they point at it, and before the
  // frame that starts it.
  void start() {
    source->clip = clip_named("engine");
    source->loop = true;
    source->play();
    sound->add<SettingsLoader>()->AmbiantSound = source;
    settings = panel->add<Settings>();
    settings->AmbientSound = ambient;
    settings->Shaft = shaft;
    settings->amplifyColor = color;
    settings->resolutionDrop = resolution;
    settings->qualityDrop = quality;
    resolution->options = {"a", "b", "c"};
    quality->options = {"Low", "Medium", "High"};
    bind(ambient, "Set_AmbientSound");
    bind(shaft, "Set_Shaft");
    bind(color, "Set_AmplifyColor");
    frame();
  }
  template <class W>
  void bind(W* widget, const char* op) {
    // Builds by hand the link from a widget's change to a method of Settings. The method is looked
    // up by name in the type registry, which the rig's constructor has filled.
    OpBinding b;
    b.target = "Panel#Settings." + std::string(op);
    b.component = settings;
    b.op = registry().find(typeid(Settings))->op(op);
    widget->on_value_changed.push_back(b);
  }
};

TEST(Settings, PanelShowsTheStoredChoices) {
  struct Case {
    int ambient, shaft, color, quality, resolution;
    bool ambient_on, shaft_on, color_on;
  };
  const std::vector<Case> cases = {
      {3, -1, -1, -1, -1, true, false, false},  // first start: only the ambient default
      {3, 3, 3, 2, 1, true, true, true},
      {1, 1, 2, 0, 0, false, false, false},  // flags are equality tests with 3
      {0, 3, 0, 1, 2, false, true, false},
  };
  for (const Case& c : cases) {
    SettingsRig r;
    auto put = [&](const char* key, int v) {
      // -1 means the key is left absent, so the same table covers missing entries.
      if (v >= 0) r.store(key, v);
    };
    put("AmbientSound", c.ambient), put("Shaft", c.shaft), put("amplifyColor", c.color);
    put("Quality", c.quality), put("Resolution", c.resolution);
    r.start();
    EXPECT_EQ(r.ambient->is_on(), c.ambient_on);
    EXPECT_EQ(r.shaft->is_on(), c.shaft_on);
    EXPECT_EQ(r.color->is_on(), c.color_on);
    // A missing entry shows as the first choice, index 0.
    EXPECT_EQ(r.quality->value(), std::max(c.quality, 0));
    EXPECT_EQ(r.resolution->value(), std::max(c.resolution, 0));
    // Showing them stores nothing and starts no save.
    EXPECT_EQ(r.engine->store().has("Shaft"), c.shaft >= 0);
    // The stored ambient choice applies when the scene starts.
    EXPECT_EQ(r.source->playing(), c.ambient == 3) << c.ambient;
  }
}

TEST(Settings, AmbientToggleStoresAndSwitchesTheSoundAtTheEndOfTheFrame) {
  SettingsRig r;
  r.store("AmbientSound", 3);
  r.start();
  ASSERT_TRUE(r.source->playing());
  // set_on notifies, so the bound method runs; what it stores is the state the toggle has when the
  // frame ends.
  r.ambient->set_on(false);
  EXPECT_EQ(r.stored("AmbientSound"), 3);  // not yet: at the end of the frame
  EXPECT_TRUE(r.source->playing());
  r.frame();
  EXPECT_EQ(r.stored("AmbientSound"), 0);
  EXPECT_FALSE(r.source->playing());
  r.ambient->set_on(true);
  r.frame();
  EXPECT_EQ(r.stored("AmbientSound"), 3);
  EXPECT_TRUE(r.source->playing());
  // The toggle is read when the frame ends: off and on again before it stores on.
  r.ambient->set_on(false);
  // The two changes cancel out within one frame, so the last state counts and the sound is playing
  // afterwards.
  r.ambient->set_on(true);
  r.frame();
  EXPECT_EQ(r.stored("AmbientSound"), 3);
  EXPECT_TRUE(r.source->playing());
}

TEST(Settings, EffectTogglesAndListsStoreTheirValues) {
  SettingsRig r;
  r.start();
  r.shaft->set_on(true);
  r.color->set_on(true);
  EXPECT_FALSE(r.engine->store().has("Shaft"));
  r.frame();
  EXPECT_EQ(r.stored("Shaft"), 3);
  EXPECT_EQ(r.stored("amplifyColor"), 3);
  r.color->set_on(false);
  r.frame();
  EXPECT_EQ(r.stored("amplifyColor"), 0);
  EXPECT_EQ(r.stored("Shaft"), 3);

  // The engine's level is moved to 0 first, so the 2 checked below can only come from
  // SetQualityLevel. The lists have no bindings in this rig, so their methods are called directly.
  r.engine->services().set_quality_level(0);
  r.quality->set_value_without_notify(2);
  r.settings->SetQualityLevel();
  EXPECT_EQ(r.stored("Quality"), 2);
  EXPECT_EQ(r.engine->services().quality_level(), 2);  // at once
  r.resolution->set_value_without_notify(1);
  r.settings->SetResolution();
  EXPECT_EQ(r.stored("Resolution"), 1);
  EXPECT_EQ(r.engine->services().quality_level(), 2);
}

// Flips a toggle during the frame: on in the frame callbacks, then `late` in the after-frame
// callbacks.
class FrameFlipper : public Component {
 public:
  Ref<UiToggle> toggle;
  bool late = true;
  bool armed = false;
  // This notifies and so starts a save in the middle of the frame.
  void on_frame() override {
    if (armed) toggle->set_on(true);
  }
  // Changes the toggle without a notice, so a save already under way sees `late` only if it reads
  // the toggle after these callbacks. Clearing armed limits the flip to one frame.
  void on_after_frame() override {
    if (armed) toggle->set_on_without_notify(late);
    armed = false;
  }
};

TEST(Settings, AToggleChangedDuringAFrameIsStoredAsThatFrameLeftIt) {
  for (bool late : {true, false}) {
    SettingsRig r;
    r.start();
    auto* flipper = r.node("Flipper")->add<FrameFlipper>();
    flipper->toggle = r.shaft;
    flipper->late = late;
    r.frame();
    flipper->armed = true;
    r.frame();  // the save starts in this frame and stores at its end
    // With late false the toggle is on when the save starts and off when the frame ends, so 0 must
    // be stored; reading it at the start would give 3.
    EXPECT_EQ(r.stored("Shaft"), late ? 3 : 0) << late;
    EXPECT_TRUE(r.engine->store().has("Shaft"));
  }
}

TEST(Settings, TheSourceKeepsItsLevelAndTheSliderSetsTheStoredVolume) {
  MenuRig r;
  Node* n = r.node("Music");
  auto* source = n->add<SoundSource>();
  auto* a = n->add<ayar>();
  a->AudioSrc = source;
  source->volume = 0.3f;
  r.frame();
  EXPECT_FLOAT_EQ(source->volume, 1.0f);  // its own level, applied every frame
  struct Case {
    float slider;
    int stored;
    float applied;
  };
  // The slider is limited to 0 to 1 and stored as a rounded percentage, while the listener gets
  // the unrounded value: 0.357 is stored as 36 but applied as 0.357, and 1.5 becomes 100 and 1.
  for (const Case& c : std::vector<Case>{{0.2f, 20, 0.2f},
                                         {0, 0, 0},
                                         {1, 100, 1},
                                         {0.357f, 36, 0.357f},
                                         {1.5f, 100, 1},
                                         {-0.2f, 0, 0}}) {
    a->SetVolume(c.slider);
    EXPECT_EQ(r.stored("Volume"), c.stored) << c.slider;
    EXPECT_FLOAT_EQ(audio_listener().volume, c.applied) << c.slider;
    r.frame();
    // The volume acts through the listener alone. If the source were scaled too, the level would
    // be applied twice.
    EXPECT_FLOAT_EQ(source->volume, 1.0f) << "the music stays at its level";
  }
  audio_listener().volume = 1;
}

TEST(Settings, EveryScenesStartAppliesTheStoredVolume) {
  struct Case {
    int stored;  // -1: absent
    float applied;
  };
  // An absent key means full volume. Stored values outside 0 to 100 are limited: 150 gives 1 and
  // -5 gives 0.
  for (const Case& c : std::vector<Case>{{-1, 1}, {20, 0.2f}, {0, 0}, {150, 1}, {-5, 0}}) {
    MenuRig r;
    if (c.stored != -1) r.store("Volume", c.stored);
    // 0.7 is a value none of the rows expects, so a missing update can't pass unnoticed.
    audio_listener().volume = 0.7f;
    Engine::SceneSource source = with_stored_volume(
        [](Engine&, std::string_view name) { return std::make_unique<Scene>(std::string(name)); });
    EXPECT_NE(source(*r.engine, "next"), nullptr);
    EXPECT_FLOAT_EQ(audio_listener().volume, c.applied) << c.stored;
  }
  // No scene built: nothing applied.
  MenuRig r;
  // This would give 0.1 if it were applied, so the 0.7 still there below shows that the failed
  // build left the listener alone.
  r.store("Volume", 10);
  audio_listener().volume = 0.7f;
  Engine::SceneSource none =
      with_stored_volume([](Engine&, std::string_view) { return std::unique_ptr<Scene>(); });
  EXPECT_EQ(none(*r.engine, "missing"), nullptr);
  EXPECT_FLOAT_EQ(audio_listener().volume, 0.7f);
  audio_listener().volume = 1;
}

TEST(FollowCamera, SitsBehindAndAboveTheTargetLookingDown) {
  MenuRig r;
  Node* target = r.node("Truck");
  target->set_tag("Player");
  target->set_position(Vec3(5, 1, 2));
  target->set_euler_angles(Vec3(0, 90, 0));  // heading +X
  Node* cam_node = r.node("Camera");
  auto* cam = cam_node->add<VehicleFollowCamera>();
  cam->distance = 10, cam->height = 4, cam->pitch = 15;
  r.frame();
  EXPECT_EQ(cam->target.get(), target);  // found by the tag
  // Heading +X, ten units behind (5, 1, 2) is x = 5 - 10 = -5, and four above it is y = 1 + 4 = 5;
  // z stays 2.
  EXPECT_NEAR(glm::distance(cam_node->position(), Vec3(-5, 5, 2)), 0, 1e-4f);
  // The camera looks along the heading, tilted down by the pitch of 15 degrees: about 0.966
  // forward and 0.259 down.
  EXPECT_NEAR(cam_node->forward().x, std::cos(glm::radians(15.0f)), 1e-4f);
  EXPECT_NEAR(cam_node->forward().y, -std::sin(glm::radians(15.0f)), 1e-4f);
  // A target turned nose-down still gives its heading; the camera follows it moving.
  target->set_euler_angles(Vec3(30, 180, 0));
  target->set_position(Vec3(0, 0, 0));
  r.frame();
  // At 180 degrees the target faces -Z, so behind it is z = +10. The 30 degrees of nose-down tilt
  // must not shorten that distance or raise the camera.
  EXPECT_NEAR(glm::distance(cam_node->position(), Vec3(0, 4, 10)), 0, 1e-4f);
}

TEST(FollowCamera, DistanceSliderAndCraneValuesReachTheCamera) {
  MenuRig r;
  r.node("Truck")->set_tag("Player");
  Node* cam_node = r.node("Camera");
  auto* cam = cam_node->add<VehicleFollowCamera>();
  auto* slider = r.node("Distance")->add<kameraacisi>();
  r.frame();
  EXPECT_EQ(slider->kamera.get(), cam);
  // The slider component finds the camera itself and its own starting distance replaces the
  // camera's in the first frame.
  EXPECT_FLOAT_EQ(cam->distance, 14.72f);
  slider->setvolume(20);
  slider->setyukske(3);  // stored, applied by nothing
  // setvolume only keeps the number; the camera receives it in the next frame.
  EXPECT_FLOAT_EQ(cam->distance, 14.72f);
  r.frame();
  EXPECT_FLOAT_EQ(cam->distance, 20.0f);
  EXPECT_FLOAT_EQ(state(*slider, "yuksek").get<float>(), 3.0f);
  // The truck stands at the origin facing +Z, so the camera sits at z = -20.
  EXPECT_NEAR(glm::distance(cam_node->position(), Vec3(0, cam->height, -20)), 0, 1e-4f);

  MenuRig q;
  auto* cam2 = q.node("Camera")->add<VehicleFollowCamera>();
  auto* crane = q.node("Crane")->add<kameravinc>();
  q.frame();
  EXPECT_EQ(crane->vinc.get(), cam2);
  EXPECT_FLOAT_EQ(cam2->pitch, 12.2f);
  EXPECT_FLOAT_EQ(cam2->distance, 18.0f);
  EXPECT_FLOAT_EQ(cam2->height, 7.0f);
  // The crane component writes its three values once. If it wrote them in each frame, this 5 would
  // be back at 18 after the next one.
  cam2->distance = 5;  // once only
  q.frame();
  EXPECT_FLOAT_EQ(cam2->distance, 5.0f);
}

}  // namespace
}  // namespace gw::test
