/*
 * Teaches the lift by observing it: at start it collects the loads and the target zone below the
 * level node, then each frame derives the current step from the state of crane, hook and loads.
 * The result selects the line of text and the control to frame. Most of the step is recomputed
 * from scratch, but a few flags remember finished skills and a load let go over the zone. A
 * completed goal is written to the store and ends the guide's work.
 */
#include "game/crane_site/site_guide.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"
#include "game/crane_site/cargo.h"
#include "game/crane_site/orv_compact_crane.h"
#include "game/crane_site/orv_compact_hook.h"
#include "game/missions/kargosistem1.h"
#include "game/shell/controls_legend.h"

namespace gw {

namespace {

constexpr float kSlewCabinAngle = 9.35f;  // the crane's own bound for slewing by key
constexpr float kRadToDeg = 57.2957795f;
// Indexed by Step, so the order must follow the enum. A step added without a line would leave a
// null pointer here, which on_frame would assign to the text.
constexpr const char* kLines[SiteGuide::kStepCount] = {
    "Tap Crane (top left) to take the crane",
    "Tap Power to switch the crane on",
    "Tap Hook to release the hook",
    "Hold Boom Up to raise the boom a little",
    "Hold Cabin Up to raise the cabin arm",
    "Slew over a crate, then Hook Down until LOAD IN REACH",
    "Tap Connect to hang the crate on the hook",
    "Hook Up a little, then slew the crate over the blue zone",
    "Hold Hook Down to set the crate down in the zone",
    "Tap Release to let the crate go",
    "Well done! The crate settles in the zone",
};

// The cabin arm's angle from its pivot, which the crane turns about its local -x.
float cabin_angle(const OrvCompactCrane& crane) {
  if (!crane.arrowCabin) return 0;
  const Quat q = crane.arrowCabin->local_rotation();
  // A turn by angle a about -x has q.x = -sin(a/2) and q.w = cos(a/2), so atan2 yields a/2. For 10
  // degrees, q.x is about -0.087 and q.w about 0.996, giving 10 back. This holds while the arm
  // turns about x alone.
  return 2 * std::atan2(-q.x, q.w) * kRadToDeg;
}

void collect_loads(Node& n, std::vector<Ref<Cargo>>& out) {
  if (Cargo* c = n.get<Cargo>()) out.emplace_back(c);
  for (Node* child : n.children()) collect_loads(*child, out);
}

// Searches depth first, a node before its children, so with several zones the first one met
// becomes the goal.
kargosistem1* find_goal(Node& n) {
  if (auto* g = n.get<kargosistem1>()) return g;
  for (Node* child : n.children())
    if (kargosistem1* g = find_goal(*child)) return g;
  return nullptr;
}

}  // namespace

const char* SiteGuide::text_of(Step s) {
  return kLines[s];
}

void SiteGuide::on_start() {
  finished_ = engine().store().get(doneKey) == 3;
  if (Node* l = level.get()) {
    loads_.reserve(8);
    collect_loads(*l, loads_);
    goal_ = find_goal(*l);
  }
  // The longest line is under 64 characters, so changing steps needs no new allocation.
  if (line) line->text.reserve(64);
  if (controls.size() > static_cast<std::size_t>(kStepCount))
    log().warning("SiteGuide: " + std::to_string(controls.size()) + " controls for " +
                  std::to_string(static_cast<int>(kStepCount)) + " steps; the rest are unused");
  show(false);
}

// Call this once per frame: besides answering, it advances the flags that compare this frame's
// load with the last one's.
SiteGuide::Step SiteGuide::current() {
  const OrvCompactCrane* c = crane.get();
  const OrvCompactHook* h = hook.get();
  if (!c || !h) return kCrane;
  // The hanging load, if any, and whether it is over the zone.
  const Node* hanging = nullptr;
  for (const Ref<Cargo>& load : loads_)
    if (load && !load->connectedS_Bool) hanging = &load->node();
  bool over = false, low = false;
  if (hanging && goal_) {
    const Vec3 at = hanging->position(), zone = goal_->node().position();
    // The zone is a square on x and z: with a half size of 1.5, offsets of 1.2 and 1.4 are inside,
    // 1.2 and 1.6 outside.
    over = std::abs(at.x - zone.x) <= zoneHalfSize && std::abs(at.z - zone.z) <= zoneHalfSize;
    low = at.y - zone.y < setDownHeight;
  }
  // A load let go over the zone finishes the lesson until one is hung again.
  if (hanging) {
    released_over_zone_ = false;
  } else if (over_zone_) {
    // The load hung over the zone in the last frame and hangs no more, so it was let go there. The
    // flag then holds until a load hangs again.
    released_over_zone_ = true;
  }
  over_zone_ = over;

  // Tested after the release flags are updated, so a load let go in the same frame as the crane is
  // left or switched off is still noticed.
  if (!h->blockRay_Bool) return kCrane;
  if (!c->onCraneCom_Bool) return kPower;
  if (!h->released()) return kHook;
  // Must precede the reach test: the crate just set down can still be within reach and would bring
  // back the connect step.
  if (released_over_zone_) return kDone;
  const bool in_reach = h->butonbahla && h->butonbahla->active_in_hierarchy();
  // Boom and cabin are skills: once done (or passed by a later step) they stay done.
  if (hanging || in_reach) boom_done_ = cabin_done_ = true;
  if (c->arrowUp_Float >= boomAngle) boom_done_ = true;
  if (!boom_done_) return kBoom;
  if (cabin_angle(*c) > kSlewCabinAngle) cabin_done_ = true;
  if (!cabin_done_) return kCabin;
  // With setDownHeight 2, a load over the zone gives kSetDown at 3 above it and kRelease at 1.5;
  // away from the zone the height does not matter.
  if (hanging) return !over ? kCarry : low ? kRelease : kSetDown;
  return in_reach ? kConnect : kSlew;
}

void SiteGuide::on_frame() {
  if (finished_) return;
  const bool here = level && level->active_in_hierarchy();
  // Checked before visibility, so a win is stored even if the level object is inactive by then.
  if (goal_ && goal_->completed()) {
    // Won: the lesson is over for good.
    engine().store().set(doneKey, 3);
    finished_ = true;
    show(false);
    return;
  }
  show(here);
  if (!here) return;
  if (!legend_folded_) {
    legend_folded_ = true;
    // Toggle would open a folded legend, hence the test. The flag is set first, so a legend the
    // player reopens is left open.
    if (legend && legend->shown()) legend->Toggle();
  }
  const Step s = current();
  // The guide starts with step_ at kCrane, so a first result of kCrane is no change; the empty
  // text is what gets the first line written.
  if (s != step_ || (line && line->text.empty())) {
    step_ = s;
    if (line) line->text.assign(kLines[s]);
  }
  place_mark();
}

void SiteGuide::place_mark() {
  UiImage* m = mark.get();
  if (!m) return;
  const std::size_t i = static_cast<std::size_t>(step_);
  Node* target = i < controls.size() ? controls[i].get() : nullptr;
  // A step without an entry, an inactive control or a node without a widget all end with no
  // widget, and the frame is hidden.
  const UiWidget* w = target && target->active_in_hierarchy() ? marked_.of(*target) : nullptr;
  if (!w || !w->visible()) {
    m->set_enabled(false);
    return;
  }
  m->anchor = w->anchor;
  m->position = w->position;
  // The margin counts on both sides: with 8, a control of 100 by 40 gets a frame of 116 by 56.
  m->size = w->size + Vec2(2 * markMargin);
  // A slow pulse, so that the eye finds it.
  const float t = static_cast<float>(engine().time().time);
  // The alpha swings between 0.30 and 1.0, about once a second, so the frame never vanishes
  // entirely.
  m->color.a = 0.65f + 0.35f * std::sin(t * 6.0f);
  m->set_enabled(true);
}

void SiteGuide::show(bool on) {
  // Called every frame, so it acts on changes alone. Hiding also disables the mark, while showing
  // leaves that to place_mark.
  if (on == shown_) return;
  shown_ = on;
  if (Node* p = panel.get()) p->set_active(on);
  if (!on && mark) mark->set_enabled(false);
}

void SiteGuide::describe(TypeBuilder<SiteGuide>& t) {
  t.field("level", &SiteGuide::level)
      .field("doneKey", &SiteGuide::doneKey)
      .field("crane", &SiteGuide::crane)
      .field("hook", &SiteGuide::hook)
      .field("legend", &SiteGuide::legend)
      .field("panel", &SiteGuide::panel)
      .field("line", &SiteGuide::line)
      .field("mark", &SiteGuide::mark)
      .field("controls", &SiteGuide::controls)
      .field("boomAngle", &SiteGuide::boomAngle)
      .field("zoneHalfSize", &SiteGuide::zoneHalfSize)
      .field("setDownHeight", &SiteGuide::setDownHeight)
      .field("markMargin", &SiteGuide::markMargin)
      .state("step", [](const SiteGuide& g) { return static_cast<int>(g.step_); })
      .state("shown", [](const SiteGuide& g) { return g.shown_; });
}

}  // namespace gw
