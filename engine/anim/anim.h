#pragma once
// AnimController: an animation state machine with named float, integer and bool parameters and
// named states on layers. Its clips are data in the scene file; a state's motion moves one node's
// local pose from the parameters:
//
//   travel  a float speed parameter advances the state's phase between two keyed poses ("from" at
//           phase 0, "to" at phase 1) at speed / seconds per second, and writes an integer
//           position parameter: 2 when the phase arrives at 1 or is pushed against it, 0 likewise
//           at 0, and 1 on the frame the phase leaves an end. Nothing is written while the phase
//           rests (speed 0) or moves between the ends, so a driver that marks the part moving (1)
//           and the controller that marks the ends (0 and 2) never fight.
//   spin    a float rate parameter turns the node about a local axis at rate * degrees_per_second,
//           without a limit.
//   ease    a bool parameter eases the node from "from" (false) to "to" (true) and back over
//           `seconds`, with a smooth start and stop.
//   pose    playing the state brings the node from wherever it is to the keyed pose "to" over
//           `seconds`, then holds it there.
//
// A pose is a local position, local Euler angles (degrees), or both; Euler angles are
// interpolated component by component, so a hinge keyed on one axis turns about that axis only.
//
// Each layer plays one state at a time: the first state listed for it until play() picks
// another. A state's normalised time is its phase (travel, ease) or the part of its way done
// (pose); a state that is not playing keeps its time.
//
// Where in the frame: the controller advances in on_frame (step 5), in scene order, with the
// frame's delta time. Parameters written earlier in the same step (by components before it in
// scene order, e.g. listed before it on the same node) move the parts in the same frame; those
// written after it move them from the next frame on.
//
// Scene file fields ("parameters" are read before "states"):
//   "parameters": [{"name": "BigArmSpeed", "float": 0}, {"name": "BigArmPosition", "int": 1},
//                  {"name": "DoorOpen", "bool": false}]
//   "states": [{"name": "BigOpen", "layer": 0, "time": 0,
//               "travel": {"target": "Excavator/Upper/Boom", "speed": "BigArmSpeed",
//                          "position": "BigArmPosition", "seconds": 5,
//                          "from": {"euler": [-20, 0, 0]}, "to": {"euler": [-60, 0, 0]}}},
//              {"name": "Slew", "layer": 1,
//               "spin": {"target": "...", "rate": "RotateSpeed", "axis": [0, -1, 0],
//                        "degrees_per_second": 60}},
//              {"name": "Door", "layer": 2,
//               "ease": {"target": "...", "bool": "DoorOpen", "seconds": 0.8,
//                        "from": {"euler": [0, 0, 0]}, "to": {"euler": [0, 80, 0]}}},
//              {"name": "Park", "layer": 0,
//               "pose": {"target": "...", "seconds": 1, "to": {"position": [0, 1, 0]}}},
//              {"name": "Idle", "layer": 3}]
//
// Parameters are made at load; getting and setting them by name never allocates. A name that is
// not a parameter of the asked kind reads as 0 / false, is not written, and is reported once as a
// warning in the log.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class Node;

enum class AnimParameterKind { Float, Integer, Bool };

// A named parameter; its kind is fixed when it is made.
struct AnimParameter {
  std::string name;
  AnimParameterKind kind = AnimParameterKind::Float;
  float float_value = 0;    // Float parameters
  int int_value = 0;        // Integer parameters
  bool bool_value = false;  // Bool parameters
};

// A keyed local pose; a channel that is not given is left alone.
struct AnimPose {
  bool has_position = false;
  Vec3 position{0, 0, 0};  // local position, metres
  bool has_euler = false;
  Vec3 euler{0, 0, 0};  // local Euler angles, degrees
};

enum class AnimMotionKind { None, Travel, Spin, Ease, Pose };

// What a state does to its target while it plays. Parameters are named; add_state() finds them.
struct AnimMotion {
  AnimMotionKind kind = AnimMotionKind::None;
  Ref<Node> target;
  AnimPose from;  // travel and ease: the pose at phase 0
  AnimPose to;    // travel and ease: the pose at phase 1; pose: the pose brought
  // travel: seconds for the whole way at speed 1; ease and pose: seconds for the whole way.
  // 0 or less: at once.
  float seconds = 1;
  std::string speed;              // travel: float parameter, positive toward "to"
  std::string position;           // travel: integer parameter written 0 / 1 / 2 ("" none)
  std::string rate;               // spin: float parameter
  Vec3 axis{0, 1, 0};             // spin: local axis
  float degrees_per_second = 90;  // spin: at rate 1
  std::string flag;               // ease: bool parameter, true toward "to"

  // Indices into the controller's parameters, found by add_state() (-1 none).
  int speed_index = -1;
  int position_index = -1;
  int rate_index = -1;
  int flag_index = -1;
};

struct AnimState {
  std::string name;
  int layer = 0;         // 0 to AnimController::kMaxLayers - 1
  float start_time = 0;  // normalised time before the state is first played, 0 to 1
  AnimMotion motion;

  // Run-time.
  float time = 0;             // normalised time, 0 to 1
  bool needs_apply = true;    // the target has not yet taken the pose of `time`
  bool capture_start = true;  // pose: take the target's pose as the start at the next step
  AnimPose start;             // pose: where the target was when the state was played
};

class AnimController : public Component {
 public:
  static constexpr int kMaxLayers = 16;

  // Parameters.
  float get_float(std::string_view name) const;
  void set_float(std::string_view name, float value);
  int get_integer(std::string_view name) const;
  void set_integer(std::string_view name, int value);
  bool get_bool(std::string_view name) const;
  void set_bool(std::string_view name, bool value);
  bool has_parameter(std::string_view name) const { return find(name) >= 0; }
  const std::vector<AnimParameter>& parameters() const { return parameters_; }
  // Every parameter by name with its value, as the dump shows them.
  nlohmann::json parameters_json() const;
  // For a caller that writes the same parameters every frame: the place of the parameter `name`
  // of kind `kind` (-1: none, and nothing is reported), valid until parameters_version() moves,
  // which it does whenever a parameter is added, replaced or cleared.
  int index_of(std::string_view name, AnimParameterKind kind) const;
  std::uint32_t parameters_version() const { return parameters_version_; }
  AnimParameter& parameter_at(int index) { return parameters_[static_cast<std::size_t>(index)]; }

  // States. Plays `state` on `layer` (-1: the first layer that has it) from `normalized_time`
  // (clamped to 0..1). An unknown state is reported once and changes nothing.
  void play(std::string_view state, int layer = -1, float normalized_time = 0);
  void play_named(const std::string& state) { play(state, -1, 0); }  // the registered operation
  int layer_count() const { return static_cast<int>(current_.size()); }
  // The state playing on `layer` (nullptr for a layer without states).
  const AnimState* current_state(int layer) const;
  std::string_view current_state_name(int layer) const;
  const std::vector<AnimState>& states() const { return states_; }

  // Building, at load or in tests. A parameter of an existing name replaces it. add_state finds
  // the motion's parameters and throws FieldError when one is missing or of the wrong kind.
  void add_parameter(AnimParameter parameter);
  void add_float(std::string name, float value);
  void add_integer(std::string name, int value);
  void add_bool(std::string name, bool value);
  void add_state(AnimState state);
  void clear_parameters();
  void clear_states();

  void on_frame() override;

  static void describe(TypeBuilder<AnimController>& t);

 private:
  int find(std::string_view name) const;
  AnimParameter* find_kind(std::string_view name, AnimParameterKind kind, const char* verb);
  const AnimParameter* find_kind(std::string_view name, AnimParameterKind kind,
                                 const char* verb) const;
  void warn_once(std::string_view name, const char* verb, const char* reason) const;
  void step(AnimState& state, float dt);
  void step_travel(AnimState& state, float dt);
  void step_ease(AnimState& state, float dt);
  void step_pose(AnimState& state, float dt);
  void step_spin(AnimState& state, float dt);

  std::vector<AnimParameter> parameters_;
  std::uint32_t parameters_version_ = 0;  // moves with every change of parameters_
  std::vector<AnimState> states_;
  std::vector<int> current_;                 // per layer: index into states_, -1 none
  mutable std::vector<std::string> warned_;  // names already reported
};

void register_anim_types(Registry& r);

}  // namespace gw
