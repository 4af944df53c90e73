#pragma once
// The tracked excavator, on the machine's root node. It drives by turning the whole machine about
// the world position of the opposite track (one track: a pivot turn; both: straight travel),
// spinning that side's wheels and scrolling that side's tread texture, and it works boom, stick,
// bucket, slewing and the cab door only through parameters of its AnimController.
//
// Input: on-screen buttons (press/release pairs that set and clear held flags) in both keyboard
// modes, and the keyboard: in drive mode (the default) Q/A run the right track forward/backward
// and E/D the left track; in arm mode W/S raise/lower the boom, Up/Down the stick, Left/Right
// open/close the bucket and A/D slew left/right. Tab flips the mode, F opens and shuts the door.
//
// Animation parameters written: "BigArmSpeed", "SmallArmSpeed", "ShovelSpeed", "RotateSpeed"
// (float; positive raises, opens and slews left), "BigArmPosition", "SmallArmPosition",
// "ShovelPosition" (integer; read by the keyboard, which stops at 2 when raising and 0 when
// lowering; this component only writes 1) and "DoorOpen" (bool).
#include <cstdint>

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/input/keys.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class Node;

// The excavator's keys by what they do: its keyboard sections read them and the controls legend
// lists them ("ExcavatorScript:boomUp").
inline constexpr NamedKey kExcavatorKeys[] = {
    {"rightTrackForward", "Q"},
    {"rightTrackBackward", "A"},
    {"leftTrackForward", "E"},
    {"leftTrackBackward", "D"},
    {"boomUp", "W"},
    {"boomDown", "S"},
    {"stickUp", "UpArrow"},
    {"stickDown", "DownArrow"},
    {"bucketOpen", "LeftArrow"},
    {"bucketClose", "RightArrow"},
    {"slewLeft", "A"},
    {"slewRight", "D"},
    {"door", "F"},
    {"mode", "Tab"},
};

class ExcavatorScript : public Component {
 public:
  Ref<AnimController> anim;  // receives every arm, slew and door parameter
  float driveSpeed = 0.7f;   // drive speed setting; nothing reads it
  bool InDriveMode = true;   // true: the keyboard drives the tracks; false: it works the arm
  float scrollSpeed = 0.5f;  // tread texture scroll rate, texture repeats per second
  bool U = false;            // apply the track offsets along the texture's horizontal axis
  bool V = true;             // apply the track offsets along the texture's vertical axis
  Ref<Node> TreadsL;         // left track mesh; its renderer's material is scrolled
  Ref<Node> TreadsR;         // right track mesh
  Ref<Node> leftTread;   // left track pivot: the machine turns about it when the right track runs
  Ref<Node> rightTread;  // right track pivot: the machine turns about it when the left track runs
  Ref<Node> WheelFrontLeft;   // spun about its local forward axis while the left track runs
  Ref<Node> WheelFrontRight;  // spun while the right track runs
  Ref<Node> WheelBackLeft;
  Ref<Node> WheelBackRight;
  Ref<Node> anakol;  // the boom node; nothing reads it

  // Held flags of the on-screen buttons: set by a press operation, cleared by its release.
  bool gobeksag = false;        // slew right
  bool gobeksol = false;        // slew left
  bool anakolkaldir = false;    // boom raise
  bool anakolindir = false;     // boom lower
  bool anakolonkaldir = false;  // stick raise
  bool anakolonindir = false;   // stick lower (both stick-lower bindings)
  bool kovaac = false;          // bucket open
  bool kovakapat = false;       // bucket close
  bool ileri = false;           // drive forward
  bool geri = false;            // drive backward
  bool solileri = false;        // turn left
  bool sagileri = false;        // turn right

  Ref<SoundSource> idle;           // engine idle sound; never played or changed here
  Ref<SoundSource> gaz;            // engine throttle sound; never played or changed here
  Ref<UiSlider> deneme;            // nothing reads it
  Ref<OnScreenJoystick> joystick;  // nothing reads its axes

  // When first enabled: takes the tread materials, writes "BigArmSpeed" = 10 and plays "BigOpen"
  // on layer 0 from its start.
  void on_start() override;
  // Buttons, then the keyboard section of the mode, the door, the mode key and the treads.
  void on_frame() override;

  // Button operations: press sets the flag, release clears it (and writes what it says).
  void gobeksagacac();     // slew right
  void gobeksagacdur();    // "RotateSpeed" = 0
  void gobeksolacac();     // slew left
  void gobeksoldurac();    // "RotateSpeed" = 0
  void anakolindirac();    // boom lower
  void anakolindirdur();   // "BigArmSpeed" = 0
  void anakolkaldirac();   // boom raise
  void anakolkaldirdur();  // "BigArmSpeed" = 0
  void kovaacac();         // bucket open
  void kovaacdur();        // "ShovelSpeed" = 0
  void kovakapatac();      // bucket close
  void kovakapatdur();     // "ShovelSpeed" = 0
  void ileriac();          // drive forward
  void ileridur();
  void geriac();  // drive backward
  void geriacdur();
  void solileriac();  // turn left
  void solileriacdur();
  void sagileriac();  // turn right
  void sagileridur();
  void anakolonac();         // stick lower, second binding (sets anakolonindir)
  void anakolondur();        // clears it and writes nothing: the stick keeps its last rate
  void anakolonkaldirac();   // stick raise
  void anakolonkaldirdur();  // "SmallArmSpeed" = 0
  void anakolonindirac();    // stick lower
  void anakolonindirdur();   // "SmallArmSpeed" = 0
  void joysike();            // does nothing

  // Motion operations: one step each, called by the frame step while their flag is set.
  void kodgobeksag();        // "RotateSpeed" = -0.2
  void kodgobeksol();        // "RotateSpeed" = +0.2
  void kodanakolkaldir();    // "BigArmPosition" = 1, "BigArmSpeed" = +0.5
  void kodanakolindir();     // "BigArmPosition" = 1, "BigArmSpeed" = -0.5
  void kodanakolonkaldir();  // "SmallArmPosition" = 1, "SmallArmSpeed" = +0.4
  void kodanakolonindir();   // "SmallArmPosition" = 1, "SmallArmSpeed" = -0.4
  void kovakodac();          // "ShovelPosition" = 1, "ShovelSpeed" = +0.3
  void kovakodkapat();       // "ShovelPosition" = 1, "ShovelSpeed" = -0.3
  void kodileri();  // both tracks forward: right about the left pivot, then left about the right
  void kodgeri();   // both tracks backward, in the same order
  void kodsag();    // turn right: left track forward about the right pivot at 10 degrees/s
  void kodsol();    // turn left: left track backward about the right pivot at 10 degrees/s

  static void describe(TypeBuilder<ExcavatorScript>& t);

 private:
  // A renderer's own material, held through the renderer so that it reads as absent once the
  // renderer is gone.
  struct MaterialHandle {
    Ref<MeshRenderer> renderer;
    RenderMaterial* get() const {
      MeshRenderer* r = renderer.get();
      return r ? &r->material() : nullptr;
    }
  };

  // Keyboard sections of the frame.
  void arm_keys();
  void drive_keys();
  // One frame of a track running: the machine pivots about the opposite track's pivot by
  // `pivot_degrees` (positive clockwise seen from above), the track's tread offset is set for the
  // direction and its two wheels spin by `wheel_degrees`.
  void run_right_track(bool forward, float pivot_degrees, float wheel_degrees);
  void run_left_track(bool forward, float pivot_degrees, float wheel_degrees);
  void pivot_about(const Ref<Node>& pivot, float degrees);
  // A track's wheel turn about the wheels' own forward axis, worked out again only for another
  // angle (a frame's angle is the same from frame to frame at a steady frame time).
  struct WheelTurn {
    bool made = false;
    float degrees = 0;
    Quat turn{1, 0, 0, 0};
    Quat of(float wheel_degrees);
  };
  void scroll_treads();
  // The tread offset of a track running forward (frac(t·s), in [0, 1)) or backward (frac(-t·s),
  // in (-1, 0]).
  float tread_offset(bool forward) const;
  // The controller's parameters written here.
  enum Parameter : int {
    kBigArmSpeed,
    kBigArmPosition,
    kSmallArmSpeed,
    kSmallArmPosition,
    kShovelSpeed,
    kShovelPosition,
    kRotateSpeed,
    kDoorOpen,
    kParameterCount
  };
  // Where each parameter is in `anim`: found by name when the controller or its parameters
  // change, so that a frame's writes do not look names up.
  struct ParameterPlaces {
    Ref<AnimController> controller;   // the controller they were found in
    std::uint32_t version = 0;        // its parameters_version() then
    int index[kParameterCount] = {};  // -1: none of that name and kind
  };
  // Parameter writes; nothing happens without a controller, and a name it lacks (or has as
  // another kind) is reported by the controller as a name-based write would be.
  AnimParameter* parameter(Parameter p) const;
  void set_float(Parameter p, float value);
  void set_integer(Parameter p, int value);
  void set_bool(Parameter p, bool value);
  int get_integer(Parameter p) const;

  float rotSpeed_ = 30;      // turning rate of the driving motions, degrees per second
  bool opened_ = false;      // cab door state, flipped by F
  float offsetL_ = 0;        // last computed tread offset of the left track
  float offsetR_ = 0;        // last computed tread offset of the right track
  MaterialHandle matL_;      // TreadsL's material, taken when first enabled
  MaterialHandle matR_;      // TreadsR's material
  WheelTurn spinL_, spinR_;  // the left and right wheels' last turn
  mutable ParameterPlaces places_;
};

}  // namespace gw
