#pragma once
// Paint: `ColorPicker` sells and stores the chosen colour of the chosen vehicle ("TruckColor" +
// car id, car id = "TruckID") and paints the vehicle at once; `VehiclePaint`, on every truck the
// player drives, paints it from the stored index whenever the model starts. Its seven paint slots
// `mat1` to `mat7` are each the list of renderers of one painted part: painting a slot sets the
// main colour of every renderer in it (each renderer keeps its own material instance).
//
// A colour is bought once per vehicle: the first choice of a colour takes the paint cost through
// the money component (`boya`, 50 $) and stores it as owned (car id + "Paint" + colour index = 3);
// an owned colour, and the colour the vehicle wears (which becomes owned when another is chosen),
// is free to choose again. With too little
// money nothing changes: the error sound plays and the offer window says what was short.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"
#include "game/garage/accessories.h"
#include "game/garage/t_money.h"

namespace gw {

class VehiclePaint : public Component {
 public:
  static constexpr int kSlots = 7;
  std::vector<Ref<MeshRenderer>> mat1, mat2, mat3, mat4, mat5, mat6, mat7;
  std::vector<Color> Colors;   // the palette, as the garage's picker has it
  int carID = kChosenVehicle;  // the vehicle this model is; kChosenVehicle: stored "TruckID"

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
  Ref<T_Money> money;         // pays; empty: T_Money::instance
  Ref<UiText> refusalText;    // the offer window's line that says what was short; may be absent
  // One mark per colour (registered as "ownedMarks"): shown for the colours the chosen vehicle
  // owns or wears, so the player sees which are free. May be empty.
  std::vector<Ref<Node>> owned;

  static constexpr int kPaintCost = 50;  // what `boya` takes

  void on_start() override;  // shows the owned marks

  // Sells (once), stores colour index id for the chosen vehicle and paints it; an id outside the
  // palette is ignored (nothing stored, nothing painted).
  void SetColor(int id);

  static void describe(TypeBuilder<ColorPicker>& t);

 private:
  void show_owned();
};

// "TruckColor" + car id.
std::string color_key(int car_id);
// car id + "Paint" + colour index: 3 once that colour is bought for that vehicle.
std::string owned_color_key(int car_id, int color);
// "1,400 $": the money label's way of writing an amount.
std::string money_text(int amount);

void register_paint_types(Registry& r);

}  // namespace gw
