/*
 * Casts the player's look ray once a frame, acts on the node it hits, and leaves the outcome in
 * inRange, from which on_gui picks the crosshair picture. The camera and player found in on_start
 * serve the later frames; cam is replaced when it stops drawing to the screen, while player is
 * looked up that one time. A node with a Door_ID is handled before Traffic is looked for, so one
 * carrying both acts as a door and its gate is not toggled.
 */
#include "game/effects/wh_doors.h"

#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/effects/traffic.h"

namespace gw {

namespace {

// A camera with a target set does not count. Null gives false, so an empty reference can be
// passed.
bool draws_to_screen(const Camera* c) {
  return c && c->live() && !c->target;
}

// The screen camera drawn last: the greatest depth, the first of equals.
Camera* camera_in_use() {
  // The strict comparison keeps the earlier camera on a tie: depths 0, 2, 2 give the second in the
  // list. Null when none qualifies.
  Camera* best = nullptr;
  for (Camera* c : Camera::all())
    if (draws_to_screen(c) && (!best || c->depth > best->depth)) best = c;
  return best;
}

}  // namespace

void WH_Doors::on_start() {
  cam = engine().find_component<Camera>();
  player = engine().find_tag("Player");
}

void WH_Doors::on_frame() {
  static const Key kUse = *key_from_name("E");
  // 1. The ray through the centre of the view.
  if (!draws_to_screen(cam.get())) {
    // When no camera qualifies the old cam stays, and the ray is still cast from it if it exists.
    if (Camera* in_use = camera_in_use()) cam = in_use;
  }
  const RigidBody* own = player ? player->get<RigidBody>() : nullptr;
  RayHit hit;
  const bool hit_something = cam && raycast_past(own, cam->node().position(), cam->node().forward(),
                                                 hit, interactionDistance);
  Node* target = hit_something && hit.collider ? &hit.collider->node() : nullptr;
  const bool use = engine().input().key_down(kUse);
  // 2. A door.
  if (target && target->get<Door_ID>()) {
    inRange = true;
    anim = target->get<AnimController>();
    // A door without an AnimController still turns the crosshair yellow, but the key does nothing
    // to it.
    if (use && anim) anim->set_bool("open", !anim->get_bool("open"));
    return;
  }
  // 3. A garage gate.
  if (Traffic* gate = target ? target->get<Traffic>() : nullptr) {
    inRange = true;
    if (use) gate->ToggleGarageGates();
    return;
  }
  // 4. Anything else, or nothing.
  inRange = false;
}

void WH_Doors::on_gui() {
  if (!showCrosshair) return;
  const TextureRef& shown = inRange ? crosshair_Yellow : crosshair_Default;
  // The rectangle has the default crosshair's size, its corner in whole pixels.
  const int w = crosshair_Default ? crosshair_Default->width : 0;
  const int h = crosshair_Default ? crosshair_Default->height : 0;
  const Vec2 screen = engine().input().screen_size();
  // Screen and picture are halved separately in whole numbers: 1921 and 33 wide give 960 - 16 =
  // 944.
  const int x = static_cast<int>(screen.x) / 2 - w / 2;
  const int y = static_cast<int>(screen.y) / 2 - h / 2;
  gui_draws().draw_texture(Vec4(x, y, w, h), shown);
}

void WH_Doors::describe(TypeBuilder<WH_Doors>& t) {
  using W = WH_Doors;
  t.field("cam", &W::cam)
      .field("anim", &W::anim)
      .field("showCrosshair", &W::showCrosshair)
      .field("crosshair_Default", &W::crosshair_Default)
      .field("crosshair_Yellow", &W::crosshair_Yellow)
      .field("inRange", &W::inRange)
      .field("interactionDistance", &W::interactionDistance);
}

}  // namespace gw
