// The controls legend shows the keys the machines' own key settings hold, the pad buttons for
// them once a pad is used, and F1 hides and shows it.
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/ui.h"

namespace gw {
namespace {

TEST(ControlsLegend, ShowsTheKeysTheCraneUsesThenThePadsButtonsAndF1TogglesIt) {
  GameOptions options;
  options.memory_store = true;
  auto engine = make_game_engine(options);
  engine->load_scene_now("insaat");
  // A key moved in the crane's settings moves in the legend: it is read, not written twice.
  Component* crane = find_component_path(*engine, "#OrvCompactCrane");
  ASSERT_NE(crane, nullptr);
  crane->type_info()->field("AB_UpEndDown")->read(*crane, "G", LoadContext{});
  engine->frame(1.0 / 60);
  auto* text = dynamic_cast<UiText*>(find_component_path(*engine, "PadControls/Legend#UiText"));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->node().active_in_hierarchy());
  EXPECT_NE(text->text.find("G + UpArrow: boom up\n"), std::string::npos) << text->text;
  EXPECT_NE(text->text.find("P: power on/off\n"), std::string::npos) << text->text;

  // A pad in use: the buttons the scene's pad table gives those keys.
  Input& in = engine->input();
  in.set_pad_connected(true);
  in.set_pad_button(pad_input_from_name("A"), true);
  engine->frame(1.0 / 60);
  EXPECT_NE(text->text.find("A: power on/off\n"), std::string::npos) << text->text;
  EXPECT_NE(text->text.find("RightShoulder + DPadUp: cabin out\n"), std::string::npos)
      << text->text;
  in.set_pad_button(pad_input_from_name("A"), false);

  // F1: hidden in the frame it goes down, shown again at the next press.
  in.set_key(keys::named("F1"), true);
  engine->frame(1.0 / 60);
  EXPECT_FALSE(text->node().active_in_hierarchy());
  engine->frame(1.0 / 60);
  EXPECT_FALSE(text->node().active_in_hierarchy());  // held, not pressed again
  in.set_key(keys::named("F1"), false);
  engine->frame(1.0 / 60);
  in.set_key(keys::named("F1"), true);
  engine->frame(1.0 / 60);
  EXPECT_TRUE(text->node().active_in_hierarchy());
}

}  // namespace
}  // namespace gw
