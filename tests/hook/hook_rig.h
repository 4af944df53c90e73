#pragma once
// The crane site in small: the carrier (12 t, on the ground) with the crane component, a boom tip
// body 4 m out to the side, the hook below the tip on its stowed place, the switcher with the
// crane's and the truck's canvases, the truck parked beside, and the site camera. The crane's own
// component stays disabled unless a test switches it on; tests set its read-outs directly.
//
// With the cable at 0 the stowed hook's anchor (2.39 above it) sits on the tip's anchor (0.5
// below the tip, 0.06 forward), so a release starts the hook at rest. The line point is 0.2 below
// the hook's origin, inside its 0.5 m box.
#include <string>
#include <string_view>

#include "engine/physics/physics_world.h"
#include "engine/serial/scene_file.h"
#include "game/crane_site/camera_orv.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/orv_compact_crane.h"
#include "game/crane_site/orv_compact_hook.h"
#include "game/crane_site/orv_compact_support.h"
#include "tests/crane_site/vehicle_fixture.h"

namespace gw::test {

// A registered field or state, private ones included, as the dump writes it.
inline nlohmann::json field_of(const Component& c, std::string_view name) {
  return dump_component(c).at(std::string(name));
}
inline float float_of(const Component& c, std::string_view name) {
  return field_of(c, name).get<float>();
}
inline bool bool_of(const Component& c, std::string_view name) {
  return field_of(c, name).get<bool>();
}
// 0 for the same rotation (either sign), growing with the angle between.
inline float rotation_gap(Quat a, Quat b) {
  return 1.0f - std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
}
// Sets a registered field, private ones included, as a scene file would.
inline void set_field(Component& c, std::string_view name, const nlohmann::json& value) {
  const TypeInfo* info = c.type_info() ? c.type_info() : registry().find(typeid(c));
  ASSERT_NE(info, nullptr);
  const FieldInfo* f = info->field(name);
  ASSERT_NE(f, nullptr) << name;
  f->read(c, value, LoadContext{});
}

class HookTest : public VehicleTest {
 protected:
  static constexpr Vec3 kTip{4, 8, 0};                        // world, carrier at the origin
  static constexpr Vec3 kHookAt{4, 8 - 0.5f - 2.39f, 0.06f};  // the stowed place
  static constexpr float kLineDrop = 0.2f;                    // line point below the hook

  HookTest() {
    ground();
    carrier_ = make_carrier(Vec3(0));
    Node* root = carrier_.root;
    crane_ = root->add<OrvCompactCrane>();
    crane_->set_enabled(false);
    support_ = root->add<OrvCompactSupport>();
    support_->set_enabled(false);
    carrier_.car->set_enabled(false);
    dial_ = node("SlewText", scene_->find_name("CanvasCompact"))->add<UiText>();
    dial_->text = "CENTER";
    crane_->displayRot = dial_;

    tip_ = node("Tip", root, kTip);
    tip_body_ = tip_->add<RigidBody>();
    tip_body_->set_kinematic(true);
    tip_->add<SphereCollider>()->radius = 0.15f;

    start_point_ = node("StartPointHook", root, kHookAt);
    hook_node_ = node("Hook", root, kHookAt);
    hook_node_->set_layer(9);
    hook_node_->add<BoxCollider>()->size = Vec3(0.5f);
    line_point_ = node("LinePoint", hook_node_, Vec3(0, -kLineDrop, 0));
    drum_ = node("Drum", root, Vec3(0, 2, -2));
    decal_ = node("Decal", nullptr);
    decal_->set_active(false);
    crane_->hookC1 = hook_node_;

    Node* canvas = scene_->find_name("CanvasCompact");
    canvas_compact_ = canvas->get<UiCanvas>();
    connected_im_ = image("Connected", canvas);
    connected_im_->set_enabled(false);
    connect_button_ = node("Connect", canvas);
    connect_button_->set_active(false);

    hook_ = hook_node_->add<OrvCompactHook>();
    OrvCompactHook& h = *hook_;
    h.rigArrow = tip_body_;
    h.onHook = keys::named("H");
    h.upHookKey = keys::named("UpArrow");
    h.downHookKey = keys::named("DownArrow");
    h.abHookKey = keys::named("V");
    h.speedHook = 1.5f;
    h.startPointHook = start_point_;
    h.pointLineHook = line_point_;
    h.rotLeft = keys::named("Q");
    h.rotRight = keys::named("E");
    h.abKey = keys::named("C");
    h.speedRot = 400;
    h.rotCable2 = drum_;
    h.speedRotCable = 90;
    h.decalPoint = decal_;
    h.connectedIm = connected_im_;
    h.butonbahla = connect_button_;

    truck_ = make_truck(Vec3(-8, 0, 0));
    truck_.truck->set_enabled(false);
    truck_.body->set_constraints(kFreezeAll);
    canvas_truck_ = scene_->find_name("CanvasTruck")->get<UiCanvas>();
    canvas_truck_->set_enabled(false);
    canvas_compact_->set_enabled(false);

    Node* menu_canvas = node("MenuCanvas", nullptr);
    menu_canvas_ = menu_canvas->add<UiCanvas>();
    menu_canvas_->set_enabled(false);
    switcher_ = node("Menu", nullptr)->add<MenuSceneSym>();
    MenuSceneSym& m = *switcher_;
    m.onMenu = keys::named("Tab");
    m.onMouse = keys::named("LeftAlt");
    m.menuCanvas = menu_canvas_;
    m.scriptC1 = carrier_.car;
    m.scriptC2 = crane_;
    m.scriptC4 = support_;
    m.scriptC5 = hook_;
    m.canvasCompact = canvas_compact_;
    m.scriptT1 = truck_.truck;
    m.canvasTruck = canvas_truck_;
    m.startEngine = clip_named("engine_start");
    m.stopEngine = clip_named("engine_stop");
    m.engine = clip_named("engine");
    m.infoKey = keys::named("I");
    m.infoCraneCompact = image("InfoCrane", menu_canvas);
    m.infoTruck = image("InfoTruck", menu_canvas);
    m.window = image("Window", menu_canvas);
    m.craneCompact = image("CraneButton", menu_canvas);
    m.truck = image("TruckButton", menu_canvas);
    m.infoCraneCompact->set_enabled(false);
    m.infoTruck->set_enabled(false);
    h.g1 = switcher_;
    frames(60);  // everything started; the carrier settles on its wheels
  }

  // The crane powered and active, as after choosing it (without the switcher's sounds).
  void crane_on() {
    crane_->onCraneCom_Bool = true;
    canvas_compact_->set_enabled(true);
    hook_->blockRay_Bool = true;
  }
  // A free load: a 1 m box on layer 12 whose top is `below` under the line point as it is now.
  Node* load_below(const std::string& name, float below, int layer = 12) {
    const Vec3 p = line_point_->position();
    Node* n = node(name, nullptr, Vec3(p.x, p.y - below - 0.5f, p.z));
    n->set_layer(layer);
    n->add<BoxCollider>();
    return n;
  }
  float limit() const { return float_of(*hook_, "limitHookG"); }
  float anchor() const { return float_of(*hook_, "anchorHook"); }
  void press(const char* k) { input().press_key_for_one_frame(keys::named(k)); }

  CarrierRig carrier_;
  TruckRig truck_;
  OrvCompactCrane* crane_ = nullptr;
  OrvCompactSupport* support_ = nullptr;
  UiText* dial_ = nullptr;
  Node* tip_ = nullptr;
  RigidBody* tip_body_ = nullptr;
  Node* start_point_ = nullptr;
  Node* hook_node_ = nullptr;
  Node* line_point_ = nullptr;
  Node* drum_ = nullptr;
  Node* decal_ = nullptr;
  UiCanvas* canvas_compact_ = nullptr;
  UiCanvas* canvas_truck_ = nullptr;
  UiCanvas* menu_canvas_ = nullptr;
  UiImage* connected_im_ = nullptr;
  Node* connect_button_ = nullptr;
  OrvCompactHook* hook_ = nullptr;
  MenuSceneSym* switcher_ = nullptr;
};

}  // namespace gw::test
