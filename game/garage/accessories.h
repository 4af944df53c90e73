#pragma once
// Accessories: item holders on the vehicle model (`T_Exhaust`, `T_Guard`, `T_Horn`) show the one
// item stored as mounted; selection panels (`T_ExhaustSelection`, ...) show prices and locks,
// preview a tapped item, mount it when owned and otherwise open the shop's purchase window.
// `AccessoryShop` buys the item through the money component. Keys:
//   owned    car id + kind + item index   ("0Exhaust2"), 3 = owned
//   mounted  car id + kind + "ID"         ("0ExhaustID"), the item index
// An index outside its list (a stored mounted index, a button's argument) is never read past the
// end: a holder then shows item 0, a selection ignores the tap.
//
// The same holders sit on every truck the player drives (the garage's model, the yard, the
// driving levels, the crane sites), so a purchase shows at the next scene load. A `carID` of
// kChosenVehicle stands for the vehicle chosen in the menu (stored "TruckID").
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"
#include "game/garage/t_money.h"

namespace gw {

enum class ItemType { Ring = 0, Horn = 1, Guard = 2, Roof = 3, Exhaust = 4 };
template <>
struct EnumNames<ItemType> {
  static constexpr const char* names[] = {"Ring", "Horn", "Guard", "Roof", "Exhaust"};
};

// A holder's or paint's car id that means "the chosen vehicle" (stored "TruckID").
inline constexpr int kChosenVehicle = -1;

// The store keys of a kind.
std::string owned_key(int car_id, ItemType kind, int item);
std::string mounted_key(int car_id, ItemType kind);

// What the three holders share. `items` is registered under each kind's list name.
class AccessoryHolder : public Component {
 public:
  int carID = 0;                 // the vehicle this model is; kChosenVehicle: stored "TruckID"
  std::vector<Ref<Node>> items;  // element i is item index i

  explicit AccessoryHolder(ItemType kind) : kind_(kind) {}
  ItemType kind() const { return kind_; }
  // carID, with kChosenVehicle read from the store.
  int car_id() const;
  // Shows the stored mounted item (item 0 when the stored index is outside the list).
  void on_start() override;
  // Hides every item, then sets item id's active state to `state` (a missing item is skipped).
  // An id outside the list changes nothing.
  void set_item(int id, bool state);

 private:
  ItemType kind_;
};

class T_Exhaust : public AccessoryHolder {
 public:
  static constexpr ItemType kKind = ItemType::Exhaust;
  T_Exhaust() : AccessoryHolder(kKind) {}
  void SetExhaust(int id, bool state) { set_item(id, state); }
};
class T_Guard : public AccessoryHolder {
 public:
  static constexpr ItemType kKind = ItemType::Guard;
  T_Guard() : AccessoryHolder(kKind) {}
  void SetGuard(int id, bool state) { set_item(id, state); }
};
class T_Horn : public AccessoryHolder {
 public:
  static constexpr ItemType kKind = ItemType::Horn;
  T_Horn() : AccessoryHolder(kKind) {}
  void SetHorn(int id, bool state) { set_item(id, state); }
};

class AccessoryShop : public Component {
 public:
  Ref<Node> shopWindow;  // the purchase window
  int carID = 0;         // the item on offer: vehicle, index, kind
  int itemID = 0;
  ItemType itemType = ItemType::Exhaust;
  Ref<T_Money> money;  // pays; empty: T_Money::instance
  std::vector<int> exhaustPrice;
  std::vector<Ref<Node>> exhaustLocks;
  std::vector<Ref<UiText>> exhaustPriceTexts;
  std::vector<int> guardPrice;
  std::vector<Ref<Node>> guardLocks;
  std::vector<Ref<UiText>> guardPriceTexts;
  std::vector<int> hornPrice;
  std::vector<Ref<Node>> hornLocks;
  std::vector<Ref<UiText>> hornPriceTexts;
  // What the windows say. The item names of each kind, in item order, name the item on offer
  // ("Tall stack"); offerText is the purchase window's
  // line, rewritten for every offer; refusalText is the offer window's line that says what was
  // short. Either text may be absent.
  std::vector<std::string> exhaustNames, guardNames, hornNames;
  Ref<UiText> offerText;
  Ref<UiText> refusalText;

  // The lists of a kind (nullptr for the kinds this shop does not sell: rings, roofs).
  const std::vector<int>* prices(ItemType kind) const;
  const std::vector<Ref<Node>>* locks(ItemType kind) const;
  const std::vector<Ref<UiText>>* price_texts(ItemType kind) const;
  const std::vector<std::string>* names(ItemType kind) const;
  // Item `item` of `kind` as the windows name it: "the Tall stack", or "this item" when the
  // list has no name for it.
  std::string item_name(ItemType kind, int item) const;

  // Puts item `item` of `kind` for vehicle `car` on offer: the purchase window opens and names
  // the item and its price.
  void offer(int car, ItemType kind, int item);

  // The purchase window's buy button: buys item itemID of kind itemType for vehicle carID.
  void Buy();
  // Its cancel button.
  void Close();

  static void describe(TypeBuilder<AccessoryShop>& t);

 private:
  void refresh_panel_of(ItemType kind);  // the kind's panel redraws its locks and marks
};

// A selection panel of one kind; `Holder` is its item holder type.
template <class Holder>
class AccessorySelection : public Component {
 public:
  Ref<Holder> holder;  // registered under the kind's field name; replaced by a scene lookup

  // One mark per item (registered as "fittedMarks"): the mark of the mounted item shows, the
  // others hide. May be empty.
  std::vector<Ref<Node>> fitted;

  void on_start() override;
  void UpdateLocks();  // also sets the fitted marks
  void select(int id);

 protected:
  void show_fitted(int mounted);

  Ref<AccessoryShop> tShop;  // found at start
};

class T_ExhaustSelection : public AccessorySelection<T_Exhaust> {
 public:
  void SelectExhaust(int id) { select(id); }
};
class T_GuardSelection : public AccessorySelection<T_Guard> {
 public:
  void SelectGuard(int id) { select(id); }
};
class T_HornSelection : public AccessorySelection<T_Horn> {
 public:
  void SelectHorn(int id) { select(id); }
};

void register_accessory_types(Registry& r);

}  // namespace gw
