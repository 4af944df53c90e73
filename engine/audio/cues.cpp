#include "engine/audio/cues.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/scene/engine.h"
#include "engine/ui/ui.h"

namespace gw {

namespace {

bool same_pose(Vec3 a, Quat qa, Vec3 b, Quat qb) {
  constexpr float kStill = 1e-6f;  // metres, and quaternion components: below this it rests
  const Vec3 d = a - b;
  return std::abs(d.x) <= kStill && std::abs(d.y) <= kStill && std::abs(d.z) <= kStill &&
         std::abs(qa.x - qb.x) <= kStill && std::abs(qa.y - qb.y) <= kStill &&
         std::abs(qa.z - qb.z) <= kStill && std::abs(qa.w - qb.w) <= kStill;
}

void collect_buttons(const Node& node, std::vector<Ref<UiButton>>& out) {
  if (UiButton* b = node.get<UiButton>()) out.emplace_back(b);
  for (const Node* child : node.children()) collect_buttons(*child, out);
}

}  // namespace

void MotionSound::on_start() {
  source_ = node().get<SoundSource>();
  last_.resize(watch.size());
  for (std::size_t i = 0; i < watch.size(); ++i)
    if (const Node* n = watch[i].get())
      last_[i] = {n->local_position(), n->local_rotation(), false};
  if (source_) source_->volume = 0;
}

void MotionSound::on_after_frame() {
  moving_ = false;
  for (std::size_t i = 0; i < watch.size(); ++i) {
    const Node* n = watch[i].get();
    if (!n) continue;
    const Vec3 p = n->local_position();
    const Quat q = n->local_rotation();
    Pose& last = last_[i];
    if (std::memcmp(&p, &last.position, sizeof(Vec3)) == 0 &&
        std::memcmp(&q, &last.rotation, sizeof(Quat)) == 0) {
      // Untouched: still, unless it holds a NaN, which never compares as still. Whether it
      // does is seen once; nothing needs keeping.
      if (!last.numbers) last.numbers = p == p && q == q;
      if (!last.numbers) moving_ = true;
      continue;
    }
    // Once one part moved the rest need no test, only their poses kept.
    if (!moving_ && !same_pose(p, q, last.position, last.rotation)) moving_ = true;
    last = {p, q, false};
  }
  SoundSource* s = source_.get();
  if (!s) return;
  const float dt = engine().time().delta_time;
  const float step = fade > 0 ? dt / fade : 1.0f;
  envelope_ = std::clamp(envelope_ + (moving_ ? step : -step), 0.0f, 1.0f);
  s->volume = std::clamp(level, 0.0f, 1.0f) * envelope_;
  if (const SoundSource* p = pump.get()) s->pitch = p->pitch;
}

void SoundCue::on_start() {
  source_ = node().get<SoundSource>();
  last_text_.reserve(256);
  if (const UiText* t = text.get()) last_text_.assign(t->text, 0, 255);
  if (const Node* n = shown.get()) was_shown_ = n->active_in_hierarchy();
  if (const Node* root = buttons.get()) collect_buttons(*root, button_list_);
  held_.assign(button_list_.size(), 0);
  button_changes_ = UiButton::changes() - 1;  // the first frame looks
}

void SoundCue::on_frame() {
  if (const UiText* t = text.get()) {
    const std::string_view now = std::string_view(t->text).substr(0, 255);
    if (now != last_text_) {
      if (!now.empty()) cue();
      last_text_.assign(now);
    }
  }
  if (const Node* n = shown.get()) {
    const bool visible = n->active_in_hierarchy();
    if (visible && !was_shown_) cue();
    was_shown_ = visible;
  }
  // While no button anywhere was pressed or let go, each still has the state last seen (a
  // destroyed one stays gone), so the buttons need not be looked at.
  if (UiButton::changes() == button_changes_) return;
  button_changes_ = UiButton::changes();
  for (std::size_t i = 0; i < button_list_.size(); ++i) {
    const UiButton* b = button_list_[i].get();
    const bool held = b && b->held();
    if (held && !held_[i]) cue();
    held_[i] = held;
  }
}

void SoundCue::cue() {
  ++cues_;
  if (SoundSource* s = source_.get()) s->play_one_shot(clip, volume);
}

}  // namespace gw
