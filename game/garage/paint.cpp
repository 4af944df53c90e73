#include "game/garage/paint.h"

#include <string>

#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"

namespace gw {

std::string color_key(int car_id) {
  return "TruckColor" + std::to_string(car_id);
}

std::vector<Ref<MeshRenderer>>& VehiclePaint::slot(int i) {
  std::vector<Ref<MeshRenderer>>* slots[kSlots] = {&mat1, &mat2, &mat3, &mat4, &mat5, &mat6, &mat7};
  return *slots[i];
}

const std::vector<Ref<MeshRenderer>>& VehiclePaint::slot(int i) const {
  return const_cast<VehiclePaint*>(this)->slot(i);
}

void VehiclePaint::on_start() {
  const int car = engine().store().get("TruckID");
  const int index = engine().store().get(color_key(car));
  if (index < 0 || static_cast<std::size_t>(index) >= Colors.size()) return;
  for (int i = 0; i < kSlots; ++i) set_main_color(i, Colors[static_cast<std::size_t>(index)]);
}

void VehiclePaint::set_main_color(int i, Color c) {
  if (i < 0 || i >= kSlots) return;
  for (const Ref<MeshRenderer>& r : slot(i))
    if (MeshRenderer* m = r.get()) m->material().set_main_color(c);
}

Color VehiclePaint::main_color(int i) const {
  if (i < 0 || i >= kSlots) return Color{0, 0, 0, 1};
  for (const Ref<MeshRenderer>& r : slot(i))
    if (const MeshRenderer* m = r.get()) return m->material().main_color();
  return Color{0, 0, 0, 1};
}

void VehiclePaint::describe(TypeBuilder<VehiclePaint>& t) {
  using C = VehiclePaint;
  t.field("mat1", &C::mat1)
      .field("mat2", &C::mat2)
      .field("mat3", &C::mat3)
      .field("mat4", &C::mat4)
      .field("mat5", &C::mat5)
      .field("mat6", &C::mat6)
      .field("mat7", &C::mat7)
      .field("Colors", &C::Colors);
}

void ColorPicker::SetColor(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= Colors.size()) return;
  // 1.
  SaveStore& store = engine().store();
  store.set(color_key(store.get("TruckID")), id);
  // 2. Each material of the player's VehiclePaint, looked up again for each.
  for (int i = 0; i < VehiclePaint::kSlots; ++i) {
    Node* player = engine().find_tag("Player");
    VehiclePaint* paint = player ? player->get_in_children<VehiclePaint>() : nullptr;
    if (!paint) return;
    paint->set_main_color(i, Colors[static_cast<std::size_t>(id)]);
  }
}

void ColorPicker::describe(TypeBuilder<ColorPicker>& t) {
  t.field("Colors", &ColorPicker::Colors).op("SetColor", &ColorPicker::SetColor);
}

void register_paint_types(Registry& r) {
  r.add<VehiclePaint>("VehiclePaint");
  r.add<ColorPicker>("ColorPicker");
}

}  // namespace gw
