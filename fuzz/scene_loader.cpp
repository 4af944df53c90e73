// Scene files: any bytes load or are refused with a SceneError; a scene that loads is entered and
// runs a few frames with physics. The scene files' JSON reader also agrees with nlohmann's parser
// on every text: what one reads the other reads to the same document, what one refuses as not
// JSON the other refuses.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/engine.h"
#include "engine/serial/json_text.h"
#include "engine/serial/scene_file.h"
#include "game/register_all.h"

namespace {

// The same document, kinds of number included.
bool same(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || !same(*it, b.at(it.key()))) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], b[i])) return false;
    return true;
  }
  if (a.is_number_float())
    return a.get<double>() == b.get<double>() &&
           std::signbit(a.get<double>()) == std::signbit(b.get<double>());
  return a == b;
}

void check_reader_agrees(const std::string& text) {
  const nlohmann::json theirs = nlohmann::json::parse(text, nullptr, false);
  try {
    const nlohmann::json ours = gw::parse_json_text(text, 512);
    if (theirs.is_discarded() || !same(ours, theirs)) std::abort();
  } catch (const gw::JsonTextError& e) {
    // A key given twice or deep nesting is ours to refuse; not JSON must be not JSON to both.
    if (e.kind == gw::JsonTextError::Kind::Syntax && !theirs.is_discarded()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    gw::register_game_types();
    return true;
  }();
  (void)registered;
  const std::string text(reinterpret_cast<const char*>(data), size);
  check_reader_agrees(text);
  gw::Engine engine;
  engine.set_physics(gw::make_physics_world());
  std::unique_ptr<gw::Scene> scene;
  try {
    scene = gw::load_scene_json(engine, "fuzz", text, "fuzz.json");
  } catch (const gw::SceneError&) {
    return 0;
  }
  engine.enter_scene(std::move(scene));
  for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60);
  gw::log().clear();
  return 0;
}
