#include "game/effects/traffic.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

float linear_to_gamma_space(float v) {
  if (v <= 0) return 0;
  if (v <= 0.0031308f) return 12.92f * v;
  return 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

namespace {

void set_emission_gi(const Ref<MeshRenderer>& r, Color c) {
  if (r) r->material().set_color("_EmissiveGI", c);
}

// The first light on the node or below it, inactive ones included.
LightSource* first_child_light(const Ref<Node>& n) {
  return n ? n->get_in_children<LightSource>(true) : nullptr;
}

}  // namespace

void Traffic::on_start() {
  pointLight = first_child_light(trafficLight);
  interior_unit = node().get<MeshRenderer>();
  exterior_unit = trafficLight ? trafficLight->get<MeshRenderer>() : nullptr;
  r_orangeLamp = orangeLight ? orangeLight->get<MeshRenderer>() : nullptr;
  spotLight = first_child_light(orangeLight);
}

void Traffic::ToggleGarageGates() {
  // 1. The state.
  isOpen = !isOpen;
  // 2. The orange lamp.
  start_routine("OrangeLight", OrangeLight());
  // 3. The emission picture of both units.
  const TextureRef& picture = isOpen ? open : closed;
  if (interior_unit) interior_unit->material().set_texture("_EmissionMap", picture);
  if (exterior_unit) exterior_unit->material().set_texture("_EmissionMap", picture);
  // 4. Their emissive global illumination.
  const float g = linear_to_gamma_space(7);
  set_emission_gi(interior_unit, Color{g, 0, 0, g});
  set_emission_gi(exterior_unit, Color{g, 0, 0, g});
  // 5. The status lamp: red while open, green while closed.
  if (pointLight) pointLight->color = isOpen ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1};
  // 6. The gate.
  if (garageDoor) garageDoor->set_bool("open", isOpen);
}

StagedRoutine Traffic::OrangeLight() {
  // 1. On, bright orange.
  if (spotLight) spotLight->set_enabled(true);
  const float k = linear_to_gamma_space(10);
  Color c{k * 255 / 255.0f, k * 235 / 255.0f, k * 4 / 255.0f, k * 255 / 255.0f};
  if (r_orangeLamp) r_orangeLamp->material().set_color("_EmissionColor", c);
  set_emission_gi(r_orangeLamp, c);
  // 2. Three seconds.
  co_await wait_seconds(3);
  // 3. Dimmed to almost nothing, and the spot light out.
  const float d = linear_to_gamma_space(0.0001f);
  c = Color{c.r * d, c.g * d, c.b * d, c.a * d};
  if (r_orangeLamp) r_orangeLamp->material().set_color("_EmissionColor", c);
  set_emission_gi(r_orangeLamp, c);
  if (spotLight) spotLight->set_enabled(false);
}

void Traffic::describe(TypeBuilder<Traffic>& t) {
  using T = Traffic;
  t.field("open", &T::open)
      .field("closed", &T::closed)
      .field("trafficLight", &T::trafficLight)
      .field("orangeLight", &T::orangeLight)
      .field("garageDoor", &T::garageDoor)
      .field("isOpen", &T::isOpen)
      .field("pointLight", &T::pointLight)
      .field("spotLight", &T::spotLight)
      .field("interior_unit", &T::interior_unit)
      .field("exterior_unit", &T::exterior_unit)
      .field("r_orangeLamp", &T::r_orangeLamp)
      .op("ToggleGarageGates", &T::ToggleGarageGates);
}

}  // namespace gw
