/*
 * Turns the mouse and touches into presses, drags and releases on the on-screen widgets. Each
 * frame the router gathers the visible widgets in drawing order, then passes each pointer through
 * down, moved and up, with a capture in captures_ tying the pointer to the widget it took. The
 * capture outlives the frame, so a drag goes on after the pointer leaves the widget's rectangle.
 * An open dropdown list is shared state that takes the next press before any widget is tested. The
 * component lays out the canvases before it runs the router, because hit tests depend on the
 * canvas scale.
 */
#include "engine/ui/pointer.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/ui.h"

namespace gw {

namespace {

// The rectangle is (left, bottom, width, height) and all four edges count as inside. Where two
// rectangles share an edge, a point on it is in both, and the caller's search order decides.
bool inside(Vec4 rect, Vec2 p) {
  return p.x >= rect.x && p.x <= rect.x + rect.z && p.y >= rect.y && p.y <= rect.y + rect.w;
}

// Images and texts are not in this list, so a label drawn over a button does not block it.
bool takes_pointer(const UiWidget& w) {
  return dynamic_cast<const UiButton*>(&w) || dynamic_cast<const OnScreenJoystick*>(&w) ||
         dynamic_cast<const UiSlider*>(&w) || dynamic_cast<const UiToggle*>(&w) ||
         dynamic_cast<const UiDropdown*>(&w) || dynamic_cast<const UiSteeringWheel*>(&w);
}

Vec2 from_centre(const UiWidget& w, Vec2 at, Vec2 screen) {
  Vec4 r = w.screen_rect(screen);
  return at - Vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
}

// Travel is the radius in screen pixels. With radius 100 and scale 0.5 it is 50, so a pointer 25
// pixels right of the centre gives (0.5, 0). A travel of zero rests the stick instead of dividing
// by it.
void drag_joystick(OnScreenJoystick& j, Vec2 at, Vec2 screen) {
  Vec4 r = j.screen_rect(screen);
  Vec2 centre(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
  float travel = j.radius * j.ui_scale(screen);
  j.set_axes(travel > 0 ? (at - centre) / travel : Vec2(0, 0));
}

// Interpolates from min_value at the left edge to max_value at the right. With x 100, width 200
// and a range of 0 to 10, a pointer at 150 gives t = 0.25 and the value 2.5. Past either edge t
// stays at 0 or 1.
void drag_slider(UiSlider& s, Vec2 at, Vec2 screen) {
  Vec4 r = s.screen_rect(screen);
  float t = r.z > 0 ? std::clamp((at.x - r.x) / r.z, 0.0f, 1.0f) : 0.0f;
  s.set_value(s.min_value + (s.max_value - s.min_value) * t);
}

}  // namespace

// --- widget list --------------------------------------------------------------------------------

UiWidgetList::UiWidgetList() {
  widgets_.reserve(128);
  keys_.reserve(128);
}

void UiWidgetList::collect(Engine& engine) {
  widgets_.clear();
  keys_.clear();
  engine.find_components<UiWidget>(widgets_);
  std::size_t n = 0;
  // Compacts in place: n never passes the entry being read, so no unread widget is overwritten.
  // keys_ grows in step, which keeps both lists parallel for the sort.
  for (UiWidget* w : widgets_) {
    if (!w->visible()) continue;
    const UiCanvas* c = w->canvas();
    widgets_[n++] = w;
    keys_.push_back(c ? c->sort_order : 0);
  }
  widgets_.resize(n);
  // Insertion sort: stable, and it needs no buffer.
  for (std::size_t i = 1; i < n; ++i) {
    UiWidget* w = widgets_[i];
    int k = keys_[i];
    std::size_t j = i;
    // Only strictly greater keys move up, so equal ones keep scene order. Keys 0, 2, 1 become 0,
    // 1, 2 with one shift. Both arrays must shift together.
    for (; j > 0 && keys_[j - 1] > k; --j) {
      widgets_[j] = widgets_[j - 1];
      keys_[j] = keys_[j - 1];
    }
    widgets_[j] = w;
    keys_[j] = k;
  }
}

// --- router -------------------------------------------------------------------------------------

PointerRouter::PointerRouter() {
  captures_.reserve(16);
}

UiDropdown* PointerRouter::open_dropdown() const {
  return open_.get();
}

bool PointerRouter::held(const UiWidget& widget) const {
  for (const Capture& c : captures_)
    if (c.widget.get() == &widget) return true;
  return false;
}

std::size_t PointerRouter::free_pointers(std::span<FreePointer> out) const {
  std::size_t n = 0;
  for (const Capture& c : captures_) {
    if (n == out.size()) break;
    if (c.free) out[n++] = FreePointer{c.pointer, c.position, c.delta};
  }
  return n;
}

// The result points into captures_, so adding or removing a capture can invalidate it.
PointerRouter::Capture* PointerRouter::find(int pointer) {
  for (Capture& c : captures_)
    if (c.pointer == pointer) return &c;
  return nullptr;
}

Vec4 PointerRouter::option_rect(const UiDropdown& d, Vec2 screen, int index) {
  Vec4 r = d.screen_rect(screen);
  const float h = r.w;
  const float count = static_cast<float>(d.options.size());
  const float i = static_cast<float>(index);
  // With a height of 40 and 3 options, a dropdown at y 200 has room for 120 pixels below, and its
  // rows start at 160, 120 and 80. At y 100 it has not, so they start at 140, 180 and 220.
  if (r.y - count * h >= 0) return Vec4(r.x, r.y - (i + 1) * h, r.z, h);
  return Vec4(r.x, r.y + (i + 1) * h, r.z, h);
}

UiWidget* PointerRouter::hit(Vec2 at, Vec2 screen) const {
  const auto& w = list_.widgets();
  // Walks backwards because the last widget drawn is on top. One that is not interactable is
  // passed over, and the press can reach what lies beneath it.
  for (std::size_t i = w.size(); i-- > 0;)
    if (w[i]->interactable && takes_pointer(*w[i]) && inside(w[i]->screen_rect(screen), at))
      return w[i];
  return nullptr;
}

int PointerRouter::hit_option(Vec2 at, Vec2 screen) const {
  const UiDropdown* d = open_.get();
  if (!d) return -1;
  for (std::size_t i = 0; i < d->options.size(); ++i)
    if (inside(option_rect(*d, screen, static_cast<int>(i)), at)) return static_cast<int>(i);
  return -1;
}

void PointerRouter::pointer_down(int pointer, Vec2 at, Vec2 screen) {
  Capture c;
  c.pointer = pointer;
  c.position = at;
  if (UiDropdown* open = open_.get()) {
    // An open list takes the next press: on an option it chooses (when released there), anywhere
    // else it only closes the list.
    c.option = hit_option(at, screen);
    if (c.option >= 0)
      c.widget = open;
    else
      open_.reset();
    // Stored even when the press only closed the list. With no widget in the capture, its release
    // does nothing to whatever lies under the pointer.
    captures_.push_back(std::move(c));
    return;
  }
  UiWidget* w = hit(at, screen);
  if (!w || held(*w)) {  // the pointer still takes part: it ends as it began, on nothing
    // Only a press on nothing is free. A second finger on a joystick that is already held gets no
    // widget, but it must not orbit the camera either.
    c.free = !w;
    captures_.push_back(std::move(c));
    return;
  }
  c.widget = w;
  // Stored before the widget reacts, so held() is already true for bindings that press() invokes.
  // Toggles and dropdowns have no step here; they act in pointer_up.
  captures_.push_back(std::move(c));
  if (auto* b = dynamic_cast<UiButton*>(w)) {
    b->press();
  } else if (auto* j = dynamic_cast<OnScreenJoystick*>(w)) {
    j->set_held(true);
    drag_joystick(*j, at, screen);
  } else if (auto* s = dynamic_cast<UiSlider*>(w)) {
    drag_slider(*s, at, screen);
  } else if (auto* wheel = dynamic_cast<UiSteeringWheel*>(w)) {
    wheel->begin_drag(from_centre(*wheel, at, screen));
  }
}

void PointerRouter::pointer_moved(Capture& c, Vec2 at, Vec2 screen) {
  c.delta = at - c.position;
  c.position = at;
  UiWidget* w = c.widget.get();
  // A press on an option drives nothing while it moves; only the place of release matters.
  if (!w || c.option >= 0) return;
  if (auto* j = dynamic_cast<OnScreenJoystick*>(w)) {
    drag_joystick(*j, at, screen);
  } else if (auto* s = dynamic_cast<UiSlider*>(w)) {
    if (s->active_and_enabled()) drag_slider(*s, at, screen);
  } else if (auto* wheel = dynamic_cast<UiSteeringWheel*>(w)) {
    wheel->drag_to(from_centre(*wheel, at, screen));
  }
}

void PointerRouter::pointer_up(Capture& c, Vec2 at, Vec2 screen, bool canceled) {
  UiWidget* w = c.widget.get();
  if (!w) return;
  // A widget that went away while held still hears its release, but not a click.
  const bool over = !canceled && w->visible() && inside(w->screen_rect(screen), at);
  if (c.option >= 0) {
    auto* d = static_cast<UiDropdown*>(w);
    // The release must be on the option that was pressed. Sliding from option 1 to option 2
    // chooses neither and leaves the list open.
    if (!canceled && open_.get() == d && hit_option(at, screen) == c.option) {
      // Closed before the value is set, so bindings on the change see no open list.
      open_.reset();
      d->set_value(c.option);
    }
  } else if (auto* b = dynamic_cast<UiButton*>(w)) {
    // Release comes before click, so click bindings run with the button no longer held.
    b->release();
    if (over) b->click();
  } else if (auto* j = dynamic_cast<OnScreenJoystick*>(w)) {
    j->set_axes(Vec2(0, 0));
    j->set_held(false);
  } else if (auto* wheel = dynamic_cast<UiSteeringWheel*>(w)) {
    wheel->end_drag();
  } else if (auto* t = dynamic_cast<UiToggle*>(w)) {
    if (over) t->set_on(!t->is_on());
  } else if (auto* d = dynamic_cast<UiDropdown*>(w)) {
    // A dropdown without options stays closed, since its list would have no rows to choose from.
    if (over && !d->options.empty()) open_ = d;
  }
}

void PointerRouter::update(Engine& engine) {
  Input& in = engine.input();
  const Vec2 screen = in.screen_size();
  // Nothing to route while no pointer is down or held: skip the walk over the scene's widgets.
  if (captures_.empty() && in.touches().empty() && !in.mouse_button(0) &&
      !in.mouse_button_down(0) && !in.mouse_button_up(0))
    return;
  // Must come before any pointer_down, because hit() searches this list.
  list_.collect(engine);
  if (UiDropdown* d = open_.get(); d && !d->visible()) open_.reset();

  // The mouse: button 0.
  const Vec2 mouse = in.mouse_position();
  if (in.mouse_button_down(0) && !find(kMouse)) pointer_down(kMouse, mouse, screen);
  // Also runs in the frame of the press, where the position is unchanged and the delta stays 0.
  if (Capture* c = find(kMouse)) {
    if (in.mouse_button(0)) {
      pointer_moved(*c, mouse, screen);
    } else {
      pointer_up(*c, mouse, screen, false);
      remove(*c);
    }
  }

  // Touches. A touch that began and ended between two frames arrives as ended only: a tap.
  const auto& touches = in.touches();
  for (const Touch& t : touches) {
    Capture* c = find(t.id);
    if (t.phase == TouchPhase::Began) {
      if (c) {  // the id came back without an end: the old touch is over
        pointer_up(*c, t.position, screen, true);
        remove(*c);
      }
      pointer_down(t.id, t.position, screen);
      continue;
    }
    if (t.phase == TouchPhase::Canceled) {
      if (c) {
        pointer_up(*c, t.position, screen, true);
        remove(*c);
      }
      continue;
    }
    if (t.phase == TouchPhase::Ended) {
      if (!c) {
        pointer_down(t.id, t.position, screen);
        // Each path through pointer_down stores a capture, which this lookup picks up so that the
        // tap can be released at once.
        c = find(t.id);
      }
      pointer_up(*c, t.position, screen, false);
      remove(*c);
      continue;
    }
    if (c) pointer_moved(*c, t.position, screen);
  }
  // Touches that vanished without an end are canceled.
  for (std::size_t i = 0; i < captures_.size();) {
    Capture& c = captures_[i];
    bool present = c.pointer == kMouse;
    for (const Touch& t : touches) present = present || t.id == c.pointer;
    if (present) {
      ++i;
      continue;
    }
    pointer_up(c, Vec2(0, 0), screen, true);
    remove(c);
  }
}

// Fills the gap with the last capture instead of shifting the rest. The test avoids moving the
// last one onto itself.
void PointerRouter::remove(Capture& c) {
  const auto i = static_cast<std::size_t>(&c - captures_.data());
  if (i + 1 < captures_.size()) captures_[i] = std::move(captures_.back());
  captures_.pop_back();
}

void PointerRouter::release_all() {
  const Vec2 nowhere(0, 0);
  while (!captures_.empty()) {
    // Taken out of the list before its widget hears the release, so held() no longer counts this
    // capture while the bindings run. The position does not matter, since a canceled release never
    // clicks.
    Capture c = std::move(captures_.back());
    captures_.pop_back();
    pointer_up(c, nowhere, nowhere, true);
  }
  open_.reset();
}

// --- component ----------------------------------------------------------------------------------

void UiPointerInput::on_frame() {
  layouter_.update(engine());
  router_.update(engine());
}

void UiPointerInput::on_disable() {
  router_.release_all();
}

UiPointerInput& install_pointer_input(Engine& engine) {
  if (UiPointerInput* p = pointer_input(engine)) return *p;
  Node* n = engine.kept().create_node("PointerInput");
  return *n->add<UiPointerInput>();
}

UiPointerInput* pointer_input(Engine& engine) {
  return engine.kept().find_component<UiPointerInput>();
}

}  // namespace gw
