/*
 * Turns the rows of a scene file into the legend's text. The reader in describe checks the rows'
 * form, on_start resolves their references once into keys, condition bits and buttons, and
 * on_frame rewrites the text when the input device, bindings or conditions differ from those last
 * written. The resolved rows run parallel to the rows as read, and each condition bit is an index
 * into one shared list, so both must be rebuilt together, as on_start does.
 */
#include "game/shell/controls_legend.h"

#include <algorithm>
#include <chrono>
#include <span>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/serial/scene_file.h"
#include "engine/store/save_store.h"
#include "game/machines/excavator_script.h"
#include "game/shell/pad_controls.h"

namespace gw {

namespace {

double g_update_ms = 0;

// The key tables in code a legend may name, by owner.
struct KeyTable {
  std::string_view owner;
  std::span<const NamedKey> keys;
};
// The owner is the word before the colon in a key such as "ExcavatorScript:boomUp"; resolve
// compares it exactly.
const KeyTable kKeyTables[] = {
    {"Input", kAxisKeys},
    {"ExcavatorScript", kExcavatorKeys},
};

// The component type a key or condition names ("PATH#Type" or "PATH#Type.field") must be one
// that scene files know: the legend looks it up when the scene starts.
void check_named_type(std::string_view ref) {
  // Keys in the colon form have no '#' and pass through here unchecked.
  const auto hash = ref.find('#');
  if (hash == ref.npos) return;
  const std::string_view rest = ref.substr(hash + 1);
  // "Backhoe#RearArron.KeyAB_Arrow2" gives "RearArron". Without a dot, find returns npos and the
  // whole rest is the type.
  const std::string type(rest.substr(0, rest.find('.')));
  if (!registry().find(type))
    throw FieldError("unknown component type \"" + type + "\" in \"" + std::string(ref) + "\"");
}

// The left stick's direction for an axis side.
const char* stick_of(std::string_view axis_side) {
  if (axis_side == "Vertical+") return "left stick up";
  if (axis_side == "Vertical-") return "left stick down";
  if (axis_side == "Horizontal+") return "left stick right";
  if (axis_side == "Horizontal-") return "left stick left";
  // An empty string, not null: write_chord reads its first character and shares_all_but_last
  // compares it as text.
  return "";
}

}  // namespace

double ControlsLegend::update_ms() {
  return g_update_ms;
}

std::string ControlsLegend::seen_key(const std::string& scene) {
  return "ControlsSeen " + scene;
}

// Appends one Part to the chord, or logs a warning and leaves the chord as it was. The part holds
// keys, not the reference, so a key setting changed after the start is not picked up until
// on_start runs again.
bool ControlsLegend::resolve(const std::string& ref, std::vector<Part>& chord) {
  Part part;
  if (const auto colon = ref.find(':'); colon != std::string::npos && ref.find('#') == ref.npos) {
    // "Input:Vertical+" splits into the owner "Input" and the name "Vertical+"; each table entry
    // of that name adds an alternative key, and the stick becomes "left stick up".
    const std::string_view owner = std::string_view(ref).substr(0, colon),
                           name = std::string_view(ref).substr(colon + 1);
    for (const KeyTable& t : kKeyTables)
      if (t.owner == owner)
        for (const NamedKey& k : t.keys)
          if (k.name == name) part.keys.push_back(keys::named(k.key));
    if (owner == "Input") part.stick = stick_of(name);
  } else {
    // The last dot separates the field from the component's path and must come after the '#',
    // since a dot before it belongs to the node path.
    const auto hash = ref.find('#'), dot = ref.rfind('.');
    Component* c = hash == std::string::npos || dot == std::string::npos || dot < hash
                       ? nullptr
                       : find_component_path(engine(), std::string_view(ref).substr(0, dot));
    const FieldInfo* f = c && c->type_info() ? c->type_info()->field(ref.substr(dot + 1)) : nullptr;
    // The setting is read in its serialized form, so it counts as a key only when it is written as
    // a string that names one.
    const nlohmann::json v = f ? f->write(*c) : nlohmann::json();
    if (const auto k = v.is_string() ? key_from_name(v.get<std::string>()) : std::nullopt)
      part.keys.push_back(*k);
  }
  if (part.keys.empty()) {
    log().warning("ControlsLegend: no key at \"" + ref + "\"");
    return false;
  }
  chord.push_back(std::move(part));
  return true;
}

// Returns the condition's index, which is also its bit in the masks, or -1 when there is nothing
// to test; the caller sets no bit for -1.
int ControlsLegend::resolve_condition(const std::string& when) {
  if (when.empty() || when == "!") return -1;
  // Rows with the same condition text share one entry and one bit. "X" and "!X" differ as texts
  // and so take two.
  for (std::size_t i = 0; i < condition_refs_.size(); ++i)
    if (condition_refs_[i] == when) return static_cast<int>(i);
  Condition c;
  c.text = when;
  c.negate = when[0] == '!';
  const std::string path = when.substr(c.negate ? 1 : 0);
  const auto hash = path.find('#'), dot = path.rfind('.');
  const bool has_field = hash != std::string::npos && dot != std::string::npos && dot > hash;
  Component* comp = find_component_path(engine(), has_field ? path.substr(0, dot) : path);
  if (comp && has_field) {
    c.field = comp->type_info() ? comp->type_info()->field(path.substr(dot + 1)) : nullptr;
    // A field that is missing or not true/false is treated like a missing component, so both end
    // in the same warning.
    if (!c.field || !c.field->write(*comp).is_boolean()) comp = nullptr;
  }
  if (!comp) {
    log().warning("ControlsLegend: no component or true/false setting at \"" + path + "\"");
    return -1;
  }
  c.component = comp;
  // The masks have 64 bits, so 63 is the highest index the shifts can use.
  if (conditions_.size() >= 64) return -1;
  conditions_.push_back(std::move(c));
  condition_refs_.push_back(when);
  return static_cast<int>(conditions_.size() - 1);
}

void ControlsLegend::on_start() {
  resolved_.clear();
  conditions_.clear();
  condition_refs_.clear();
  for (const Row& r : rows) {
    Resolved out;
    bool ok = true;
    // resolve stands before "&& ok" so that it runs for every key, and each missing one gets its
    // own warning even after a failure.
    for (const std::string& ref : r.keys) ok = resolve(ref, out.chord) && ok;
    for (const std::string& ref : r.alt) ok = resolve(ref, out.alt) && ok;
    if (!ok) out.chord.clear();  // a row with a key missing is left out
    for (const std::string& w : r.when)
      if (const int c = resolve_condition(w); c >= 0) out.conditions |= std::uint64_t{1} << c;
    for (const std::string& w : r.widgets) {
      // A button that is not found still takes its place as an empty reference. pad_input_of gives
      // -1 for it, which makes write_text fall back from widgets to the row's pad text or keys.
      auto* b = dynamic_cast<UiButton*>(find_component_path(engine(), w + "#UiButton"));
      if (!b) log().warning("ControlsLegend: no button at \"" + w + "\"");
      out.widgets.emplace_back(b);
    }
    // Added even when the chord was cleared: write_text pairs resolved_[i] with rows[i], and a gap
    // would put texts beside the wrong keys.
    resolved_.push_back(std::move(out));
  }
  // Shown the first time the scene is entered; later entries start with it folded away.
  SaveStore& store = engine().store();
  const std::string key = seen_key(scene().name());
  // The mark is stored as soon as the legend is first shown, not when the player hides it, so the
  // next entry starts folded either way.
  shown_ = store.get(key) == 0;
  if (shown_) store.set(key, 1);
  // No device matches -1, so the first frame that shows the legend writes the text.
  written_for_ = -1;
  if (text) text->node().set_active(shown_);
}

bool ControlsLegend::shares_all_but_last(const std::vector<Part>& a, const std::vector<Part>& b) {
  // Chords of one key have nothing to share. For Z+RightArrow and Z+LeftArrow only the first part
  // is compared.
  if (a.size() != b.size() || a.size() < 2) return false;
  for (std::size_t p = 0; p + 1 < a.size(); ++p)
    if (a[p].keys != b[p].keys || std::string_view(a[p].stick) != b[p].stick) return false;
  return true;
}

std::string_view ControlsLegend::shown_name(Key key) const {
  const std::string_view name = key_name(key);
  if (!compact) return name;
  if (name == "UpArrow") return "\u2191";
  if (name == "DownArrow") return "\u2193";
  if (name == "LeftArrow") return "\u2190";
  if (name == "RightArrow") return "\u2192";
  return name;
}

// Joins the parts with "+" and the alternatives inside a part with "/", so a part with W and
// UpArrow reads "W/UpArrow". On a pad the names are the inputs mapped to each key, then the stick;
// otherwise they are the keys that now press it after the player's bindings.
void ControlsLegend::write_chord(std::span<const Part> chord, bool pad, std::string& out) const {
  const Input& in = engine().input();
  const PadMap* map = pad ? in.pad_map() : nullptr;
  for (std::size_t p = 0; p < chord.size(); ++p) {
    if (p > 0) out += "+";
    // Counted afresh for each part, so that a part for which no name was found gets a placeholder
    // instead of leaving a bare "+".
    std::size_t names = 0;
    auto name = [&](std::string_view n) {
      if (names++ > 0) out += "/";
      out += n;
    };
    for (const Key k : chord[p].keys) {
      if (map) {
        // The search does not stop at the first match, because several pad inputs may hold the
        // same key and each is named.
        for (int b = 0; b < kPadInputCount; ++b)
          if (map->keys[static_cast<std::size_t>(b)] == k) name(pad_input_name(b));
      } else if (const Key pressed = in.pressed_key_for(k)) {
        name(shown_name(pressed));
      }
    }
    if (pad && *chord[p].stick) name(chord[p].stick);
    if (names == 0) out += pad ? "(no button)" : "(no key)";
  }
}

int ControlsLegend::pad_input_of(const UiButton* button) const {
  const PadControls* pc = node().get<PadControls>();
  // The pad table comes from a PadControls on the legend's own node; without one no button has a
  // pad input.
  if (!pc || !button) return -1;
  for (int i = 0; i < kPadInputCount; ++i)
    if (pc->widgets()[static_cast<std::size_t>(i)].get() == button) return i;
  return -1;
}

void ControlsLegend::next_entry(std::string& out, int& on_line) const {
  // The heading counts as the first entry. With perLine 3, two entries follow it, the next starts
  // a new line and later lines hold three; with perLine 1 or less every entry gets its own line.
  if (on_line < std::max(perLine, 1)) {
    out += kEntryGap;
    ++on_line;
  } else {
    out += "\n";
    on_line = 1;
  }
}

void ControlsLegend::write_text(bool pad) {
  std::string out = pad ? "Controls (pad)  F1 hides" : "Controls  F1 hides";
  int on_line = 1;  // entries on the line being written
  for (std::size_t i = 0; i < rows.size() && i < resolved_.size(); ++i) {
    const Resolved& r = resolved_[i];
    // All of the row's bits must be set: conditions 101 with 100 holding gives 100, so the row is
    // skipped. A row without conditions has mask 0 and always passes.
    if (r.chord.empty() || (holding_ & r.conditions) != r.conditions) continue;
    // With a pad: the pad buttons of the row's on-screen buttons, when the table gives them.
    bool by_widget = pad && !r.widgets.empty();
    // One button without a pad input turns this off for the whole row, so a row is never half
    // buttons and half keys.
    for (const Ref<UiButton>& w : r.widgets) by_widget = by_widget && pad_input_of(w.get()) >= 0;
    if (by_widget) {
      next_entry(out, on_line);
      for (std::size_t w = 0; w < r.widgets.size(); ++w) {
        if (w > 0) out += " / ";
        out += pad_input_name(pad_input_of(r.widgets[w].get()));
      }
    } else if (pad && !rows[i].pad.empty()) {
      next_entry(out, on_line);
      out += rows[i].pad;
    } else {
      next_entry(out, on_line);
      write_chord(r.chord, pad, out);
    }
    // The second chord is written only after a first chord written as keys; the widgets or the pad
    // text already stand for the whole row.
    if (!r.alt.empty() && !by_widget && !(pad && !rows[i].pad.empty())) {
      if (compact && shares_all_but_last(r.chord, r.alt)) {
        // The shared keys once: "Z+→/←".
        out += "/";
        // write_chord counts parts from the start of the span it gets, so the lone last part is
        // written without a leading "+".
        write_chord(std::span(r.alt).last(1), pad, out);
      } else {
        out += " / ";
        write_chord(r.alt, pad, out);
      }
    }
    out += "  " + rows[i].text;
  }
  if (text) text->text = std::move(out);
}

void ControlsLegend::on_frame() {
  const Input& in = engine().input();
  // Handled before the check below, so a legend opened by this key has its text brought up to date
  // in the same frame.
  if (in.key_down(toggleKey)) Toggle();
  if (!shown_) return;
  // The text changes only with the device in use, the player's bindings or a mode.
  std::uint64_t holding = 0;
  // The bit order follows conditions_, the same order resolve_condition numbered them in.
  for (std::size_t i = 0; i < conditions_.size(); ++i)
    if (conditions_[i].holds()) holding |= std::uint64_t{1} << i;
  const int wanted = in.pad_in_use() ? 1 : 0;
  // While the legend is hidden these remembered values stay as they were, so any lasting change
  // made meanwhile is noticed once it is shown again.
  if (wanted == written_for_ && holding == holding_ && in.remap_changes() == remaps_written_)
    return;
  written_for_ = wanted;
  holding_ = holding;
  remaps_written_ = in.remap_changes();
  // Only the rewrite is timed: a frame that keeps the text costs a few comparisons, less than
  // reading the clock twice would (in a browser each read is a call out to the page).
  const auto started = std::chrono::steady_clock::now();
  write_text(wanted == 1);
  g_update_ms +=
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void ControlsLegend::Toggle() {
  shown_ = !shown_;
  if (text) text->node().set_active(shown_);
}

void ControlsLegend::describe(TypeBuilder<ControlsLegend>& t) {
  t.field("text", &ControlsLegend::text)
      .field("toggleKey", &ControlsLegend::toggleKey)
      .field("compact", &ControlsLegend::compact)
      .field("perLine", &ControlsLegend::perLine)
      .custom(
          "rows",
          [](ControlsLegend& c, const nlohmann::json& j, const LoadContext&) {
            // Errors in form are thrown while the scene file is read. Whether a path leads to a
            // component is only known in on_start, which warns instead.
            if (!j.is_array()) throw FieldError("expected a list of {text, keys}");
            c.rows.clear();
            auto refs = [](const nlohmann::json& list, std::vector<std::string>& out) {
              if (!list.is_array()) throw FieldError("\"keys\" and \"or\" are lists of keys");
              for (const auto& k : list) {
                if (!k.is_string()) throw FieldError("a key is PATH#Type.field or Type:name");
                out.push_back(k.get<std::string>());
              }
            };
            for (const auto& r : j) {
              if (!r.is_object() || !r.contains("text") || !r["text"].is_string() ||
                  !r.contains("keys"))
                throw FieldError("a row needs \"text\" and a list \"keys\"");
              Row row{r["text"].get<std::string>(), {}, {}, {}, {}, {}};
              if (r.contains("widgets")) refs(r["widgets"], row.widgets);
              if (r.contains("pad")) {
                if (!r["pad"].is_string()) throw FieldError("\"pad\" is a text");
                row.pad = r["pad"].get<std::string>();
              }
              refs(r["keys"], row.keys);
              if (r.contains("or")) refs(r["or"], row.alt);
              if (r.contains("when")) {
                const nlohmann::json& w = r["when"];
                if (w.is_string()) {
                  row.when.push_back(w.get<std::string>());
                } else {
                  if (!w.is_array()) throw FieldError("\"when\" is PATH#Type[.field] or a list");
                  refs(w, row.when);
                }
              }
              // Only the type's name is checked here, not the field, for the chords and the
              // conditions alike.
              for (const auto* list : {&row.keys, &row.alt, &row.when})
                for (const std::string& ref : *list) check_named_type(ref);
              // on_start appends "#UiButton" to the path itself, so a path that already names a
              // type is refused.
              for (const std::string& w : row.widgets)
                if (w.find('#') != std::string::npos)
                  throw FieldError("a widget is the path of a node with a UiButton, not \"" + w +
                                   "\"");
              c.rows.push_back(std::move(row));
            }
          },
          [](const ControlsLegend& c) {
            // Writes the form the reader accepts. Optional entries are left out when empty, which
            // reads back as empty, and a single "when" text comes back as a list of one.
            nlohmann::json j = nlohmann::json::array();
            for (const Row& r : c.rows) {
              nlohmann::json row = {{"text", r.text}, {"keys", r.keys}};
              if (!r.alt.empty()) row["or"] = r.alt;
              if (!r.when.empty()) row["when"] = r.when;
              if (!r.pad.empty()) row["pad"] = r.pad;
              if (!r.widgets.empty()) row["widgets"] = r.widgets;
              j.push_back(std::move(row));
            }
            return j;
          })
      .state("shown", [](const ControlsLegend& c) { return c.shown_; })
      .op("Toggle", &ControlsLegend::Toggle);
}

}  // namespace gw
