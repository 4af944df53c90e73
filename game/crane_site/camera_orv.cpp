#include "game/crane_site/camera_orv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/orv_compact_hook.h"
#include "game/missions/kargosistem1.h"

namespace gw {

template <>
struct EnumNames<CursorMode> {
  static constexpr const char* names[] = {"Auto", "ForceSoftware"};
};

namespace {
constexpr float kMouseScale = 0.02f;  // a fixed scale of the orbit axes (not the frame time)
constexpr float kYawSpeed = 250;
constexpr float kPitchSpeed = 120;

// Framing: the part of the half-view a point of interest may use (the rest is left to the on-
// screen controls along the edges), and the radius kept about each kind of point.
constexpr float kSideMargin = 0.8f;
// Above the middle: the instruments, the guide's line and the level's brief take the top.
constexpr float kUpMargin = 0.4f;
constexpr float kDownMargin = 0.45f;  // below it: the buttons and joysticks take the bottom
constexpr float kZoneRadius = 2.2f;
constexpr float kLoadRadius = 1.0f;
constexpr float kHookRadius = 0.6f;
constexpr float kMachineRadius = 2.0f;
constexpr float kNearDepth = 1.0f;  // a point stays at least this far in front of the camera

// The poses tried, from the player's, while the crane hides the hanging load: yaw and pitch
// offsets in degrees, up first.
constexpr std::array<Vec2, 8> kSightTurns = {
    Vec2(0, 10),   Vec2(0, 20),  Vec2(0, 35),   Vec2(25, 10),
    Vec2(-25, 10), Vec2(50, 20), Vec2(-50, 20), Vec2(90, 30),
};
constexpr float kSightStart = 0.6f;  // the segment starts this far from the load toward the camera

// Solids the camera keeps out of: all but the hanging load (8), the hook (9), couplings (10) and
// the zones (13).
constexpr std::uint32_t kSolidMask = ~((1u << 8) | (1u << 9) | (1u << 10) | (1u << 13));
constexpr float kSolidGap = 0.3f;   // the camera stops this short of a solid
constexpr float kLiftStep = 4;      // degrees: the pitch is raised by this over a low solid
constexpr float kGroundProbe = 60;  // the downward probe starts this far above the camera

bool canvas_on(const Ref<UiCanvas>& canvas) {
  return canvas && canvas->enabled();
}

Node* root_of(Node* n) {
  while (n && n->parent()) n = n->parent();
  return n;
}

// The segment p + t (q - p), t in [0, 1], meets the box of half size `half` about the origin.
bool segment_hits_box(Vec3 p, Vec3 q, Vec3 half) {
  float t0 = 0, t1 = 1;
  const Vec3 d = q - p;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-8f) {
      if (p[i] < -half[i] || p[i] > half[i]) return false;
      continue;
    }
    float a = (-half[i] - p[i]) / d[i];
    float b = (half[i] - p[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

float CameraOrv::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

void CameraOrv::on_start() {
  targetCam = startPositionCam;
  shownDistance = distance;
  crane_.reserve(128);
}

void CameraOrv::find_level() {
  levelFound_ = true;
  zone_ = nullptr;
  loads_ = {};
  crane_.clear();
  std::vector<kargosistem1*> goals;  // once, when the level is shown
  engine().find_components<kargosistem1>(goals);
  for (kargosistem1* g : goals)
    if (g->node().active_in_hierarchy()) {
      zone_ = &g->node();
      break;
    }
  if (Node* level = zone_ ? zone_->parent() : nullptr) {
    std::size_t n = 0;
    for (Node* c : level->children())
      if (n < loads_.size() && (c->tag() == "Cargo" || c->tag() == "kargo2")) loads_[n++] = c;
  }
  // The crane's meshes: everything drawn under the crane target's root but the hook.
  const OrvCompactHook* hook = menuScript ? menuScript->scriptC5.get() : nullptr;
  const Node* hook_node = hook ? &hook->node() : nullptr;
  if (Node* root = root_of(orvCraneCompact.get())) {
    std::vector<MeshRenderer*> meshes;
    root->get_all_in_children<MeshRenderer>(meshes);
    for (MeshRenderer* m : meshes) {
      const Node& n = m->node();
      if (hook_node && (&n == hook_node || n.is_child_of(hook_node))) continue;
      if (m->mesh == MeshShape::None || crane_.size() == crane_.capacity()) continue;
      crane_.emplace_back(m);
    }
  }
  // The first view: across the line from the crane to the zone, so that neither hides the other.
  if (zone_ && orvCraneCompact && !vehicleTaken_) {
    const Vec3 along = zone_->position() - orvCraneCompact->position();
    if (along.x * along.x + along.z * along.z > 1e-4f) {
      const float heading = std::atan2(along.x, along.z) * kRadToDeg;
      // Of the two sideways headings, the nearer to the scene's own yaw.
      const float a = heading + 90, b = heading - 90;
      auto gap = [&](float h) { return std::abs(std::remainder(h - x, 360.0f)); };
      x = gap(a) <= gap(b) ? a : b;
    }
  }
}

void CameraOrv::drag_input(Vec2& axes, float& pinch) const {
  axes = Vec2(0, 0);
  pinch = 1;
  Input& in = engine().input();
  const float per_pixel = kDragAxisPerInch / in.screen_dpi();
  // Mouse buttons 1 and 2 orbit wherever they are held (no widget takes them).
  if (in.mouse_button(1) || in.mouse_button(2))
    axes += Vec2(in.axis("Mouse X"), in.axis("Mouse Y")) * per_pixel;
  UiPointerInput* pointers = pointer_input(engine());
  if (!pointers) return;
  std::array<PointerRouter::FreePointer, 2> free{};
  const std::size_t n = pointers->router().free_pointers(std::span(free));
  if (n == 1) {
    axes += free[0].delta * per_pixel;
  } else if (n == 2) {
    const float now = glm::length(free[0].position - free[1].position);
    const float before =
        glm::length((free[0].position - free[0].delta) - (free[1].position - free[1].delta));
    if (now > 1 && before > 1) pinch = before / now;  // fingers apart: closer
  }
}

int CameraOrv::gather_interests(bool vehicle_active, Node* load, bool hook_shown) {
  int n = 0;
  auto add = [&](Vec3 p, float r) {
    if (n < static_cast<int>(interests_.size())) interests_[static_cast<std::size_t>(n++)] = {p, r};
  };
  if (targetCam) add(targetCam->position(), kMachineRadius);
  if (zone_ && zone_->active_in_hierarchy()) add(zone_->position(), kZoneRadius);
  if (hook_shown && menuScript && menuScript->scriptC5)
    add(menuScript->scriptC5->node().position(), kHookRadius);
  if (load) add(load->position(), kLoadRadius);
  if (!vehicle_active) {
    if (orvCraneCompact) add(orvCraneCompact->position(), kMachineRadius);
    for (const Ref<Node>& l : loads_)
      if (l && l->active_in_hierarchy()) add(l->position(), kLoadRadius);
  } else if (!load && targetCam) {
    // With nothing on the hook: the free load nearest the machine (one not yet in the zone), the
    // next to be lifted.
    const Vec3 from = targetCam->position();
    const Node* nearest = nullptr;
    float best = 0;
    for (const Ref<Node>& l : loads_) {
      if (!l || !l->active_in_hierarchy()) continue;
      const Vec3 p = l->position();
      if (zone_ && glm::distance(p, zone_->position()) < kZoneRadius) continue;
      const float dd = glm::distance(p, from);
      if (!nearest || dd < best) {
        nearest = l.get();
        best = dd;
      }
    }
    if (nearest) add(nearest->position(), kLoadRadius);
  }
  return n;
}

float CameraOrv::fit_distance(const Quat& r, Vec3 target, int count) const {
  const Camera* cam = node().get<Camera>();
  const float fov = cam ? cam->field_of_view : 60.0f;
  const Vec2 screen = engine().input().screen_size();
  const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
  const float tan_half = std::tan(0.5f * fov * kDegToRad);
  const float tan_up = tan_half * kUpMargin, tan_down = tan_half * kDownMargin;
  const float tan_h = tan_half * aspect * kSideMargin;
  const Vec3 right = r * Vec3(1, 0, 0), up = r * Vec3(0, 1, 0), forward = r * Vec3(0, 0, 1);
  float d = 0;
  for (int i = 0; i < count; ++i) {
    const Interest& p = interests_[static_cast<std::size_t>(i)];
    const Vec3 q = p.point - target;
    const float qz = glm::dot(q, forward);
    d = std::max(d, (std::abs(glm::dot(q, right)) + p.radius) / tan_h - qz);
    const float qy = glm::dot(q, up);
    d = std::max(d, (std::abs(qy) + p.radius) / (qy >= 0 ? tan_up : tan_down) - qz);
    d = std::max(d, kNearDepth + p.radius - qz);
  }
  return d;
}

bool CameraOrv::sight_clear(Vec3 from, Vec3 to, const Node* load) const {
  const Vec3 along = to - from;
  const float length = glm::length(along);
  if (length <= kSightStart) return true;
  const Vec3 start = from + along * (kSightStart / length);
  for (const Ref<MeshRenderer>& m : crane_) {
    const MeshRenderer* mesh = m.get();
    if (!mesh || !mesh->node().active_in_hierarchy()) continue;
    const Node& n = mesh->node();
    if (load && (&n == load || n.is_child_of(load))) continue;
    // A sphere about the mesh first: most meshes lie well off the segment.
    const Vec3 half = mesh_half_extents(mesh->mesh);
    const float radius = glm::length(half * n.lossy_scale());
    const Vec3 c = n.position() - start;
    const Vec3 seg = to - start;
    const float t = std::clamp(glm::dot(c, seg) / glm::dot(seg, seg), 0.0f, 1.0f);
    const Vec3 off = c - seg * t;
    if (glm::dot(off, off) > radius * radius) continue;
    const Mat4 to_local = glm::inverse(n.local_to_world());
    const Vec3 p = Vec3(to_local * Vec4(start, 1));
    const Vec3 q = Vec3(to_local * Vec4(to, 1));
    if (segment_hits_box(p, q, half)) return false;
  }
  return true;
}

bool CameraOrv::ground_under(Vec3 target, Vec3 position, float& ground) const {
  PhysicsWorld* world = PhysicsWorld::of(engine());
  RayHit hit;
  const Vec3 above(position.x, std::max(position.y, target.y) + kGroundProbe, position.z);
  if (!world || !world->raycast(above, Vec3(0, -1, 0), kGroundProbe + 200, hit, kSolidMask))
    return false;
  ground = hit.point.y;
  return true;
}

bool CameraOrv::solid_between(Vec3 target, Vec3 position) const {
  PhysicsWorld* world = PhysicsWorld::of(engine());
  const Vec3 out = position - target;
  const float length = glm::length(out);
  if (!world || length <= 1e-4f) return false;
  const RigidBody* own = targetCam ? targetCam->get_in_parent<RigidBody>() : nullptr;
  RayHit hit;
  const bool blocked = world->raycast(target, out, length + kSolidGap, hit, kSolidMask, own);
  clear_ = {!blocked, target, position};
  return blocked;
}

Vec3 CameraOrv::keep_out_of_solids(Vec3 target, Vec3 position) const {
  PhysicsWorld* world = PhysicsWorld::of(engine());
  if (!world) return position;
  const RigidBody* own = targetCam ? targetCam->get_in_parent<RigidBody>() : nullptr;
  // 1. Short of any solid between the target and the camera.
  const Vec3 out = position - target;
  const float length = glm::length(out);
  RayHit hit;
  // The same segment found clear this frame (nothing has moved since) is not cast again.
  const bool known_clear = clear_.clear && std::memcmp(&clear_.from, &target, sizeof target) == 0 &&
                           std::memcmp(&clear_.to, &position, sizeof position) == 0;
  if (!known_clear && length > 1e-4f &&
      world->raycast(target, out, length + kSolidGap, hit, kSolidMask, own))
    position = target + out * (std::max(hit.distance - kSolidGap, 0.0f) / length);
  // 2. Above whatever lies under it.
  const Vec3 above = position + Vec3(0, kGroundProbe, 0);
  if (world->raycast(above, Vec3(0, -1, 0), kGroundProbe + 100, hit, kSolidMask))
    position.y = std::max(position.y, hit.point.y + kGroundClearance);
  return position;
}

void CameraOrv::on_after_frame() {
  Input& in = engine().input();
  clear_.clear = false;  // the solids may have moved since the last frame
  // 1. The target: the active vehicle; with none active it stays.
  const bool crane_active = menuScript && canvas_on(menuScript->canvasCompact);
  const bool truck_active = menuScript && canvas_on(menuScript->canvasTruck);
  if (crane_active)
    targetCam = orvCraneCompact;
  else if (truck_active)
    targetCam = OrvTruck;
  vehicleTaken_ = vehicleTaken_ || crane_active || truck_active;
  if (!levelFound_) find_level();
  // 2., 3. Yaw and pitch from a drag on empty screen.
  Vec2 drag;
  float pinch;
  drag_input(drag, pinch);
  x += drag.x * xSpeed * kMouseScale;
  y -= drag.y * ySpeed * kMouseScale;
  y = ClampAngle(y, yMinLi, yMaxLi);
  // What is to be seen: while the crane works, its hook and the load hanging from it.
  OrvCompactHook* hook = menuScript ? menuScript->scriptC5.get() : nullptr;
  Node* load = crane_active && hook ? hook->hanging_load() : nullptr;
  const bool hook_shown = crane_active && hook && hook->released();
  const int count = gather_interests(crane_active || truck_active, load, hook_shown);
  const Vec3 target = targetCam ? targetCam->position() : node().position();
  auto pose_distance = [&](const Quat& r) {
    return std::clamp(std::max(distance, fit_distance(r, target, count)), kMinDistance,
                      kMaxDistance);
  };
  // 4. The pose about the target, pulled out to frame what is to be seen.
  Quat r = euler(Vec3(y, x, 0));
  float d = pose_distance(r);
  // The pitch goes no lower than keeps the camera, at that distance, above what lies under it
  // (a drag down stops at the ground).
  float ground = 0;
  const float clear = kGroundClearance;
  if (ground_under(target, target + r * Vec3(0, 0, -d), ground)) {
    auto height = [&](float pitch) {
      const Quat q = euler(Vec3(pitch, x, 0));
      return (target + q * Vec3(0, 0, -pose_distance(q))).y;
    };
    if (height(y) < ground + clear) {
      // The lowest pitch that stands clear, by halving (the framing's distance follows the pitch).
      float low = y, high = yMaxLi;
      for (int i = 0; i < 12 && height(high) >= ground + clear; ++i) {
        const float mid = 0.5f * (low + high);
        (height(mid) >= ground + clear ? high : low) = mid;
      }
      y = high;
      r = euler(Vec3(y, x, 0));
      d = pose_distance(r);
    }
  }
  // The hanging load in sight of the camera, past the crane's own meshes.
  if (load && !sight_clear(load->position(), target + r * Vec3(0, 0, -d), load)) {
    for (const Vec2 turn : kSightTurns) {
      const float yaw = x + turn.x;
      const float pitch = ClampAngle(y + turn.y, yMinLi, yMaxLi);
      const Quat tried = euler(Vec3(pitch, yaw, 0));
      const float tried_d = pose_distance(tried);
      if (!sight_clear(load->position(), target + tried * Vec3(0, 0, -tried_d), load)) continue;
      x = yaw;
      y = pitch;
      r = tried;
      d = tried_d;
      break;
    }
  }
  // A solid between the target and the camera (a fence, a wall): the pitch rises, in steps, until
  // the camera looks over it, and the framing's distance stands; the load stays in sight if a
  // lifted pose allows. Only past the highest pitch is the camera pulled in short of the solid.
  if (solid_between(target, target + r * Vec3(0, 0, -d))) {
    float lifted = -1000;
    for (float pitch = y + kLiftStep; pitch < yMaxLi + kLiftStep; pitch += kLiftStep) {
      const float p = std::min(pitch, yMaxLi);
      const Quat tried = euler(Vec3(p, x, 0));
      const Vec3 at = target + tried * Vec3(0, 0, -pose_distance(tried));
      if (solid_between(target, at)) continue;
      if (lifted < -360) lifted = p;
      if (!load || sight_clear(load->position(), at, load)) {
        lifted = p;
        break;
      }
    }
    if (lifted > -360) {
      y = lifted;
      r = euler(Vec3(y, x, 0));
      d = pose_distance(r);
    }
  }
  shownDistance = d;
  const Vec3 wanted = target + r * Vec3(0, 0, -d);
  const Vec3 placed = keep_out_of_solids(target, wanted);
  node().set_position(placed);
  const Vec3 to_target = target - placed;
  if (placed != wanted && glm::dot(to_target, to_target) > 1e-6f)
    node().set_rotation(look_rotation(to_target));  // moved: it still looks at the target
  else
    node().set_rotation(r);
  // 5. The zoom shows in the next frame; it stops short of the target and of the far range.
  const float scroll = in.axis("Mouse ScrollWheel");
  if (scroll > 0)
    distance -= 1;
  else if (scroll < 0)
    distance += 1;
  distance = std::clamp(distance * pinch, kMinDistance, kMaxDistance);
  // 6., 7. The cursor key and the menu key free the cursor while held.
  if (menuScript) {
    cursor_key(in.key_down(menuScript->onMouse), in.key_up(menuScript->onMouse));
    cursor_key(in.key_down(menuScript->onMenu), in.key_up(menuScript->onMenu));
  }
}

void CameraOrv::cursor_key(bool pressed, bool released) {
  Services& s = engine().services();
  if (pressed) {
    xSpeed = 0;
    ySpeed = 0;
    s.set_cursor_locked(false);
    s.set_cursor_visible(true);
    s.set_cursor_image(cursorT, hotSpot, cursorM);
    ifDownKey_Bool = false;
  } else if (released) {
    // The speeds come back; the cursor stays unlocked and shown.
    xSpeed = kYawSpeed;
    ySpeed = kPitchSpeed;
    s.set_cursor_image("", Vec2(0, 0), cursorM);
    ifDownKey_Bool = true;
  }
}

void CameraOrv::describe(TypeBuilder<CameraOrv>& t) {
  using C = CameraOrv;
  t.field("orvCraneCompact", &C::orvCraneCompact)
      .field("OrvTruck", &C::OrvTruck)
      .field("startPositionCam", &C::startPositionCam)
      .field("targetCam", &C::targetCam)
      .field("distance", &C::distance)
      .field("x", &C::x)
      .field("y", &C::y)
      .field("xSpeed", &C::xSpeed)
      .field("ySpeed", &C::ySpeed)
      .field("yMinLi", &C::yMinLi)
      .field("yMaxLi", &C::yMaxLi)
      .field("ifDownKey_Bool", &C::ifDownKey_Bool)
      .field("menuScript", &C::menuScript)
      .field("cursorT", &C::cursorT)
      .field("cursorM", &C::cursorM)
      .field("hotSpot", &C::hotSpot)
      .field("shownDistance", &C::shownDistance)
      .field("levelFound", &C::levelFound_);
}

}  // namespace gw
