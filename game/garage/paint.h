#pragma once
// Paint: `ColorPicker` stores the chosen colour index of the chosen vehicle ("TruckColor" + car
// id, car id = "TruckID") and paints the vehicle at once; `VehiclePaint`, on the vehicle model,
// paints it from the stored index whenever the model starts. Its seven paint slots `mat1` to
// `mat7` are each the list of renderers of one painted part: painting a slot sets the main
// colour of every renderer in it (each renderer keeps its own material instance).
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class VehiclePaint : public Component {
 public:
  static constexpr int kSlots = 7;
  std::vector<Ref<MeshRenderer>> mat1, mat2, mat3, mat4, mat5, mat6, mat7;
  std::vector<Color> Colors;  // the palette, as the garage's picker has it

  // Paints every slot with Colors[stored index]; an index outside the palette changes nothing.
  void on_start() override;
  // Slot 0 to 6 (mat1 to mat7).
  void set_main_color(int slot, Color c);
  Color main_color(int slot) const;  // the first renderer's, black when the slot is empty

  static void describe(TypeBuilder<VehiclePaint>& t);

 private:
  std::vector<Ref<MeshRenderer>>& slot(int i);
  const std::vector<Ref<MeshRenderer>>& slot(int i) const;
};

class ColorPicker : public Component {
 public:
  std::vector<Color> Colors;  // the palette; element i is colour index i

  // Stores colour index id for the chosen vehicle and paints it; an id outside the palette is
  // ignored (nothing stored, nothing painted).
  void SetColor(int id);

  static void describe(TypeBuilder<ColorPicker>& t);
};

// "TruckColor" + car id.
std::string color_key(int car_id);

void register_paint_types(Registry& r);

}  // namespace gw
