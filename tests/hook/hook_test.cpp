// The hook: release and stowing, winding by key, button and joystick, the anchor slide, the
// landing marker and the cargo probe, the turning of a connected load.
#include <vector>

#include "engine/render/render.h"
#include "tests/hook/hook_rig.h"

namespace gw::test {
namespace {

int count_bodies(const Node& n) {
  int c = 0;
  for (const auto& comp : n.components())
    if (dynamic_cast<RigidBody*>(comp.get()) && comp->handles_valid() && !comp->destroy_requested())
      ++c;
  return c;
}

TEST_F(HookTest, a_release_hangs_the_hook_on_its_body_force_and_joint) {
  hook_->OnHook();  // the crane is off: nothing
  EXPECT_FALSE(hook_->released());
  crane_->onCraneCom_Bool = true;
  hook_->OnHook();
  ASSERT_TRUE(hook_->released());
  auto* body = hook_node_->get<RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->mass(), 20);
  EXPECT_FLOAT_EQ(body->drag, 1.1f);
  auto* force = hook_node_->get<SteadyForce>();
  ASSERT_NE(force, nullptr);
  EXPECT_EQ(force->force, Vec3(0, -0.01f, 0));
  auto* joint = hook_node_->get<LinearJoint>();
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->x_motion, JointMotion::Locked);
  EXPECT_EQ(joint->y_motion, JointMotion::Limited);
  EXPECT_EQ(joint->z_motion, JointMotion::Locked);
  EXPECT_EQ(joint->angular_x_motion, JointMotion::Free);
  EXPECT_EQ(joint->angular_y_motion, JointMotion::Locked);
  EXPECT_EQ(joint->angular_z_motion, JointMotion::Free);
  EXPECT_EQ(joint->connected_body(), tip_body_);
  EXPECT_FALSE(joint->auto_configure_connected_anchor());
  EXPECT_EQ(joint->anchor(), Vec3(0, 2.39f, 0));
  EXPECT_EQ(joint->connected_anchor(), Vec3(0, -0.5f, 0.06f));
  EXPECT_TRUE(decal_->active_self());
  EXPECT_FALSE(hook_->onHook_Bool);
  EXPECT_TRUE(crane_->hook_released());
  // A second release (the crane away from home) attaches nothing more.
  dial_->text = "NO";
  hook_->OnHook();
  frames(30);
  EXPECT_EQ(count_bodies(*hook_node_), 1);
  EXPECT_TRUE(joint->formed());
  // The hook hangs from the tip at cable length 0: its anchor on the tip's anchor.
  EXPECT_LT(glm::length(hook_node_->transform_point(Vec3(0, 2.39f, 0)) -
                        tip_->transform_point(Vec3(0, -0.5f, 0.06f))),
            0.03f);
}

TEST_F(HookTest, stowing_needs_the_crane_at_home_and_no_load_on_the_hook) {
  struct Case {
    const char* dial;
    float gauge;
    int reach;
    bool names_follow_probe;  // nameSupportPaltform_Bool
    bool sling_lines;         // a LineStrip on the line point
    bool stows;
  };
  const std::vector<Case> cases = {
      {"CENTER", 0, 0, true, false, true},     {"NO", 0, 0, true, false, false},
      {"CENTER", 0.1f, 0, true, false, false}, {"CENTER", 0, 1, true, false, false},
      {"CENTER", 0, 0, false, false, false},   {"CENTER", 0, 0, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dial << " " << c.gauge << " " << c.reach << " "
                                    << c.names_follow_probe << " " << c.sling_lines);
    crane_on();
    dial_->text = "CENTER";
    crane_->displayArrow = 0;
    crane_->disArrowInt = 0;
    hook_->nameSupportPaltform_Bool = true;
    if (!hook_->released()) hook_->OnHook();
    frames(20);  // it swings a little off its stowed place
    hook_node_->set_position(hook_node_->position() + Vec3(0.3f, 0, 0));
    frames(1);
    dial_->text = c.dial;
    crane_->displayArrow = c.gauge;
    crane_->disArrowInt = c.reach;
    hook_->nameSupportPaltform_Bool = c.names_follow_probe;
    LineStrip* lines = c.sling_lines ? line_point_->add<LineStrip>() : nullptr;
    input().press_key_for_one_frame(keys::named("H"));
    frames(1);
    EXPECT_EQ(!hook_->released(), c.stows);
    EXPECT_EQ(hook_->onHook_Bool, c.stows);
    if (c.stows) {
      EXPECT_EQ(hook_node_->get<RigidBody>(), nullptr);
      EXPECT_EQ(hook_node_->get<SteadyForce>(), nullptr);
      EXPECT_EQ(hook_node_->get<LinearJoint>(), nullptr);
      EXPECT_FALSE(crane_->hook_released());
      EXPECT_LT(glm::length(hook_node_->position() - start_point_->position()), 1e-5f);
      EXPECT_FALSE(decal_->active_self());
    } else {
      EXPECT_NE(hook_node_->get<RigidBody>(), nullptr);
      EXPECT_TRUE(decal_->active_self());
    }
    if (lines) engine_->destroy(*lines);
    frames(1);
  }
}

TEST_F(HookTest, a_refused_stowing_says_why_on_the_info_panel_by_key_and_for_a_while_by_button) {
  UiText* info = node("InfoText", scene_->find_name("CanvasCompact"))->add<UiText>();
  crane_->panelInfoText = info;
  crane_->set_enabled(true);
  crane_on();
  hook_->OnHook();
  frames(2);
  struct Case {
    float gauge;
    bool connected;
    const char* message;
  };
  const std::vector<Case> cases = {
      {5, false, "BRING THE CRANE HOME BEFORE STOWING THE HOOK"},
      {0, true, "RELEASE THE LOAD BEFORE STOWING THE HOOK"},
      {0, false, ""},  // at home and free: it stows, nothing to say
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    if (!hook_->released()) hook_->OnHook();
    crane_->displayArrow = c.gauge;
    hook_->nameSupportPaltform_Bool = !c.connected;
    frames(30);  // the last message, if any, is over
    key("H", true);
    frames(1);
    const bool shown = !dump_component(*crane_).at("panelInfo_Bool").get<bool>();
    EXPECT_EQ(shown, *c.message != 0);
    if (shown) {
      EXPECT_EQ(info->text, c.message);
    }
    EXPECT_EQ(hook_->released(), shown);
    key("H", false);
    frames(1);
  }
  // By button: the message stays 1.5 s after the refused press, then goes.
  if (!hook_->released()) hook_->OnHook();
  crane_->displayArrow = 5;
  frames(30);
  hook_->sistemac();
  frames(60);  // 1 s
  EXPECT_EQ(info->text, "BRING THE CRANE HOME BEFORE STOWING THE HOOK");
  EXPECT_FALSE(dump_component(*crane_).at("panelInfo_Bool").get<bool>());
  frames(40);
  EXPECT_TRUE(dump_component(*crane_).at("panelInfo_Bool").get<bool>());
}

TEST_F(HookTest, a_new_release_keeps_the_cable_length_and_starts_the_anchor_again) {
  crane_on();
  hook_->OnHook();
  input().set_key(keys::named("V"), true);
  input().set_key(keys::named("DownArrow"), true);
  frames(30);  // 0.5 s at 1.5 units per second
  input().set_key(keys::named("DownArrow"), false);
  frames(1);
  EXPECT_NEAR(limit(), 0.75f, 1e-4f);
  crane_->arrowUp_Float = 10;  // the boom raised: the anchor slides
  frames(30);
  EXPECT_LT(anchor(), 2.39f - 0.25f);
  crane_->arrowUp_Float = 0;
  // Back home (the gauge and the reach are 0), stow, release again.
  hook_->OnHook();
  ASSERT_FALSE(hook_->released());
  hook_->OnHook();
  ASSERT_TRUE(hook_->released());
  EXPECT_NEAR(limit(), 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(anchor(), 2.39f);
  EXPECT_FLOAT_EQ(hook_node_->get<LinearJoint>()->linear_limit.limit, 0.75f);
}

TEST_F(HookTest, winding_by_key_needs_power_and_the_crane_canvas_and_moves_at_its_rate) {
  struct Case {
    bool powered, canvas;
    const char* key;
    float start;
    float limit_after;  // after 10 frames of 1/60 s at 1.5 units per second
    float drum_x;       // the drum's local x angle afterwards
    bool cable_flag;    // the crane's rotCable2_Bool after the last frame
  };
  const float step = 1.5f / 60, turn = 90.0f / 60;
  const std::vector<Case> cases = {
      {true, true, "DownArrow", 1, 1 + 10 * step, 10 * turn, true},
      {true, true, "UpArrow", 1, 1 - 10 * step, -10 * turn, true},
      // Up stops once the length is no longer above 0; the last step may end just below it.
      {true, true, "UpArrow", 0.09f, 0.09f - 4 * step, -4 * turn, false},
      {true, true, "UpArrow", 0, 0, 0, false},  // at 0 it no longer winds up
      {false, true, "DownArrow", 1, 1, 0, false},
      {true, false, "DownArrow", 1, 1, 0, false},
      {true, true, "LeftArrow", 1, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " powered " << c.powered << " canvas " << c.canvas
                                    << " from " << c.start);
    crane_on();
    if (!hook_->released()) hook_->OnHook();
    set_field(*hook_, "limitHookG", c.start);
    drum_->set_local_rotation(Quat(1, 0, 0, 0));
    crane_->rotCable2_Bool = false;
    crane_->onCraneCom_Bool = c.powered;
    canvas_compact_->set_enabled(c.canvas);
    input().set_key(keys::named("V"), true);
    input().set_key(keys::named(c.key), true);
    frames(10);
    input().release_all();
    EXPECT_NEAR(limit(), c.limit_after, 1e-4f);
    const Vec3 e = drum_->local_euler_angles();
    EXPECT_NEAR(e.x > 180 ? e.x - 360 : e.x, c.drum_x, 0.01f);
    EXPECT_EQ(crane_->rotCable2_Bool, c.cable_flag);
    frames(1);
  }
}

TEST_F(HookTest, winding_down_stops_while_the_hook_touches_anything_and_up_still_works) {
  crane_on();
  load_below("Pallet", 1.0f);
  hook_->OnHook();
  input().set_key(keys::named("V"), true);
  input().set_key(keys::named("DownArrow"), true);
  frames(120);  // 2 s would be 3 units; the load is 1 unit down
  input().release_all();
  frames(1);
  EXPECT_GT(limit(), 1.0f);
  EXPECT_LT(limit(), 1.45f);  // it stopped on landing (resting contact may flicker a step or two)
  // In the air, a contact that began and has not ended refuses key, button and joystick.
  set_field(*hook_, "limitHookG", 0.5f);
  frames(60);
  hook_->on_collision_enter(Collision{});
  input().set_key(keys::named("V"), true);
  input().set_key(keys::named("DownArrow"), true);
  frames(5);
  input().set_key(keys::named("DownArrow"), false);
  hook_->butonipuzat();
  frames(1);
  input().set_joystick("vincyan", Vec2(1, 0));
  frames(5);
  EXPECT_FLOAT_EQ(limit(), 0.5f);
  input().set_joystick("vincyan", Vec2(0, 0));
  input().set_key(keys::named("UpArrow"), true);
  frames(6);
  EXPECT_NEAR(limit(), 0.5f - 6 * 1.5f / 60, 1e-4f);
  input().set_key(keys::named("UpArrow"), false);
  hook_->on_collision_exit(Collision{});
  input().set_key(keys::named("DownArrow"), true);
  frames(6);
  EXPECT_NEAR(limit(), 0.5f, 1e-4f);
}

TEST_F(HookTest, a_held_button_winds_until_released_and_the_joystick_winds_past_its_dead_zone) {
  crane_on();
  hook_->OnHook();
  set_field(*hook_, "limitHookG", 1.0f);
  const float step = 1.5f / 60;
  hook_->butonipuzat();  // held: it winds every frame until released
  frames(5);
  hook_->butonipuzatdur();
  frames(3);
  EXPECT_NEAR(limit(), 1 + 5 * step, 1e-5f);
  hook_->butonipksalt();
  frames(5);
  hook_->butonipksaltdur();
  frames(3);
  EXPECT_NEAR(limit(), 1, 1e-5f);
  // A stick pushed sideways overrides a held button; let go, it clears both flags.
  hook_->butonipuzat();
  input().set_joystick("vincyan", Vec2(-0.8f, 0));
  frames(3);  // one step down, then two up
  EXPECT_NEAR(limit(), 1 - step, 1e-5f);
  input().set_joystick("vincyan", Vec2(0, -0.9f));  // telescope only: not the hook's axis
  frames(3);  // one more step up as it is let go, then nothing
  EXPECT_NEAR(limit(), 1 - 2 * step, 1e-5f);
  input().set_joystick("vincyan", Vec2(0, 0));
  // A finger resting on the stick holds the flags too: a held button waits.
  input().joystick_slot("vincyan").holders = 1;
  hook_->butonipuzat();
  frames(3);
  EXPECT_NEAR(limit(), 1 - 2 * step + step, 1e-5f) << "the press before the first read steps once";
  input().joystick_slot("vincyan").holders = 0;
  hook_->butonipuzatdur();
  frames(1);
  struct Case {
    float h;
    float change;  // over 10 frames
  };
  const std::vector<Case> cases = {{0.3f, 0}, {-0.3f, 0}, {0.31f, 10 * step}, {-0.31f, -10 * step}};
  for (const Case& c : cases) {
    set_field(*hook_, "limitHookG", 1.0f);
    input().set_joystick("vincyan", Vec2(c.h, 0));
    frames(1);  // the flags are read at the end of a frame and act in the next
    set_field(*hook_, "limitHookG", 1.0f);
    frames(10);
    EXPECT_NEAR(limit(), 1 + c.change, 1e-4f) << c.h;
  }
  // Winding up by flag stops at a cable length of exactly 0 (the test comes before the step).
  input().set_joystick("vincyan", Vec2(-1, 0));
  frames(1);
  set_field(*hook_, "limitHookG", 0.0f);
  frames(10);
  EXPECT_EQ(limit(), 0.0f);
  // With another vehicle active the joystick does nothing.
  input().set_joystick("vincyan", Vec2(1, 0));
  hook_->blockRay_Bool = false;
  set_field(*hook_, "limitHookG", 1.0f);
  frames(10);
  EXPECT_NEAR(limit(), 1, 1e-5f);
}

TEST_F(HookTest, the_joint_takes_the_cable_length_and_the_anchor_slides_once_the_boom_is_up) {
  crane_on();
  hook_->OnHook();
  auto* joint = hook_node_->get<LinearJoint>();
  set_field(*hook_, "limitHookG", 2.0f);
  frames(2);  // at least one physics step
  EXPECT_FLOAT_EQ(joint->linear_limit.limit, 2);
  EXPECT_FLOAT_EQ(joint->anchor().y, 2.39f);
  frames(120);
  EXPECT_FLOAT_EQ(anchor(), 2.39f);  // boom angle exactly 0: no slide
  EXPECT_NEAR(tip_->transform_point(Vec3(0, -0.5f, 0.06f)).y -
                  hook_node_->transform_point(Vec3(0, 2.39f, 0)).y,
              2, 0.05f);
  crane_->arrowUp_Float = 0.001f;
  frames(60);  // 1 s at 0.6 per second
  EXPECT_NEAR(anchor(), 2.39f - 0.6f, 0.011f);
  frames(120);
  EXPECT_LE(anchor(), 1.33f);
  EXPECT_GT(anchor(), 1.33f - 0.011f);
  EXPECT_NEAR(joint->anchor().y, anchor(), 1e-5f);
  crane_->arrowUp_Float = 0;
  frames(30);
  EXPECT_LE(anchor(), 1.33f);  // it never grows again until the next release
}

TEST_F(HookTest, the_probe_finds_a_load_within_its_reach_and_the_marker_finds_it_further) {
  struct Case {
    float below;
    int layer;
    bool found;
  };
  const std::vector<Case> cases = {
      {3.57f, 12, true}, {3.63f, 12, false}, {1, 0, false}, {1, 8, false}};
  crane_on();
  hook_->OnHook();
  frames(5);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.below << " on layer " << c.layer);
    Node* load = load_below("Load" + std::to_string(n++), c.below, c.layer);
    frames(2);
    EXPECT_EQ(hook_->nameSupportPaltform, c.found ? load->name() : "");
    EXPECT_EQ(connected_im_->enabled(), c.found);
    EXPECT_EQ(connect_button_->active_self(), c.found);
    if (c.found) {
      EXPECT_NEAR(hook_->hitSupportPlatform.distance, c.below, 0.02f);
    }
    // The marker lies on the load's top (a connected load's layer 8 excepted).
    const float top = load->position().y + 0.5f;
    if (c.layer != 8) {
      EXPECT_NEAR(decal_->position().y, top + 0.01f, 1e-3f);
      EXPECT_NEAR(glm::dot(decal_->forward(), Vec3(0, -1, 0)), 1, 1e-4f);
    } else {
      EXPECT_NEAR(decal_->position().y, 0.01f, 1e-3f);  // the ground below
    }
    engine_->destroy(*load);
    frames(1);
  }
}

TEST_F(HookTest, with_a_load_connected_the_probe_keeps_the_name_and_the_indicator_off) {
  crane_on();
  hook_->OnHook();
  Node* first = load_below("First", 2);
  frames(2);
  ASSERT_EQ(hook_->nameSupportPaltform, "First");
  // The load connects: it clears the flag and hangs its sling lines on the line point.
  hook_->nameSupportPaltform_Bool = false;
  line_point_->add<LineStrip>();
  connected_im_->set_enabled(false);
  engine_->destroy(*first);
  load_below("Second", 1.5f);
  frames(2);
  EXPECT_EQ(hook_->nameSupportPaltform, "First");
  EXPECT_FALSE(connected_im_->enabled());
  // Off the crane (another vehicle active) the probes stop.
  hook_->nameSupportPaltform_Bool = true;
  hook_->blockRay_Bool = false;
  frames(2);
  EXPECT_EQ(hook_->nameSupportPaltform, "First");
  hook_->blockRay_Bool = true;
  frames(1);
  EXPECT_EQ(hook_->nameSupportPaltform, "Second");
}

TEST_F(HookTest, turn_keys_drive_the_connected_loads_hinge_motor_and_nothing_without_a_load) {
  crane_on();
  hook_->OnHook();
  Node* load = load_below("Crate", 1);
  frames(2);
  ASSERT_EQ(hook_->nameSupportPaltform, "Crate");
  auto* hinge = load->add<HingeJoint>();
  // Within reach but not connected: the flag is set, no motor runs.
  input().set_key(keys::named("C"), true);
  input().set_key(keys::named("Q"), true);
  frames(2);
  EXPECT_TRUE(bool_of(*hook_, "rotPlatformBool"));
  EXPECT_FALSE(hinge->use_motor);
  // Connected.
  hook_->nameSupportPaltform_Bool = false;
  frames(2);
  EXPECT_TRUE(hinge->use_motor);
  EXPECT_FLOAT_EQ(hinge->motor.target_velocity, 30);
  EXPECT_FLOAT_EQ(hinge->motor.force, 400);
  EXPECT_FALSE(hinge->motor.free_spin);
  input().set_key(keys::named("Q"), false);
  input().set_key(keys::named("E"), true);
  frames(1);
  input().set_key(keys::named("Q"), false);
  frames(1);
  EXPECT_FLOAT_EQ(hinge->motor.target_velocity, -30);
  // Letting go of the turn key stops it; the motor is off in the next physics step.
  input().set_key(keys::named("E"), false);
  frames(2);
  EXPECT_FALSE(bool_of(*hook_, "rotPlatformBool"));
  EXPECT_FALSE(hinge->use_motor);
  // With the truck active the motor is not driven.
  canvas_compact_->set_enabled(false);
  input().set_key(keys::named("Q"), true);
  frames(2);
  EXPECT_TRUE(bool_of(*hook_, "rotPlatformBool"));
  EXPECT_FALSE(hinge->use_motor);
}

TEST_F(HookTest, the_stow_key_works_while_another_vehicle_is_active) {
  crane_->onCraneCom_Bool = true;  // powered, but the truck's canvas is the active one
  canvas_truck_->set_enabled(true);
  press("H");
  frames(1);
  EXPECT_TRUE(hook_->released());
  frames(1);
  press("H");
  frames(2);
  EXPECT_FALSE(hook_->released());
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

TEST_F(HookTest, the_cable_line_runs_from_the_tip_to_the_line_point_while_released) {
  Node* cable = node("Cable", nullptr);
  auto* line = cable->add<LineStrip>();
  auto* c = cable->add<HookCable>();
  c->hook = hook_;
  c->top = tip_;
  c->bottom = line_point_;
  frames(1);
  EXPECT_TRUE(line->points.empty());
  crane_on();
  hook_->OnHook();
  frames(10);
  ASSERT_EQ(line->points.size(), 2u);
  EXPECT_LT(glm::length(line->points[0] - tip_->position()), 1e-5f);
  EXPECT_LT(glm::length(line->points[1] - line_point_->position()), 1e-5f);
  EXPECT_EQ(line_point_->get<LineStrip>(), nullptr);  // the line point stays free for the slings
  hook_->OnHook();
  frames(1);
  EXPECT_TRUE(line->points.empty());
}

}  // namespace
}  // namespace gw::test
