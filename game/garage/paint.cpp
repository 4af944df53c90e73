/*
 * Sells colours and turns a stored colour index into paint on the vehicle. The picker checks the
 * balance, charges, marks the colour owned and only then stores the index under the car's key; a
 * starting vehicle reads its colour from a key built the same way. The two classes hold no
 * reference to each other: they meet through the store and through the node tagged "Player".
 */
#include "game/garage/paint.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"
#include "game/garage/money_math.h"

namespace gw {

namespace {
// Any other stored value counts as not owned.
constexpr int kOwned = 3;
}

std::string color_key(int car_id) {
  return "TruckColor" + std::to_string(car_id);
}

std::string owned_color_key(int car_id, int color) {
  return std::to_string(car_id) + "Paint" + std::to_string(color);
}

std::string money_text(int amount) {
  char buf[16];
  const std::size_t n = format_money(amount, buf, sizeof buf);
  return std::string(buf, n) + " $";
}

std::vector<Ref<MeshRenderer>>& VehiclePaint::slot(int i) {
  std::vector<Ref<MeshRenderer>>* slots[kSlots] = {&mat1, &mat2, &mat3, &mat4, &mat5, &mat6, &mat7};
  return *slots[i];
}

// The cast only lets both overloads share one table; this one hands the list back read-only.
const std::vector<Ref<MeshRenderer>>& VehiclePaint::slot(int i) const {
  return const_cast<VehiclePaint*>(this)->slot(i);
}

void VehiclePaint::on_start() {
  const int car = carID == kChosenVehicle ? engine().store().get("TruckID") : carID;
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
  // Empty references are skipped, so the answer comes from the first renderer that is still there.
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
      .field("Colors", &C::Colors)
      .field("carID", &C::carID);
}

void ColorPicker::on_start() {
  show_owned();
}

void ColorPicker::show_owned() {
  if (owned.empty()) return;
  const SaveStore& store = engine().store();
  const int car = store.get("TruckID");
  const int worn = store.get(color_key(car));
  for (std::size_t i = 0; i < owned.size(); ++i)
    if (Node* mark = owned[i].get()) {
      const int c = static_cast<int>(i);
      // The worn colour is tested separately because its own key may not be written yet: SetColor
      // marks it owned only when another colour is chosen.
      mark->set_active(c == worn || store.get(owned_color_key(car, c)) == kOwned);
    }
}

void ColorPicker::SetColor(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= Colors.size()) return;
  SaveStore& store = engine().store();
  const int car = store.get("TruckID");
  // A colour not yet owned is bought first; the colour worn counts as owned.
  const std::string key = owned_color_key(car, id);
  if (store.get(key) != kOwned && store.get(color_key(car)) != id) {
    T_Money* m = money ? money.get() : T_Money::instance.get();
    if (!m) {
      log().warning("ColorPicker: no money component in the scene; colour " + std::to_string(id) +
                    " not sold");
      return;
    }
    // Read from the store, because the component's totalMoney is a copy that can lag behind it.
    const int balance = store.get(m->totalMoneyKey);
    if (balance < kPaintCost) {
      m->UpdateDisplay();  // as boya does when it takes nothing
      m->PlayAudio(1);
      if (UiText* t = refusalText.get())
        t->text = "A new colour: " + money_text(kPaintCost) + "\nYou have " + money_text(balance);
      if (Node* offer = m->showOfferWindow.get()) offer->set_active(true);
      return;
    }
    // boya reports no result and takes a fixed 50 of its own, so kPaintCost must stay equal to
    // that. Were it 40, a balance of 45 would pass the check, boya would take nothing and the
    // colour would still become owned.
    m->boya();
    store.set(key, kOwned);
    m->PlayAudio(0);
  }
  // The colour worn so far stays the vehicle's: free to choose again.
  const int worn = store.get(color_key(car));
  if (worn != id && store.get(owned_color_key(car, worn)) != kOwned)
    store.set(owned_color_key(car, worn), kOwned);
  // 1.
  store.set(color_key(car), id);
  show_owned();
  // 2. Each material of the player's VehiclePaint, looked up again for each.
  for (int i = 0; i < VehiclePaint::kSlots; ++i) {
    Node* player = engine().find_tag("Player");
    VehiclePaint* paint = player ? player->get_in_children<VehiclePaint>() : nullptr;
    // The choice is already stored by now, so with no vehicle to paint only the immediate repaint
    // is skipped.
    if (!paint) return;
    paint->set_main_color(i, Colors[static_cast<std::size_t>(id)]);
  }
}

void ColorPicker::describe(TypeBuilder<ColorPicker>& t) {
  t.field("Colors", &ColorPicker::Colors)
      .field("money", &ColorPicker::money)
      .field("refusalText", &ColorPicker::refusalText)
      .field("ownedMarks", &ColorPicker::owned)
      .op("SetColor", &ColorPicker::SetColor);
}

void register_paint_types(Registry& r) {
  r.add<VehiclePaint>("VehiclePaint");
  r.add<ColorPicker>("ColorPicker");
}

}  // namespace gw
