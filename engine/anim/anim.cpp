/*
 * Moves scene nodes by named parameters and builds that set-up from scene file JSON.
 * read_parameters fills the parameter list, then read_states builds each AnimState and hands it to
 * add_state, which turns parameter names into indices. on_frame steps the current state of each
 * layer through those indices, so no names are looked up there. Parameters must exist before the
 * states that name them, and clearing them clears the states. Bad scene data throws FieldError,
 * with each reading level adding its place to the text, while a bad name at run time is logged and
 * the call has no other effect.
 */
#include "engine/anim/anim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

using nlohmann::json;

namespace {

// The article is part of the text because add_state sets it straight into a sentence, as in
// "DoorOpen" is a bool parameter, not a float.
const char* kind_name(AnimParameterKind k) {
  switch (k) {
    case AnimParameterKind::Float:
      return "a float";
    case AnimParameterKind::Integer:
      return "an integer";
    case AnimParameterKind::Bool:
      return "a bool";
  }
  return "a";
}

// The words for the four moving kinds are also the keys that read_states accepts. They appear in
// error texts and as "motion" in the output of write_states.
const char* motion_name(AnimMotionKind k) {
  switch (k) {
    case AnimMotionKind::None:
      return "none";
    case AnimMotionKind::Travel:
      return "travel";
    case AnimMotionKind::Spin:
      return "spin";
    case AnimMotionKind::Ease:
      return "ease";
    case AnimMotionKind::Pose:
      return "pose";
  }
  return "none";
}

// A cubic whose slope is 0 at both ends, which gives the soft start and stop: 0.25 maps to about
// 0.156, and 0.5 stays 0.5. There is no clamp, so t must already lie in 0 to 1.
float smooth(float t) {
  return t * t * (3.0f - 2.0f * t);
}

// A NaN speed would get into the phase and stay there, since std::clamp hands NaN back. Read as 0,
// it leaves the part at rest.
float finite_or_zero(float v) {
  return std::isfinite(v) ? v : 0.0f;
}

// Sets the channels that `to` keys, at `t` of the way from `from` (which keys the same ones).
void apply_pose(Node& node, const AnimPose& from, const AnimPose& to, float t) {
  // Only the flags of `to` are tested, so a channel it does not key keeps whatever value others
  // gave it.
  if (to.has_position) node.set_local_position(lerp(from.position, to.position, t));
  if (to.has_euler) node.set_local_euler_angles(lerp(from.euler, to.euler, t));
}

// The target's present pose in the channels that `keyed` has.
AnimPose pose_of(const Node& node, const AnimPose& keyed) {
  AnimPose p;
  p.has_position = keyed.has_position;
  p.position = node.local_position();
  p.has_euler = keyed.has_euler;
  if (keyed.has_euler) {
    // Read back in [0, 360); take the nearest equivalent of each angle to the keyed one so that
    // the way to it is the short one.
    Vec3 e = node.local_euler_angles();
    for (int i = 0; i < 3; ++i) {
      // std::remainder gives the signed difference in -180 to 180. With 10 keyed and 350 read
      // back, -340 becomes 20 and the start becomes -10, so the node turns 20 degrees and not 340.
      float d = std::remainder(keyed.euler[i] - e[i], 360.0f);
      e[i] = keyed.euler[i] - d;
    }
    p.euler = e;
  }
  return p;
}

}  // namespace

// --- parameters ---------------------------------------------------------------------------------

int AnimController::find(std::string_view name) const {
  // add_parameter replaces by name and so adds no second entry of the same name; the first match
  // is enough.
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// A parameter of another kind gives -1 just as a missing one does. Callers that want the reason
// logged go through find_kind.
int AnimController::index_of(std::string_view name, AnimParameterKind kind) const {
  const int i = find(name);
  return i >= 0 && parameters_[static_cast<std::size_t>(i)].kind == kind ? i : -1;
}

// The pointer leads into parameters_, so use it at once: adding or clearing parameters can leave
// it dangling. `verb` is the name of the calling accessor and serves the warning only.
const AnimParameter* AnimController::find_kind(std::string_view name, AnimParameterKind kind,
                                               const char* verb) const {
  int i = find(name);
  if (i < 0) {
    warn_once(name, verb, "there is no such parameter");
    return nullptr;
  }
  const AnimParameter& p = parameters_[static_cast<std::size_t>(i)];
  if (p.kind != kind) {
    // Indexed by the value of the enum, so the texts must stay in the order of AnimParameterKind.
    static const char* const not_of_kind[] = {"it is not a float parameter",
                                              "it is not an integer parameter",
                                              "it is not a bool parameter"};
    warn_once(name, verb, not_of_kind[static_cast<int>(kind)]);
    return nullptr;
  }
  return &p;
}

AnimParameter* AnimController::find_kind(std::string_view name, AnimParameterKind kind,
                                         const char* verb) {
  // The const reference picks the const overload; called on plain `this`, the function would call
  // itself without end. The cast takes off only the const added here.
  const auto& self = *this;
  return const_cast<AnimParameter*>(self.find_kind(name, kind, verb));
}

// Reports a bad name once per controller; the check is a short scan that does not allocate.
void AnimController::warn_once(std::string_view name, const char* verb, const char* reason) const {
  // Only the name is compared, not the verb or the reason. A name reported by get_float therefore
  // stays quiet in a later set_bool or play.
  for (const auto& w : warned_)
    if (w == name) return;
  warned_.emplace_back(name);
  // The node is asked for its path only when created() holds, so a controller that is not yet on a
  // node can still report.
  std::string where = created() ? "node \"" + node().path() + "\": " : std::string();
  log().warning(where + "AnimController: " + verb + " \"" + std::string(name) + "\": " + reason);
}

float AnimController::get_float(std::string_view name) const {
  const AnimParameter* p = find_kind(name, AnimParameterKind::Float, "get_float");
  return p ? p->float_value : 0.0f;
}

void AnimController::set_float(std::string_view name, float value) {
  if (AnimParameter* p = find_kind(name, AnimParameterKind::Float, "set_float"))
    p->float_value = value;
}

int AnimController::get_integer(std::string_view name) const {
  const AnimParameter* p = find_kind(name, AnimParameterKind::Integer, "get_integer");
  return p ? p->int_value : 0;
}

void AnimController::set_integer(std::string_view name, int value) {
  if (AnimParameter* p = find_kind(name, AnimParameterKind::Integer, "set_integer"))
    p->int_value = value;
}

bool AnimController::get_bool(std::string_view name) const {
  const AnimParameter* p = find_kind(name, AnimParameterKind::Bool, "get_bool");
  return p ? p->bool_value : false;
}

void AnimController::set_bool(std::string_view name, bool value) {
  if (AnimParameter* p = find_kind(name, AnimParameterKind::Bool, "set_bool"))
    p->bool_value = value;
}

void AnimController::add_parameter(AnimParameter parameter) {
  // A replaced parameter keeps its index but may change its kind, so the version moves for it too:
  // an index from index_of was checked against one kind only.
  ++parameters_version_;
  int i = find(parameter.name);
  if (i >= 0)
    parameters_[static_cast<std::size_t>(i)] = std::move(parameter);
  else
    parameters_.push_back(std::move(parameter));
}

void AnimController::add_float(std::string name, float value) {
  AnimParameter p;
  p.name = std::move(name);
  p.kind = AnimParameterKind::Float;
  p.float_value = value;
  add_parameter(std::move(p));
}

void AnimController::add_integer(std::string name, int value) {
  AnimParameter p;
  p.name = std::move(name);
  p.kind = AnimParameterKind::Integer;
  p.int_value = value;
  add_parameter(std::move(p));
}

void AnimController::add_bool(std::string name, bool value) {
  AnimParameter p;
  p.name = std::move(name);
  p.kind = AnimParameterKind::Bool;
  p.bool_value = value;
  add_parameter(std::move(p));
}

// The kind shows only in the type of each value. The result is an object sorted by name, not the
// list that read_parameters takes.
json AnimController::parameters_json() const {
  json out = json::object();
  for (const auto& p : parameters_) {
    switch (p.kind) {
      case AnimParameterKind::Float:
        out[p.name] = write_float(p.float_value);
        break;
      case AnimParameterKind::Integer:
        out[p.name] = p.int_value;
        break;
      case AnimParameterKind::Bool:
        out[p.name] = p.bool_value;
        break;
    }
  }
  return out;
}

void AnimController::clear_parameters() {
  // States name parameters by index; they go with them.
  clear_states();
  parameters_.clear();
  ++parameters_version_;
}

// --- states -------------------------------------------------------------------------------------

void AnimController::add_state(AnimState state) {
  if (state.name.empty()) throw FieldError("a state needs a name");
  // The limit also bounds current_, which grows to the highest layer used plus one, and it keeps
  // negative layers away from the casts to size_t.
  if (state.layer < 0 || state.layer >= kMaxLayers)
    throw FieldError("state \"" + state.name + "\": layer " + std::to_string(state.layer) +
                     " is out of range (0 to " + std::to_string(kMaxLayers - 1) + ")");
  // A name may recur on another layer; play() with layer -1 then takes the state listed first.
  for (const auto& s : states_)
    if (s.name == state.name && s.layer == state.layer)
      throw FieldError("state \"" + state.name + "\" is given twice on layer " +
                       std::to_string(state.layer));
  AnimMotion& m = state.motion;
  // Gives the index of a parameter, or throws when the name is empty, unknown or of the wrong
  // kind. Every throw in add_state comes before the push_back, so a refused state leaves the
  // controller as it was.
  auto link = [&](const std::string& name, AnimParameterKind kind, const char* role) {
    if (name.empty())
      throw FieldError("state \"" + state.name + "\": " + motion_name(m.kind) + " needs \"" + role +
                       "\"");
    int i = find(name);
    if (i < 0)
      throw FieldError("state \"" + state.name + "\": \"" + role + "\": no parameter \"" + name +
                       "\"");
    if (parameters_[static_cast<std::size_t>(i)].kind != kind)
      throw FieldError("state \"" + state.name + "\": \"" + role + "\": \"" + name + "\" is " +
                       kind_name(parameters_[static_cast<std::size_t>(i)].kind) +
                       " parameter, not " + kind_name(kind));
    return i;
  };
  // Indices that came in with the state are dropped, and each kind then sets only its own.
  // step_travel reads -1 in position_index as "no position parameter", so an old value must not
  // survive.
  m.speed_index = m.position_index = m.rate_index = m.flag_index = -1;
  switch (m.kind) {
    case AnimMotionKind::Travel:
      m.speed_index = link(m.speed, AnimParameterKind::Float, "speed");
      if (!m.position.empty())
        m.position_index = link(m.position, AnimParameterKind::Integer, "position");
      break;
    case AnimMotionKind::Spin:
      m.rate_index = link(m.rate, AnimParameterKind::Float, "rate");
      break;
    case AnimMotionKind::Ease:
      m.flag_index = link(m.flag, AnimParameterKind::Bool, "bool");
      break;
    case AnimMotionKind::Pose:
    case AnimMotionKind::None:
      break;
  }
  // std::clamp lets NaN through, so it is replaced first. Infinity also becomes 0, not 1.
  if (!std::isfinite(state.start_time)) state.start_time = 0;
  state.start_time = std::clamp(state.start_time, 0.0f, 1.0f);
  state.time = state.start_time;
  // Makes the first step write the pose for start_time even if the phase does not move, as with a
  // travel whose speed is 0.
  state.needs_apply = true;
  state.capture_start = true;
  // The index and the layer are taken before the move, after which `state` should not be read.
  const int index = static_cast<int>(states_.size());
  const int layer = state.layer;
  states_.push_back(std::move(state));
  // Layers skipped on the way are marked -1. A first state on layer 2 leaves current_ as -1, -1,
  // 0.
  if (static_cast<int>(current_.size()) <= layer)
    current_.resize(static_cast<std::size_t>(layer) + 1, -1);
  // Only the first state of a layer becomes current by itself; later ones wait for play().
  if (current_[static_cast<std::size_t>(layer)] < 0)
    current_[static_cast<std::size_t>(layer)] = index;
}

void AnimController::clear_states() {
  states_.clear();
  // current_ holds indices into states_, so the two must be emptied together.
  current_.clear();
}

// Takes the first match in list order and restarts it even if it is already playing. The state it
// replaces is not touched, and its target stays where it was left.
void AnimController::play(std::string_view name, int layer, float normalized_time) {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    AnimState& s = states_[i];
    if (s.name != name || (layer >= 0 && s.layer != layer)) continue;
    if (!std::isfinite(normalized_time)) normalized_time = 0;
    s.time = std::clamp(normalized_time, 0.0f, 1.0f);
    // Another state may have moved the node since this one last played. Without the flag, a start
    // at an unchanged phase would not write the pose.
    s.needs_apply = true;
    s.capture_start = true;
    // The layer comes from the state, because the argument may be -1.
    current_[static_cast<std::size_t>(s.layer)] = static_cast<int>(i);
    return;
  }
  warn_once(name, "play", "there is no such state on that layer");
}

// The pointer leads into states_, so it holds only until a state is added or the states are
// cleared.
const AnimState* AnimController::current_state(int layer) const {
  if (layer < 0 || layer >= layer_count()) return nullptr;
  int i = current_[static_cast<std::size_t>(layer)];
  return i < 0 ? nullptr : &states_[static_cast<std::size_t>(i)];
}

// The view shares the lifetime of the state it names. It is empty for a layer without states.
std::string_view AnimController::current_state_name(int layer) const {
  const AnimState* s = current_state(layer);
  return s ? std::string_view(s->name) : std::string_view();
}

// --- the frame ----------------------------------------------------------------------------------

void AnimController::on_frame() {
  const float dt = engine().time().delta_time;
  // Layers step from 0 upwards, so if two write the same channel of one node in a frame, the
  // higher layer wins.
  for (int i : current_)
    if (i >= 0) step(states_[static_cast<std::size_t>(i)], dt);
}

void AnimController::step(AnimState& state, float dt) {
  switch (state.motion.kind) {
    case AnimMotionKind::Travel:
      step_travel(state, dt);
      break;
    case AnimMotionKind::Spin:
      step_spin(state, dt);
      break;
    case AnimMotionKind::Ease:
      step_ease(state, dt);
      break;
    case AnimMotionKind::Pose:
      step_pose(state, dt);
      break;
    // A state without a motion occupies its layer and moves nothing, which makes it usable as an
    // idle state.
    case AnimMotionKind::None:
      break;
  }
}

// speed_index needs no check, since add_state refuses a travel without a float speed parameter.
void AnimController::step_travel(AnimState& state, float dt) {
  const AnimMotion& m = state.motion;
  const float speed =
      finite_or_zero(parameters_[static_cast<std::size_t>(m.speed_index)].float_value);
  const float before = state.time;
  float after = before;
  if (speed != 0) {
    // At speed 1, 5 seconds and a dt of 0.1, the phase moves by 0.02. With no duration to divide
    // by, it jumps to the end that the sign of the speed points at.
    after = m.seconds > 0 ? before + speed * dt / m.seconds : (speed > 0 ? 1.0f : 0.0f);
    // The clamp lands exactly on 0 or 1. The end tests below rely on that, and so does `after !=
    // before`, which stays false while the part is pushed against an end.
    after = std::clamp(after, 0.0f, 1.0f);
  }
  state.time = after;
  // A resting phase writes no pose, so other code can move the node meanwhile. If the target is
  // gone, the phase and the position parameter still advance.
  if (after != before || state.needs_apply) {
    if (Node* n = m.target.get()) apply_pose(*n, m.from, m.to, after);
    state.needs_apply = false;
  }
  // The arrival cases come before the leaving case, so a step that jumps from 0 to 1 writes 2, not
  // 1. In a slower travel, 0 to 0.02 writes 1, the steps between write nothing, and reaching 1
  // writes 2.
  if (m.position_index >= 0) {
    int& position = parameters_[static_cast<std::size_t>(m.position_index)].int_value;
    if (speed > 0 && after >= 1)
      position = 2;
    else if (speed < 0 && after <= 0)
      position = 0;
    else if (after != before && (before <= 0 || before >= 1))
      position = 1;  // left an end
  }
}

void AnimController::step_ease(AnimState& state, float dt) {
  const AnimMotion& m = state.motion;
  const bool on = parameters_[static_cast<std::size_t>(m.flag_index)].bool_value;
  const float goal = on ? 1.0f : 0.0f;
  const float before = state.time;
  // The phase itself is linear: over 0.8 seconds, a dt of 0.1 moves it by 0.125. If the flag flips
  // midway, it turns back from where it is, without a jump.
  const float after = m.seconds > 0 ? move_towards(before, goal, dt / m.seconds) : goal;
  state.time = after;
  if (after != before || state.needs_apply) {
    // Smoothing shapes the pose only and is not stored in state.time; otherwise the next step
    // would smooth a value already smoothed.
    if (Node* n = m.target.get()) apply_pose(*n, m.from, m.to, smooth(after));
    state.needs_apply = false;
  }
}

void AnimController::step_pose(AnimState& state, float dt) {
  const AnimMotion& m = state.motion;
  Node* n = m.target.get();
  // The start pose is taken at the first step after play(), not inside it, so moves made in
  // between count. It must come before any pose is applied, or the way would start from a pose
  // already shifted.
  if (state.capture_start) {
    if (n) state.start = pose_of(*n, m.to);
    state.capture_start = false;
    state.needs_apply = true;
  }
  const float before = state.time;
  // The phase only grows, and once it rests at 1 no further pose is written. A state played from
  // 0.5 begins about halfway between the captured pose and `to`, not at the captured pose.
  const float after = m.seconds > 0 ? std::min(1.0f, before + dt / m.seconds) : 1.0f;
  state.time = after;
  if (after != before || state.needs_apply) {
    if (n) apply_pose(*n, state.start, m.to, smooth(after));
    state.needs_apply = false;
  }
}

void AnimController::step_spin(AnimState& state, float dt) {
  const AnimMotion& m = state.motion;
  const float rate =
      finite_or_zero(parameters_[static_cast<std::size_t>(m.rate_index)].float_value);
  // Rate 0.5 at 60 degrees per second over 1/60 second turns the node by 0.5 degrees. The turn
  // adds to the present rotation, so state.time plays no part and stays as it was.
  const float degrees = rate * m.degrees_per_second * dt;
  // At rate 0 the rotation is left unwritten.
  if (degrees == 0) return;
  if (Node* n = m.target.get()) n->rotate(m.axis, degrees, Space::Self);
}

// --- scene file ---------------------------------------------------------------------------------

namespace {

void read_pose(const json& j, AnimPose& pose, const LoadContext& ctx) {
  if (!j.is_object())
    throw FieldError("a pose is {\"position\": [x, y, z], \"euler\": [x, y, z]}, got " +
                     json_kind(j));
  // Starts from a blank pose so that no channel flag set earlier remains.
  pose = AnimPose{};
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "position") {
      Codec<Vec3>::read(*it, pose.position, ctx);
      pose.has_position = true;
    } else if (it.key() == "euler") {
      Codec<Vec3>::read(*it, pose.euler, ctx);
      pose.has_euler = true;
    } else {
      throw FieldError("unknown pose setting \"" + it.key() + "\" (position, euler)");
    }
  }
  // A pose without channels would make a motion that moves nothing, so it is refused at load.
  if (!pose.has_position && !pose.has_euler)
    throw FieldError("a pose needs \"position\", \"euler\" or both");
}

void read_motion(const json& j, AnimMotionKind kind, AnimMotion& m, const LoadContext& ctx) {
  const char* name = motion_name(kind);
  if (!j.is_object())
    throw FieldError(std::string(name) + ": expected an object, got " + json_kind(j));
  // Settings missing from the file keep the defaults of AnimMotion, such as 1 second, or 90
  // degrees per second about the y axis.
  m = AnimMotion{};
  m.kind = kind;
  bool has_target = false, has_from = false, has_to = false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    // Some keys serve several kinds. One that does not fit this kind, such as "from" in a pose,
    // falls through to the "unknown setting" error.
    auto allowed = [&](std::initializer_list<AnimMotionKind> kinds) {
      for (auto x : kinds)
        if (x == kind) return true;
      return false;
    };
    try {
      if (k == "target") {
        Codec<Ref<Node>>::read(*it, m.target, ctx);
        // A reference that came out empty counts as not given, so the check after the loop reports
        // it.
        has_target = static_cast<bool>(m.target);
      } else if (k == "seconds" &&
                 allowed({AnimMotionKind::Travel, AnimMotionKind::Ease, AnimMotionKind::Pose})) {
        Codec<float>::read(*it, m.seconds, ctx);
      } else if (k == "from" && allowed({AnimMotionKind::Travel, AnimMotionKind::Ease})) {
        read_pose(*it, m.from, ctx);
        has_from = true;
      } else if (k == "to" &&
                 allowed({AnimMotionKind::Travel, AnimMotionKind::Ease, AnimMotionKind::Pose})) {
        read_pose(*it, m.to, ctx);
        has_to = true;
      } else if (k == "speed" && kind == AnimMotionKind::Travel) {
        Codec<std::string>::read(*it, m.speed, ctx);
      } else if (k == "position" && kind == AnimMotionKind::Travel) {
        Codec<std::string>::read(*it, m.position, ctx);
      } else if (k == "rate" && kind == AnimMotionKind::Spin) {
        Codec<std::string>::read(*it, m.rate, ctx);
      } else if (k == "axis" && kind == AnimMotionKind::Spin) {
        Codec<Vec3>::read(*it, m.axis, ctx);
        // A vector this short gives no usable direction to turn about.
        if (glm::length(m.axis) < 1e-6f) throw FieldError("the axis must not be zero");
      } else if (k == "degrees_per_second" && kind == AnimMotionKind::Spin) {
        Codec<float>::read(*it, m.degrees_per_second, ctx);
      } else if (k == "bool" && kind == AnimMotionKind::Ease) {
        Codec<std::string>::read(*it, m.flag, ctx);
      } else {
        // Indexed by the value of AnimMotionKind, hence the empty first entry for None. A new kind
        // needs its text at the same place.
        static const char* settings[] = {"", "target, speed, position, seconds, from, to",
                                         "target, rate, axis, degrees_per_second",
                                         "target, bool, seconds, from, to", "target, seconds, to"};
        throw FieldError("unknown setting (" + std::string(settings[static_cast<int>(kind)]) + ")");
      }
    } catch (const FieldError& e) {
      // Adds the motion and the key on the way out, giving for instance: travel: "from": a pose
      // needs "position", "euler" or both.
      throw FieldError(std::string(name) + ": \"" + k + "\": " + e.what());
    }
  }
  if (!has_target) throw FieldError(std::string(name) + " needs a \"target\" node");
  // A spin has no poses to check. A missing "rate", "speed" or "bool" is not noticed here;
  // add_state refuses it.
  if (kind == AnimMotionKind::Spin) return;
  const bool two_poses = kind == AnimMotionKind::Travel || kind == AnimMotionKind::Ease;
  if (!has_to || (two_poses && !has_from))
    throw FieldError(std::string(name) +
                     (two_poses ? " needs \"from\" and \"to\" poses" : " needs a \"to\" pose"));
  // apply_pose goes by the flags of `to` alone, so a channel missing from "from" would be blended
  // from zeros.
  if (two_poses && (m.from.has_position != m.to.has_position || m.from.has_euler != m.to.has_euler))
    throw FieldError(std::string(name) + ": \"from\" and \"to\" must key the same channels");
}

void read_parameters(AnimController& c, const json& j, const LoadContext& ctx) {
  if (!j.is_array())
    throw FieldError("expected a list of parameters [{\"name\": ..., \"float\": 0}], got " +
                     json_kind(j));
  // Old parameters and states go before the first item is read, so an error midway leaves just the
  // items read up to then.
  c.clear_parameters();
  for (std::size_t i = 0; i < j.size(); ++i) {
    const json& p = j[i];
    std::string at = "item " + std::to_string(i);
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
        p["name"].get<std::string>().empty())
      throw FieldError(at + ": a parameter needs a \"name\" string");
    AnimParameter out;
    out.name = p["name"].get<std::string>();
    at += " (\"" + out.name + "\")";
    // add_parameter would quietly replace the first one, so the repeat has to be caught before it.
    if (c.has_parameter(out.name)) throw FieldError(at + ": the name is given twice");
    // Counts the value keys: "name" skips the increment through `continue`. An item with both
    // "float" and "int" reaches 2 and one with only a name stays at 0; both are refused.
    int kinds = 0;
    for (auto it = p.begin(); it != p.end(); ++it) {
      const std::string& k = it.key();
      try {
        if (k == "name") {
          continue;
        } else if (k == "float") {
          out.kind = AnimParameterKind::Float;
          Codec<float>::read(*it, out.float_value, ctx);
        } else if (k == "int") {
          out.kind = AnimParameterKind::Integer;
          Codec<int>::read(*it, out.int_value, ctx);
        } else if (k == "bool") {
          out.kind = AnimParameterKind::Bool;
          Codec<bool>::read(*it, out.bool_value, ctx);
        } else {
          throw FieldError("unknown setting (name, and one of float, int, bool)");
        }
      } catch (const FieldError& e) {
        throw FieldError(at + ": \"" + k + "\": " + e.what());
      }
      ++kinds;
    }
    if (kinds != 1)
      throw FieldError(at + ": give exactly one of \"float\", \"int\", \"bool\" with its value");
    c.add_parameter(std::move(out));
  }
}

json write_parameters(const AnimController& c) {
  return c.parameters_json();
}

void read_states(AnimController& c, const json& j, const LoadContext& ctx) {
  if (!j.is_array()) throw FieldError("expected a list of states, got " + json_kind(j));
  c.clear_states();
  // None has no word here: a state gets it by naming no motion.
  static const std::pair<const char*, AnimMotionKind> motions[] = {
      {"travel", AnimMotionKind::Travel},
      {"spin", AnimMotionKind::Spin},
      {"ease", AnimMotionKind::Ease},
      {"pose", AnimMotionKind::Pose}};
  for (std::size_t i = 0; i < j.size(); ++i) {
    const json& s = j[i];
    std::string at = "item " + std::to_string(i);
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
      throw FieldError(at + ": a state needs a \"name\" string");
    AnimState state;
    state.name = s["name"].get<std::string>();
    at += " (\"" + state.name + "\")";
    bool has_motion = false;
    // The try also covers add_state, so a missing parameter or a repeated state is reported with
    // its item number and name too.
    try {
      for (auto it = s.begin(); it != s.end(); ++it) {
        const std::string& k = it.key();
        if (k == "name") continue;
        if (k == "layer") {
          try {
            Codec<int>::read(*it, state.layer, ctx);
          } catch (const FieldError& e) {
            throw FieldError("\"layer\": " + std::string(e.what()));
          }
          continue;
        }
        if (k == "time") {
          try {
            Codec<float>::read(*it, state.start_time, ctx);
          } catch (const FieldError& e) {
            throw FieldError("\"time\": " + std::string(e.what()));
          }
          // A time out of range is an error in a file, whereas add_state clamps one given by code.
          if (state.start_time < 0 || state.start_time > 1)
            throw FieldError("\"time\": a normalised time is 0 to 1");
          continue;
        }
        bool found = false;
        for (const auto& [word, kind] : motions) {
          if (k != word) continue;
          if (has_motion) throw FieldError("a state has at most one motion");
          read_motion(*it, kind, state.motion, ctx);
          has_motion = found = true;
        }
        if (!found)
          throw FieldError("unknown state setting \"" + k +
                           "\" (name, layer, time, and one of travel, spin, ease, pose)");
      }
      // Added only after every key is read, since "layer" and "time" may follow the motion.
      c.add_state(std::move(state));
    } catch (const FieldError& e) {
      throw FieldError(at + ": " + e.what());
    }
  }
}

// Shows the states as they run: "time" is the present phase, not the starting one, and the motion
// is given by its word alone. read_states would not accept this form.
json write_states(const AnimController& c) {
  json out = json::array();
  for (const auto& s : c.states()) {
    json j;
    j["name"] = s.name;
    j["layer"] = s.layer;
    j["motion"] = motion_name(s.motion.kind);
    if (s.motion.kind != AnimMotionKind::None)
      j["target"] = Codec<Ref<Node>>::write(s.motion.target);
    j["time"] = write_float(s.time);
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace

void AnimController::describe(TypeBuilder<AnimController>& t) {
  // "parameters" stands ahead of "states" because read_states can link only to parameters already
  // present. play_named is registered since a pointer to play would not carry its default
  // arguments.
  t.custom("parameters", read_parameters, write_parameters)
      .custom("states", read_states, write_states)
      .op("play", &AnimController::play_named)
      .dump([](const AnimController& a, json& j) {
        // The state each layer plays, by layer.
        json playing = json::array();
        for (int layer = 0; layer < a.layer_count(); ++layer) {
          std::string_view name = a.current_state_name(layer);
          // A layer without a state gives null and is not skipped, so the place in the list
          // remains the layer number.
          playing.push_back(name.empty() ? json(nullptr) : json(std::string(name)));
        }
        j["playing"] = std::move(playing);
      });
}

void register_anim_types(Registry& r) {
  r.add<AnimController>("AnimController");
}

}  // namespace gw
