#include "game/shell/controls_legend.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/scene_file.h"

namespace gw {

namespace {
double g_update_ms = 0;
}

double ControlsLegend::update_ms() {
  return g_update_ms;
}

void ControlsLegend::on_start() {
  resolved_.clear();
  for (const Row& r : rows) {
    std::vector<Key> keys;
    for (const std::string& ref : r.keys) {
      const auto hash = ref.find('#'), dot = ref.rfind('.');
      Component* c = hash == std::string::npos || dot == std::string::npos || dot < hash
                         ? nullptr
                         : find_component_path(engine(), std::string_view(ref).substr(0, dot));
      const FieldInfo* f =
          c && c->type_info() ? c->type_info()->field(ref.substr(dot + 1)) : nullptr;
      const nlohmann::json v = f ? f->write(*c) : nlohmann::json();
      const auto k = v.is_string() ? key_from_name(v.get<std::string>()) : std::nullopt;
      if (!k) {
        log().warning("ControlsLegend: no key setting at \"" + ref + "\"");
        continue;
      }
      keys.push_back(*k);
    }
    resolved_.push_back(std::move(keys));
  }
  if (text) text->node().set_active(shown_);
}

void ControlsLegend::write_text(bool pad) {
  const PadMap* map = engine().input().pad_map();
  std::string out = pad ? "Controls (pad)   F1 hides\n" : "Controls   F1 hides\n";
  for (std::size_t i = 0; i < rows.size() && i < resolved_.size(); ++i) {
    std::string keys;
    for (const Key k : resolved_[i]) {
      if (!keys.empty()) keys += " + ";
      std::string_view name = key_name(k);
      if (pad && map)
        for (int b = 0; b < kPadInputCount; ++b)
          if (map->keys[static_cast<std::size_t>(b)] == k) name = pad_input_name(b);
      keys += name;
    }
    out += keys + ": " + rows[i].text + "\n";
  }
  if (text) text->text = out;
}

void ControlsLegend::on_frame() {
  const auto started = std::chrono::steady_clock::now();
  struct Clock {
    std::chrono::steady_clock::time_point t0;
    ~Clock() {
      g_update_ms +=
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
  } clock{started};
  const Input& in = engine().input();
  if (in.key_down(toggleKey)) Toggle();
  if (!shown_) return;
  const int wanted = in.pad_in_use() ? 1 : 0;
  if (wanted == written_for_) return;  // the text changes only with the device in use
  written_for_ = wanted;
  write_text(wanted == 1);
}

void ControlsLegend::Toggle() {
  shown_ = !shown_;
  if (text) text->node().set_active(shown_);
}

void ControlsLegend::describe(TypeBuilder<ControlsLegend>& t) {
  t.field("text", &ControlsLegend::text)
      .field("toggleKey", &ControlsLegend::toggleKey)
      .custom(
          "rows",
          [](ControlsLegend& c, const nlohmann::json& j, const LoadContext&) {
            if (!j.is_array()) throw FieldError("expected a list of {text, keys}");
            c.rows.clear();
            for (const auto& r : j) {
              if (!r.is_object() || !r.contains("text") || !r["text"].is_string() ||
                  !r.contains("keys") || !r["keys"].is_array())
                throw FieldError("a row needs \"text\" and a list \"keys\"");
              Row row{r["text"].get<std::string>(), {}};
              for (const auto& k : r["keys"]) {
                if (!k.is_string()) throw FieldError("a key is PATH#Type.field");
                row.keys.push_back(k.get<std::string>());
              }
              c.rows.push_back(std::move(row));
            }
          },
          [](const ControlsLegend& c) {
            nlohmann::json j = nlohmann::json::array();
            for (const Row& r : c.rows) j.push_back({{"text", r.text}, {"keys", r.keys}});
            return j;
          })
      .state("shown", [](const ControlsLegend& c) { return c.shown_; })
      .op("Toggle", &ControlsLegend::Toggle);
}

}  // namespace gw
