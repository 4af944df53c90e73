/*
 * Helpers that look up stand parts, compute the lamp pulse and write material properties. The
 * caller owns the references; a Stand only points at them, to be filled by find_stand and read
 * later by update_stand. The setters reach the material through material_of, which lets a part
 * without a node or renderer be passed over without a log line.
 */
#include "game/effects/holo_parts.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace gw::holo {

float pulse(float intensity, float blinks_per_second, float elapsed) {
  constexpr float kTwoPi = 6.283185307179586f;
  // The cosine is lifted from -1..1 to 0..1 before scaling: intensity 2 at 1 blink per second
  // gives 2 at 0 s, 1 at 0.25 s and 0 at 0.5 s.
  return intensity * (std::cos(kTwoPi * blinks_per_second * elapsed) + 1.0f) * 0.5f;
}

RenderMaterial* material_of(const Ref<Node>& part) {
  if (!part) return nullptr;
  MeshRenderer* r = part->get<MeshRenderer>();
  return r ? &r->material() : nullptr;
}

void set_color(const Ref<Node>& part, std::string_view property, Color c) {
  if (RenderMaterial* m = material_of(part)) m->set_color(property, c);
}

void set_float(const Ref<Node>& part, std::string_view property, float v) {
  if (RenderMaterial* m = material_of(part)) m->set_float(property, v);
}

bool set_texture(const Ref<Node>& part, std::string_view property,
                 const std::vector<TextureRef>& list, int index, bool& warned,
                 std::string_view owner, std::string_view list_name) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    // The flag belongs to the caller, so the message appears once per owner rather than on every
    // failed call.
    if (!warned) {
      warned = true;
      log().warning(std::string(owner) + ": texture " + std::to_string(index) + " of \"" +
                    std::string(list_name) + "\" is wanted but the list holds " +
                    std::to_string(list.size()) + "; the picture stays as it is");
    }
    return false;
  }
  RenderMaterial* m = material_of(part);
  if (!m) return false;
  m->set_texture(property, list[static_cast<std::size_t>(index)]);
  return true;
}

// The Stand is const but its pointers are written through, so all four must be non-null.
void find_stand(Node& root, std::string_view side, const Stand& stand) {
  const std::string s(side);
  auto at = [&](const std::string& path) {
    Node* n = root.find(path);
    return Ref<Node>(n);
  };
  *stand.group = at(s);
  *stand.main = at(s + "/Main");
  *stand.top = at(s + "/Top");
  *stand.bottom = at(s + "/Bottom");
}

void update_stand(bool show, const Stand& stand, Color main_color, Color lamp_color, float p) {
  Ref<Node>& group = *stand.group;
  // A hidden stand returns before any colour is written; its emission is brought up to date in the
  // call that shows it again.
  if (!show) {
    if (group && group->active_self()) group->set_active(false);
    return;
  }
  if (group && !group->active_self()) group->set_active(true);
  // With p up to the peak intensity, channels can pass 1: a white lamp at p = 2 emits 2 in each,
  // alpha included.
  const Color lamp{lamp_color.r * p, lamp_color.g * p, lamp_color.b * p, lamp_color.a * p};
  set_color(*stand.main, "_EmissionColor", main_color);
  set_color(*stand.top, "_EmissionColor", lamp);
  set_color(*stand.bottom, "_EmissionColor", lamp);
}

}  // namespace gw::holo
