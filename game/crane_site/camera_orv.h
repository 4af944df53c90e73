#pragma once
// The crane site's camera: it orbits the active vehicle (the crane while the switcher's
// `canvasCompact` is enabled, the truck while `canvasTruck` is) at `distance`, turned by yaw `x`
// and pitch `y` (within -30..85 degrees) and zoomed one unit per scroll step. Before any vehicle
// has been active it orbits `startPositionCam`. Holding the switcher's cursor key or menu key
// frees the cursor (unlocked, shown, with the cursor image) and stops the orbit; letting go
// restores the speeds and the default cursor.
//
// What turns it: a drag on empty screen, not the bare mouse. The orbit's "Mouse X" and "Mouse Y"
// are the movement of one pointer held down on no widget (mouse button 0 or a finger; buttons 1
// and 2 of the mouse anywhere), at kDragAxisPerInch units per inch of the screen; two fingers
// on empty screen pinch the zoom instead. The zoom stays within [kMinDistance, kMaxDistance].
//
// What it shows, after the orbit: the camera pulls out beyond `distance` (up to kMaxDistance) as
// far as needed to keep the points of interest inside its view with a margin: the orbit target,
// the level's target zone, the hook and the load hanging from it while the crane is active, and,
// once one is taken and the hook holds nothing, the free load nearest it (not yet in the zone);
// before any vehicle is taken, the crane and the level's loads (the level's work area, seen from
// across the line from the crane to the zone). While a load hangs, a segment from it to the camera
// is kept clear of the crane's own meshes (boom, cab): when it is not, the orbit turns, up first,
// to the first clear pose of a few. Last the solids: where one stands between the target and the
// camera (other than the active vehicle: a fence, a wall), the pitch rises until the camera looks
// over it at its framing distance; only where no pitch clears it is the camera pulled in short of
// it. It is kept at least kGroundClearance above what lies under it; moved so, it looks back at
// the target. Before that the pitch is raised, where it must be, so that the camera at its
// distance stays above the ground: a drag down stops there.
//
// The scene references it finds by itself once the level is shown: the zone (the active
// delivery goal), the level's loads beside it, the hook through the switcher, and the crane's
// meshes under the crane target's root. Nothing is allocated after that.
#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/services.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class MenuSceneSym;
class MeshRenderer;

class CameraOrv : public Component {
 public:
  static constexpr float kMinDistance = 2;        // units: closest zoom
  static constexpr float kMaxDistance = 40;       // units: farthest zoom, and farthest framing
  static constexpr float kDragAxisPerInch = 16;   // orbit axis units per inch of drag
  static constexpr float kGroundClearance = 0.5;  // units above whatever lies under the camera

  Ref<Node> orvCraneCompact;     // orbit target while the crane is active
  Ref<Node> OrvTruck;            // orbit target while the truck is active
  Ref<Node> startPositionCam;    // orbit target before any vehicle has been active
  float distance = 6;            // orbit radius as the player zooms it, units
  bool ifDownKey_Bool = true;    // the orbit follows the drag (false while the cursor is freed)
  Ref<MenuSceneSym> menuScript;  // the switcher
  std::string cursorT;           // cursor image shown while the cursor is freed
  CursorMode cursorM = CursorMode::Auto;  // hardware or software cursor
  Vec2 hotSpot{0, 0};                     // hotspot of cursorT, pixels

  // targetCam <- startPositionCam; room for the scene references it finds later.
  void on_start() override;
  // The orbit step, the framing, the load's line of sight and the solids.
  void on_after_frame() override;

  // Adds 360 below -360 and subtracts 360 above 360 (once each), then clamps to [min, max].
  static float ClampAngle(float angle, float min, float max);

  // The distance the camera stands from its target this frame (the zoom or the framing's).
  float shown_distance() const { return shownDistance; }

  static void describe(TypeBuilder<CameraOrv>& t);

 private:
  struct Interest {
    Vec3 point{0, 0, 0};
    float radius = 0;  // kept inside the view as a sphere
  };
  void cursor_key(bool pressed, bool released);
  void find_level();
  // The orbit axes and the pinch of this frame from the free pointers.
  void drag_input(Vec2& axes, float& pinch) const;
  int gather_interests(bool vehicle_active, Node* load, bool hook_shown);
  float fit_distance(const Quat& r, Vec3 target, int count) const;
  bool sight_clear(Vec3 from, Vec3 to, const Node* load) const;
  // The height of what lies under `position` (probed from above it and the target); false over
  // nothing.
  bool ground_under(Vec3 target, Vec3 position, float& ground) const;
  // A solid (other than the active vehicle) on the segment from the target to `position`.
  bool solid_between(Vec3 target, Vec3 position) const;
  Vec3 keep_out_of_solids(Vec3 target, Vec3 position) const;

  Ref<Node> targetCam;  // the current orbit target
  float x = 0;          // yaw, degrees
  float y = 0;          // pitch, degrees
  float xSpeed = 250;   // sensitivity of yaw and pitch to the orbit axes
  float ySpeed = 120;
  float yMinLi = -30;  // pitch limits, degrees
  float yMaxLi = 85;
  float shownDistance = 6;  // the distance used this frame, units

  bool levelFound_ = false;  // the level's references have been looked for
  bool vehicleTaken_ = false;
  Ref<Node> zone_;                        // the shown level's target zone
  std::array<Ref<Node>, 8> loads_{};      // the shown level's loads
  std::vector<Ref<MeshRenderer>> crane_;  // the crane's meshes, for the load's line of sight
  std::array<Interest, 16> interests_{};
  // The last segment solid_between found clear this frame, from the target to a camera position.
  struct ClearSegment {
    bool clear = false;
    Vec3 from{0, 0, 0}, to{0, 0, 0};
  };
  mutable ClearSegment clear_;
};

}  // namespace gw
