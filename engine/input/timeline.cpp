/*
 * Turns a text script of timed input into events, plays them into a running engine, and writes
 * such scripts from live input. Timeline::parse checks each line and sorts the events by time;
 * check_names is a separate call that tests component types, operations and fields against the
 * registry. TimelinePlayer's frame hook walks the sorted events with next_ and applies those that
 * are due; the first error is kept in failure_ and quits the engine. TimelineRecorder's hook
 * compares the input with what it last wrote and appends a line for each change, in the syntax
 * that parse reads.
 */
#include "engine/input/timeline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/compat.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/ui.h"

namespace gw {

namespace {

// Paths may contain spaces ("insaat 1"-style names); a path written in double quotes keeps them.
std::vector<std::string> tokens(const std::string& line) {
  // A quote counts only at the start of a word, and the closing quote ends the word even with no
  // space after it. "insaat 1"#Type therefore becomes two words, so the whole path, type included,
  // belongs inside the quotes. An empty pair gives an empty word.
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    if (line[i] == '"') {
      auto end = line.find('"', i + 1);
      if (end == std::string::npos) throw std::invalid_argument("unclosed quote");
      out.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      std::size_t j = i;
      while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
      out.push_back(line.substr(i, j - i));
      i = j;
    }
  }
  return out;
}

// True only when the whole text is one finite number: "1.5s" stops at the s and fails p == e.
// Callers use out only after a true result.
bool parse_double(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = real_from_chars(b, e, out);
  return ec == std::errc() && p == e && std::isfinite(out);
}

// The whole text must be a decimal number that fits an int. "2.0" stops at the point and
// "3000000000" overflows 32 bits, so both return false, and call and set then try them as a
// double.
bool parse_int(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A bound as a reader writes it: "-1", "0.5", "1e+06".
std::string bound_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Whether `arg` is a value the operation's argument accepts (the same reading as the call).
bool argument_fits(ArgKind kind, const nlohmann::json& arg) {
  // Only whether the codec throws FieldError matters here; the value it reads is dropped.
  try {
    LoadContext none{};
    switch (kind) {
      case ArgKind::None:
        return arg.is_null();
      case ArgKind::Bool: {
        bool b = false;
        Codec<bool>::read(arg, b, none);
        return true;
      }
      case ArgKind::Int: {
        int i = 0;
        Codec<int>::read(arg, i, none);
        return true;
      }
      case ArgKind::Float: {
        float f = 0;
        Codec<float>::read(arg, f, none);
        return true;
      }
      case ArgKind::String:
        // Any given argument will do, since apply passes a text operation the original spelling: 7
        // goes in as "7".
        return !arg.is_null();
    }
  } catch (const FieldError&) {
  }
  return false;
}

}  // namespace

// Each line becomes one event, or nothing if it is blank or a comment. The first bad line throws,
// so a Timeline comes back whole or not at all. Key and pad button names are resolved here;
// component types are left to check_names, and node paths to apply.
Timeline Timeline::parse(const std::string& text, const std::string& origin) {
  Timeline t;
  t.origin_ = origin;
  std::istringstream in(text);
  std::string raw;
  int line_no = 0;
  while (std::getline(in, raw)) {
    ++line_no;
    // Throws in every case. The checks below rely on it not coming back, such as the read of w[1]
    // right after the test for a missing verb.
    auto fail = [&](const std::string& why) {
      throw TimelineError(escape_control(origin + ":" + std::to_string(line_no) + ": " + why));
    };
    std::string line;
    // '#' also names a component type ("PATH#Type", "#Type"): a comment is a '#' at the start of
    // the line, or one with white space on both sides.
    {
      // cut stays npos when there is no comment, and substr then keeps the whole line. In `2
      // enable Door#Mover off # shut it` the first # follows a letter and is kept, while the
      // second has a space on both sides and cuts.
      std::size_t cut = std::string::npos;
      for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '#') continue;
        bool line_start = raw.find_first_not_of(" \t") == i;
        bool after_space = i == 0 || std::isspace(static_cast<unsigned char>(raw[i - 1]));
        // The end of the line counts as white space here, and so does a second #, so "## note"
        // after a space is cut at its first #.
        bool before_space = i + 1 >= raw.size() ||
                            std::isspace(static_cast<unsigned char>(raw[i + 1])) ||
                            raw[i + 1] == '#';
        if (line_start || (after_space && before_space)) {
          cut = i;
          break;
        }
      }
      line = raw.substr(0, cut);
    }
    std::vector<std::string> w;
    // tokens knows neither the file nor the line, so its message goes through fail, which adds
    // both.
    try {
      w = tokens(line);
    } catch (const std::exception& e) {
      fail(e.what());
    }
    if (w.empty()) continue;
    TimelineEvent e;
    e.line = line_no;
    // At most a day of game time, as `run --seconds` takes.
    if (!parse_double(w[0], e.time) || e.time < 0 || e.time > 86400)
      fail("expected a time in seconds (0 to 86400), got \"" + w[0] + "\"");
    if (w.size() < 2) fail("missing verb after the time");
    const std::string& verb = w[1];
    // n counts the time and the verb too, so "key down W" needs 4. A branch settles its word count
    // before it reads the words after the verb, which keeps the indexes into w in range.
    auto need = [&](std::size_t n, const char* usage) {
      if (w.size() != n) fail(std::string("usage: TIME ") + usage);
    };
    // The range is tested on the double, before it is narrowed, so a huge value is refused rather
    // than cast to float.
    auto number = [&](std::size_t i, double lo, double hi) {
      double v = 0;
      if (!parse_double(w[i], v)) fail("expected a number, got \"" + w[i] + "\"");
      if (v < lo || v > hi)
        fail("value " + w[i] + " is out of range " + bound_text(lo) + ".." + bound_text(hi));
      return static_cast<float>(v);
    };
    auto integer = [&](std::size_t i, int lo, int hi) {
      int v = 0;
      if (!parse_int(w[i], v)) fail("expected a whole number, got \"" + w[i] + "\"");
      if (v < lo || v > hi) fail("value " + w[i] + " is out of range");
      return v;
    };
    auto on_off = [&](std::size_t i) {
      if (w[i] == "on") return true;
      if (w[i] == "off") return false;
      fail("expected on or off, got \"" + w[i] + "\"");
      // Not reached, since fail throws; it only gives the lambda a value on this path.
      return false;
    };
    constexpr double kBig = 1e6;
    if (verb == "key") {
      need(4, "key down|up|tap KEY");
      auto k = key_from_name(w[3]);
      // key_from_name does find "None", as code 0, so refusing it takes a test of its own.
      if (!k || k->code == 0) fail("unknown key \"" + w[3] + "\"");
      e.key = *k;
      if (w[2] == "down")
        e.verb = TimelineVerb::KeyDown;
      else if (w[2] == "up")
        e.verb = TimelineVerb::KeyUp;
      else if (w[2] == "tap")
        e.verb = TimelineVerb::KeyTap;
      else
        fail("expected key down, up or tap, got \"" + w[2] + "\"");
    } else if (verb == "axis") {
      need(4, "axis Horizontal|Vertical VALUE");
      if (w[2] != "Horizontal" && w[2] != "Vertical")
        fail("unknown axis \"" + w[2] + "\" (Horizontal, Vertical)");
      e.verb = TimelineVerb::Axis;
      e.name = w[2];
      e.values.x = number(3, -1, 1);
    } else if (verb == "joystick") {
      need(5, "joystick NAME HORIZONTAL VERTICAL");
      e.verb = TimelineVerb::Joystick;
      e.name = w[2];
      e.values = Vec3(number(3, -1, 1), number(4, -1, 1), 0);
    } else if (verb == "button") {
      need(4, "button PATH press|release|click");
      e.name = w[2];
      if (w[3] == "press")
        e.verb = TimelineVerb::ButtonPress;
      else if (w[3] == "release")
        e.verb = TimelineVerb::ButtonRelease;
      else if (w[3] == "click")
        e.verb = TimelineVerb::ButtonClick;
      else
        fail("expected press, release or click, got \"" + w[3] + "\"");
    } else if (verb == "slider") {
      need(4, "slider PATH VALUE");
      e.verb = TimelineVerb::Slider;
      e.name = w[2];
      e.values.x = number(3, -kBig, kBig);
    } else if (verb == "toggle") {
      need(4, "toggle PATH on|off");
      e.verb = TimelineVerb::Toggle;
      e.name = w[2];
      e.on = on_off(3);
    } else if (verb == "dropdown") {
      need(4, "dropdown PATH INDEX");
      e.verb = TimelineVerb::Dropdown;
      e.name = w[2];
      e.index = integer(3, 0, 1000);
    } else if (verb == "call") {
      // The argument is optional. A missing one leaves arg null, which is how check_names tells
      // the two forms apart.
      if (w.size() != 3 && w.size() != 4) fail("usage: TIME call PATH#Type.operation [ARG]");
      std::string p, ty, op;
      // Only the shape is tested and the pieces are dropped; check_names and apply split e.name
      // again.
      if (!split_operation_path(w[2], p, ty, op))
        fail("expected PATH#Type.operation, got \"" + w[2] + "\"");
      e.verb = TimelineVerb::Call;
      e.name = w[2];
      if (w.size() == 4) {
        // The literal is tried from the narrowest reading to the widest: true is a bool, 3 an int,
        // 2.5 a double and Open a text. Int comes before double so that 3 stays a whole number.
        // arg_text keeps the spelling, so a text operation given 007 receives "007" and not 7.
        e.arg_text = w[3];
        double d = 0;
        int i = 0;
        if (w[3] == "true" || w[3] == "false")
          e.arg = (w[3] == "true");
        else if (parse_int(w[3], i))
          e.arg = i;
        else if (parse_double(w[3], d))
          e.arg = d;
        else if (w[3] == "nan" || w[3] == "NaN" || w[3] == "inf")
          fail("the argument must be finite");
        else
          e.arg = w[3];
      }
    } else if (verb == "mouse") {
      // The actions differ in length, so at first only w[2] is made sure of; each action then
      // checks its own count.
      if (w.size() < 3) fail("usage: TIME mouse at X Y | move DX DY | scroll N | down B | up B");
      const std::string& what = w[2];
      if (what == "at") {
        need(5, "mouse at X Y");
        e.verb = TimelineVerb::MouseAt;
        e.values = Vec3(number(3, 0, 16384), number(4, 0, 16384), 0);
      } else if (what == "move") {
        need(5, "mouse move DX DY");
        e.verb = TimelineVerb::MouseMove;
        e.values = Vec3(number(3, -16384, 16384), number(4, -16384, 16384), 0);
      } else if (what == "scroll") {
        need(4, "mouse scroll N");
        e.verb = TimelineVerb::MouseScroll;
        e.values.x = number(3, -100, 100);
      } else if (what == "down" || what == "up") {
        need(4, "mouse down|up BUTTON");
        e.verb = what == "down" ? TimelineVerb::MouseDown : TimelineVerb::MouseUp;
        e.index = integer(3, 0, 2);
      } else {
        fail("unknown mouse action \"" + what + "\" (at, move, scroll, down, up)");
      }
    } else if (verb == "enable") {
      need(4, "enable PATH[#Type] on|off");
      e.verb = TimelineVerb::Enable;
      e.name = w[2];
      e.on = on_off(3);
    } else if (verb == "touch") {
      need(6, "touch ID begin|move|end X Y");
      e.index = integer(2, 0, 31);
      if (w[3] == "begin")
        e.verb = TimelineVerb::TouchBegin;
      else if (w[3] == "move")
        e.verb = TimelineVerb::TouchMove;
      else if (w[3] == "end")
        e.verb = TimelineVerb::TouchEnd;
      else
        fail("expected begin, move or end, got \"" + w[3] + "\"");
      e.values = Vec3(number(4, 0, 16384), number(5, 0, 16384), 0);
    } else if (verb == "pad") {
      // Six words with "stick" in third place are a stick event. Everything else must have the
      // four-word button form, so "pad stick left 0" ends in the usage text that shows both.
      if (w.size() == 6 && w[2] == "stick") {
        if (w[3] != "left" && w[3] != "right")
          fail("expected pad stick left or right, got \"" + w[3] + "\"");
        e.verb = TimelineVerb::PadStick;
        e.index = w[3] == "left" ? 0 : 1;
        e.values = Vec3(number(4, -1, 1), number(5, -1, 1), 0);
      } else {
        need(4, "pad BUTTON down|up | pad stick left|right X Y");
        e.verb = TimelineVerb::PadButton;
        e.index = pad_input_from_name(w[2]);
        // A negative index stands for an unknown name and must not get as far as set_pad_button.
        if (e.index < 0) fail("unknown pad button \"" + w[2] + "\"");
        if (w[3] != "down" && w[3] != "up") fail("expected down or up, got \"" + w[3] + "\"");
        e.on = w[3] == "down";
      }
    } else if (verb == "accel") {
      need(5, "accel X Y Z");
      e.verb = TimelineVerb::Accel;
      e.values = Vec3(number(2, -8, 8), number(3, -8, 8), number(4, -8, 8));
    } else if (verb == "set") {
      need(4, "set PATH#Type.field VALUE");
      std::string p, ty, field;
      if (!split_operation_path(w[2], p, ty, field))
        fail("expected PATH#Type.field, got \"" + w[2] + "\"");
      e.verb = TimelineVerb::Set;
      e.name = w[2];
      // Read in the same order as a call's argument, but apply hands the field arg and not
      // arg_text, so here 007 arrives as the number 7.
      e.arg_text = w[3];
      double d = 0;
      int i = 0;
      if (w[3] == "true" || w[3] == "false")
        e.arg = (w[3] == "true");
      else if (parse_int(w[3], i))
        e.arg = i;
      else if (parse_double(w[3], d))
        e.arg = d;
      else if (w[3] == "nan" || w[3] == "NaN" || w[3] == "inf")
        fail("the value must be finite");
      else
        e.arg = w[3];
    } else {
      fail("unknown verb \"" + verb +
           "\" (key, axis, joystick, button, slider, toggle, dropdown, call, mouse, enable, "
           "touch, accel, set)");
    }
    t.events_.push_back(std::move(e));
  }
  // Lines may stand in any order in the file, while apply_due needs rising times because it stops
  // at the first event not yet due. The sort is stable, so a press and a release both written at 2
  // keep their order.
  std::stable_sort(t.events_.begin(), t.events_.end(),
                   [](const TimelineEvent& a, const TimelineEvent& b) { return a.time < b.time; });
  return t;
}

Timeline Timeline::load(const std::string& path) {
  if (path.empty()) throw TimelineError("the timeline file's path is empty");
  // Checked before reading: a directory, a FIFO or /dev/zero would block or never end.
  if (std::string error = check_input_file(path, kMaxInputFileBytes); !error.empty())
    throw TimelineError(escape_control(path) + ": " + error);
  // Binary mode can leave a carriage return at the end of a line; tokens skips it as white space.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TimelineError(escape_control(path) + ": cannot read the timeline file");
  std::stringstream ss;
  // For an empty file this sets failbit on ss, but str() still gives an empty text, which parses
  // to a timeline without events.
  ss << in.rdbuf();
  return parse(ss.str(), path);
}

// Checks names and arguments against the registry without running anything. The first failure
// throws, in time order rather than file order, because events_ is sorted. Whether a node path
// exists is not tested: that takes an engine, and shows only in apply.
void Timeline::check_names() const {
  for (const auto& e : events_) {
    auto fail = [&](const std::string& why) {
      throw TimelineError(escape_control(origin_ + ":" + std::to_string(e.line) + ": " + why));
    };
    if (e.verb == TimelineVerb::Call) {
      std::string p, ty, op;
      // The result can be ignored, since parse already refused a call whose name does not split.
      split_operation_path(e.name, p, ty, op);
      const TypeInfo* info = registry().find(ty);
      if (!info) fail("unknown component type \"" + ty + "\"");
      const OpInfo* o = info->op(op);
      if (!o) fail("component " + ty + " has no operation \"" + op + "\"");
      if (o->arg == ArgKind::None && !e.arg.is_null())
        fail("operation \"" + op + "\" takes no argument");
      if (o->arg != ArgKind::None && e.arg.is_null())
        fail("operation \"" + op + "\" needs an argument");
      // Indexed by the numeric value of ArgKind, so the texts must stand in the enum's order. A
      // new kind needs a text here and a case in argument_fits.
      static constexpr const char* kWants[] = {"nothing", "true or false", "a whole number",
                                               "a number", "a text"};
      if (!argument_fits(o->arg, e.arg))
        fail("operation \"" + op + "\" takes " + kWants[static_cast<int>(o->arg)] + ", got \"" +
             e.arg_text + "\"");
    } else if (e.verb == TimelineVerb::Set) {
      std::string p, ty, field;
      split_operation_path(e.name, p, ty, field);
      const TypeInfo* info = registry().find(ty);
      if (!info) fail("unknown component type \"" + ty + "\"");
      const FieldInfo* f = info->field(field);
      if (!f || !f->settable) fail("component " + ty + " has no settable field \"" + field + "\"");
    } else if (e.verb == TimelineVerb::Enable) {
      // Only the form with a type can be checked here; a bare path means the node itself, which
      // apply looks up.
      auto hash = e.name.find('#');
      if (hash != std::string::npos && !registry().find(e.name.substr(hash + 1)))
        fail("unknown component type \"" + e.name.substr(hash + 1) + "\"");
    }
  }
}

// The hook holds a bare this, so the player must stay alive and at the same address for as long as
// the engine may call it.
void TimelinePlayer::install(Engine& engine) {
  engine.add_frame_begin_hook([this](Engine& e) { apply_due(e); });
}

// Finishes the clicks of earlier frames first, then applies events until one is not yet due. One
// frame can take several: if frames fall at 0.4 and 0.5, events at 0.41 and 0.45 both run at 0.5.
// After a failure no further event is applied, but pending clicks still go through.
void TimelinePlayer::apply_due(Engine& engine) {
  const double now = engine.time().unscaled_time;
  // Clicks release in the frame after their press.
  for (std::size_t i = 0; i < pending_clicks_.size();) {
    // A press in frame 10 passes this test from frame 11 on, so the button is seen as pressed in
    // between. If the Ref no longer yields a button by then, the click is dropped.
    if (pending_clicks_[i].second < engine.time().frame) {
      if (UiButton* b = pending_clicks_[i].first.get()) {
        b->release();
        b->click();
      }
      // i stays put, since the next entry slides into its place. Erasing this way also keeps the
      // clicks in the order of their presses.
      pending_clicks_.erase(pending_clicks_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  const auto& events = timeline_.events();
  // The small tolerance absorbs rounding in the clock: adding 0.1 ten times gives
  // 0.9999999999999999, and an event at 1 should still run in that frame.
  while (next_ < events.size() && events[next_].time <= now + 1e-9 && failure_.empty()) {
    try {
      apply(engine, events[next_]);
    } catch (const std::exception& ex) {
      // A non-empty failure_ also ends this loop, in this frame and in later ones, so quit is
      // requested once and the first message is the one kept.
      failure_ = timeline_.origin() + ":" + std::to_string(events[next_].line) + ": " + ex.what();
      engine.services().quit();
    }
    ++next_;
  }
}

template <class W>
static W& widget_at(Engine& engine, const std::string& path) {
  // With a # the path picks a component by type; without one, the node's own W is taken. c stays
  // null when nothing is found, and dynamic_cast turns null into null, so a missing node, a node
  // without a W and a component of another type all end in the same error.
  Component* c = nullptr;
  if (path.find('#') != std::string::npos) {
    c = find_component_path(engine, path);
  } else if (Node* n = engine.find_path(path)) {
    c = n->get<W>();
  }
  auto* w = dynamic_cast<W*>(c);
  if (!w) throw TimelineError("no such widget at \"" + escape_control(path) + "\"");
  return *w;
}

// Input verbs change engine.input(), while widget, call, set and enable verbs act on the scene
// directly. Targets are looked up at this moment, so a path may name a node that did not exist
// when the timeline was loaded. Errors are thrown, and apply_due turns them into failure_.
void TimelinePlayer::apply(Engine& engine, const TimelineEvent& e) {
  Input& in = engine.input();
  const float screen_h = in.screen_size().y;
  // Scripts count y from the top of the window, Input from the bottom. With a height of 1080,
  // "mouse at 100 80" becomes (100, 1000).
  auto window_to_input = [&](Vec3 v) { return Vec2(v.x, screen_h - v.y); };
  switch (e.verb) {
    case TimelineVerb::KeyDown:
      in.set_key(e.key, true);
      break;
    case TimelineVerb::KeyUp:
      in.set_key(e.key, false);
      break;
    case TimelineVerb::KeyTap:
      in.press_key_for_one_frame(e.key);
      break;
    case TimelineVerb::Axis:
      in.hold_axis(e.name, e.values.x);
      break;
    case TimelineVerb::Joystick:
      in.set_joystick(e.name, Vec2(e.values.x, e.values.y));
      break;
    case TimelineVerb::ButtonPress:
      widget_at<UiButton>(engine, e.name).press();
      break;
    case TimelineVerb::ButtonRelease:
      widget_at<UiButton>(engine, e.name).release();
      break;
    case TimelineVerb::ButtonClick: {
      // Press now, release (and click) at the next frame.
      UiButton& b = widget_at<UiButton>(engine, e.name);
      b.press();
      pending_clicks_.push_back({Ref<UiButton>(&b), engine.time().frame});
      break;
    }
    case TimelineVerb::Slider:
      widget_at<UiSlider>(engine, e.name).set_value(e.values.x);
      break;
    case TimelineVerb::Toggle:
      widget_at<UiToggle>(engine, e.name).set_on(e.on);
      break;
    case TimelineVerb::Dropdown:
      widget_at<UiDropdown>(engine, e.name).set_value(e.index);
      break;
    case TimelineVerb::Call: {
      std::string p, ty, op;
      split_operation_path(e.name, p, ty, op);
      Component* c = find_component_path(engine, p + "#" + ty);
      if (!c) throw TimelineError("no " + escape_control(ty) + " at \"" + escape_control(p) + "\"");
      // The registry's entry, not the component's: a component added by code carries none.
      const TypeInfo* info = registry().find(ty);
      // Tested again because parse and load do not run check_names themselves.
      const OpInfo* o = info ? info->op(op) : nullptr;
      if (!o)
        throw TimelineError("component " + escape_control(ty) + " has no operation \"" +
                            escape_control(op) + "\"");
      o->call(*c, o->arg == ArgKind::String ? nlohmann::json(e.arg_text) : e.arg);
      break;
    }
    case TimelineVerb::MouseAt:
      in.set_mouse_position(window_to_input(e.values));
      break;
    case TimelineVerb::MouseMove:
      // A motion has no origin to subtract from, so only the sign of y turns: 10 down in the
      // window is -10 here.
      in.add_mouse_motion(Vec2(e.values.x, -e.values.y));
      break;
    case TimelineVerb::MouseScroll:
      in.add_scroll(e.values.x);
      break;
    case TimelineVerb::MouseDown:
      in.set_mouse_button(e.index, true);
      break;
    case TimelineVerb::MouseUp:
      in.set_mouse_button(e.index, false);
      break;
    case TimelineVerb::Enable: {
      // With a type only that component is switched; a bare path switches the node.
      if (e.name.find('#') != std::string::npos) {
        Component* c = find_component_path(engine, e.name);
        if (!c) throw TimelineError("no component at \"" + escape_control(e.name) + "\"");
        c->set_enabled(e.on);
      } else {
        Node* n = engine.find_path(e.name);
        if (!n) throw TimelineError("no node at \"" + escape_control(e.name) + "\"");
        n->set_active(e.on);
      }
      break;
    }
    case TimelineVerb::TouchBegin:
      in.touch(e.index, TouchPhase::Began, window_to_input(e.values));
      break;
    case TimelineVerb::TouchMove:
      in.touch(e.index, TouchPhase::Moved, window_to_input(e.values));
      break;
    case TimelineVerb::TouchEnd:
      in.touch(e.index, TouchPhase::Ended, window_to_input(e.values));
      break;
    case TimelineVerb::Accel:
      in.set_acceleration(e.values);
      break;
    case TimelineVerb::PadButton:
      // The script has no verb for plugging in a pad, so each pad event first marks one as
      // connected.
      in.set_pad_connected(true);
      in.set_pad_button(e.index, e.on);
      break;
    case TimelineVerb::PadStick:
      in.set_pad_connected(true);
      in.set_pad_stick(e.index, Vec2(e.values.x, e.values.y));
      break;
    case TimelineVerb::Set: {
      std::string p, ty, field;
      split_operation_path(e.name, p, ty, field);
      Component* c = find_component_path(engine, p + "#" + ty);
      if (!c) throw TimelineError("no " + ty + " at \"" + p + "\"");
      const TypeInfo* info = registry().find(ty);
      const FieldInfo* f = info ? info->field(field) : nullptr;
      if (!f || !f->settable)
        throw TimelineError("component " + ty + " has no settable field \"" + field + "\"");
      // A FieldError is rethrown with the field's name in front; apply_due then adds the file and
      // the line.
      try {
        f->read(*c, e.arg, LoadContext{engine.active_scene(), &engine, nullptr});
      } catch (const FieldError& err) {
        throw TimelineError("field \"" + field + "\": " + err.what());
      }
      break;
    }
  }
}

}  // namespace gw

namespace gw {

TimelineRecorder::TimelineRecorder() {
  // A mebibyte up front means that lines added during play rarely have to allocate.
  text_.reserve(1 << 20);
  // The leading # makes this header a comment when parse reads the recording back.
  text_ = "# recorded by groundwork play --record; replay: groundwork run SCENE --timeline FILE\n";
  touches_.reserve(10);
}

// As with the player, the hook keeps a bare this, so the recorder must outlast its use by the
// engine.
void TimelineRecorder::install(Engine& engine) {
  engine.add_frame_begin_hook([this](Engine& e) { record(e); });
}

// Appends one script line: the time, then the formatted rest. Seventeen significant digits bring a
// double back exactly, so the replayed time equals the recorded one. The arguments must match the
// format, as with printf.
void TimelineRecorder::line(double time, const char* format, ...) {
  char buf[160];
  int n = std::snprintf(buf, sizeof buf, "%.17g ", time);
  va_list args;
  va_start(args, format);
  // vsnprintf returns the length it wanted, not the length it wrote, so n can pass the end of buf.
  // The min below holds the copy to 159 characters, leaving out the terminating zero; a longer
  // line is cut there.
  n += std::vsnprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), format, args);
  va_end(args);
  text_.append(buf, static_cast<std::size_t>(std::min<int>(n, sizeof buf - 1)));
  text_ += '\n';
}

// Writes what differs from the state kept in the members, then updates that state, so holding W
// from frame 5 until it is let go in frame 9 gives two lines, one down and one up. Times come from
// the same unscaled clock that apply_due compares against. Floats get nine significant digits,
// enough to read back the same float.
void TimelineRecorder::record(Engine& engine) {
  const Input& in = engine.input();
  const double t = engine.time().unscaled_time;
  const float h = in.screen_size().y;
  // Starts at 1, since code 0 is "None", which parse refuses as a key.
  for (std::uint16_t code = 1; code < kKeyCount; ++code) {
    const bool held = in.reported_key(Key{code});
    if (held == keys_[code]) continue;
    keys_[code] = held;
    const std::string_view name = key_name(Key{code});
    // A string_view need not end in a zero, so %.*s takes its length as well, and wants it as an
    // int.
    line(t, "key %s %.*s", held ? "down" : "up", static_cast<int>(name.size()), name.data());
  }
  // Pointer positions as windows report them: the origin at the top left.
  const Vec2 at = in.mouse_position();
  if (at != mouse_at_) {
    mouse_at_ = at;
    // Undoes the flip that apply makes: with a height of 1080, y 1000 is written as 80, which
    // replays as 1000.
    line(t, "mouse at %.9g %.9g", static_cast<double>(at.x), static_cast<double>(h - at.y));
  }
  // Scroll is an amount and not a state, so there is no last value to compare: two frames that
  // each report 1 give two lines.
  if (const float s = in.reported_scroll(); s != 0)
    line(t, "mouse scroll %.9g", static_cast<double>(s));
  for (int b = 0; b < 3; ++b) {
    const bool held = in.reported_mouse_button(b);
    if (held == mouse_[static_cast<std::size_t>(b)]) continue;
    mouse_[static_cast<std::size_t>(b)] = held;
    line(t, "mouse %s %d", held ? "down" : "up", b);
  }
  for (const Touch& touch : in.reported_touches()) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& k) { return k.id == touch.id; });
    const double x = static_cast<double>(touch.position.x),
                 y = static_cast<double>(h - touch.position.y);
    // The script knows only begin, move and end, so a canceled touch is written as an end.
    const bool ends = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    // An id not in touches_ is opened with begin whatever its phase. A touch first seen as it ends
    // thus gives a begin and an end with the same time, which the stable sort in parse keeps in
    // order.
    if (it == touches_.end()) {
      line(t, "touch %d begin %.9g %.9g", touch.id, x, y);
      touches_.push_back(touch);
      // push_back may move the storage, so the iterator is taken anew.
      it = touches_.end() - 1;
    } else if (it->position != touch.position && !ends) {
      // A touch that ends gets no move line, because its end line carries the final position.
      line(t, "touch %d move %.9g %.9g", touch.id, x, y);
    }
    it->position = touch.position;
    if (ends) {
      line(t, "touch %d end %.9g %.9g", touch.id, x, y);
      // Once forgotten, the same id starts with begin when it comes back. This must stay the last
      // use of the iterator.
      touches_.erase(it);
    }
  }
  if (const Vec3 a = in.acceleration(); a != accel_) {
    accel_ = a;
    line(t, "accel %.9g %.9g %.9g", static_cast<double>(a.x), static_cast<double>(a.y),
         static_cast<double>(a.z));
  }
  for (int i = 0; i < kPadInputCount; ++i) {
    const bool held = in.reported_pad_button(i);
    if (held == pad_[static_cast<std::size_t>(i)]) continue;
    pad_[static_cast<std::size_t>(i)] = held;
    const std::string_view name = pad_input_name(i);
    line(t, "pad %.*s %s", static_cast<int>(name.size()), name.data(), held ? "down" : "up");
  }
  for (int s = 0; s < 2; ++s) {
    // Index 0 is left and 1 is right, as parse numbers them. y is written as it stands, since
    // apply does not flip sticks either.
    const Vec2 v = in.pad_stick(s);
    if (v == sticks_[static_cast<std::size_t>(s)]) continue;
    sticks_[static_cast<std::size_t>(s)] = v;
    line(t, "pad stick %s %.9g %.9g", s == 0 ? "left" : "right", static_cast<double>(v.x),
         static_cast<double>(v.y));
  }
}

}  // namespace gw
