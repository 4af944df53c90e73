#pragma once
// The six-wheeled trailer the truck tows. The truck's coupling probe enables this component while
// the trailer's coupling collider is above the truck's coupling point; while enabled, one key
// hitches and unhitches it. Hitched, the trailer hangs on the truck's body by a joint (locked in
// position, limited in rotation), raises its support leg, mirrors the truck's turn-signal, brake
// and reversing lamps, and is frozen (kinematic) while the player is not in the truck. Unhitching
// lowers the leg; the trailer can be hitched again 0.7 s later.
//
// The truck counts as the active vehicle while the switcher's `canvasTruck` is enabled; a scene
// without a switcher (the yard) counts the truck as active while its controller is enabled.
#include "engine/audio/audio.h"
#include "engine/input/keys.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel.h"
#include "engine/render/render.h"
#include "engine/routine/routine.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"
#include "game/crane_site/trailer_link.h"

namespace gw {

class MenuSceneSym;
class OrvTruckController;

class OrvTrailer : public TrailerLink {
 public:
  Ref<MenuSceneSym> mScript;  // the vehicle switcher: its canvasTruck means the truck is active
  Ref<Wheel> wColL1;          // the trailer's wheels, left and right of axles 1 to 3
  Ref<Wheel> wColL2;
  Ref<Wheel> wColL3;
  Ref<Wheel> wColR1;
  Ref<Wheel> wColR2;
  Ref<Wheel> wColR3;
  Ref<Node> wTransformL1;  // the visible wheel models, same order
  Ref<Node> wTransformL2;
  Ref<Node> wTransformL3;
  Ref<Node> wTransformR1;
  Ref<Node> wTransformR2;
  Ref<Node> wTransformR3;
  Ref<RigidBody> rigTrailer;  // the trailer's body
  Ref<Node> centerOfMass;     // marks the centre of mass (scaled by the object's local scale)
  float motorTrailer = 0;     // no operation reads it
  Ref<LightSource> reversL;   // reversing lamps
  Ref<LightSource> reversR;
  Ref<LightSource> braceL;  // brake lamps
  Ref<LightSource> braceR;
  Ref<LightSource> trunSignalL;  // turn-signal lamps
  Ref<LightSource> trunSignalR;
  Ref<Node> supoortTransform;  // the support leg
  float supoortFor = 0;        // the leg's local y when lowered
  float supoortBack = 0;       // the leg's local y when raised
  Vec3 m_For{0, 0, 0};         // the leg's local position lowered, computed at start
  Vec3 m_Back{0, 0, 0};        // the leg's local position raised, computed at start
  float speedSupoort = 0;      // leg speed, local units per second
  bool supoort_Bool = false;   // true: the leg rises toward m_Back; false: it lowers to m_For
  Key connected;               // hitch and unhitch key
  // `connected_Bool` (TrailerLink): true while unhitched and ready to be hitched.
  Ref<Node> truck;                // the truck: its controller and its body
  Ref<SoundSource> soundTrailer;  // coupling sound
  Ref<Node> pointDet2Trailer;     // the loose parts' places while the trailer is free
  Ref<Node> pointDet4Trailer;
  Ref<Node> pointDet2Wheel;  // the loose parts' places while the trailer is hitched
  Ref<Node> pointDet4Wheel;
  Ref<Node> det2;  // two loose parts (wheel chocks) moved between those places
  Ref<Node> det4;
  Ref<UiImage> connectedImWhite;  // hitched indicator

  void on_start() override;
  void on_frame() override;
  void on_after_frame() override;

  void Motor();
  void DET();
  void UpdateWheelPoses();
  void UpdateWheel(const Ref<Wheel>& wheel, const Ref<Node>& model);

  // The on-screen hitch button: counts as the `connected` key pressed, in the next frame step of
  // an enabled trailer (a trailer the probe has not woken ignores it).
  void hitch_button();

  // True while the truck is the vehicle the player drives.
  bool truck_active() const;

  static void describe(TypeBuilder<OrvTrailer>& t);

 private:
  StagedRoutine DisconectedTruck();
  OrvTruckController* truck_controller() const;
  void hitch();
  void unhitch();

  bool button_pressed_ = false;  // the hitch button since the last frame step
};

}  // namespace gw
