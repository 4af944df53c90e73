#pragma once
// Accessories: item holders on the vehicle model (`T_Exhaust`, `T_Guard`, `T_Horn`) show the one
// item stored as mounted; selection panels (`T_ExhaustSelection`, ...) show prices and locks,
// preview a tapped item, mount it when owned and otherwise open the shop's purchase window.
// `AccessoryShop` buys the item through the money component. Keys:
//   owned    car id + kind + item index   ("0Exhaust2"), 3 = owned
//   mounted  car id + kind + "ID"         ("0ExhaustID"), the item index
// An index outside its list (a stored mounted index, a button's argument) is never read past the
// end: a holder then shows item 0, a selection ignores the tap.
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

// The store keys of a kind.
std::string owned_key(int car_id, ItemType kind, int item);
std::string mounted_key(int car_id, ItemType kind);

// What the three holders share. `items` is registered under each kind's list name.
class AccessoryHolder : public Component {
 public:
  int carID = 0;                 // the vehicle this model is
  std::vector<Ref<Node>> items;  // element i is item index i

  explicit AccessoryHolder(ItemType kind) : kind_(kind) {}
  ItemType kind() const { return kind_; }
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

  // The lists of a kind (nullptr for the kinds this shop does not sell: rings, roofs).
  const std::vector<int>* prices(ItemType kind) const;
  const std::vector<Ref<Node>>* locks(ItemType kind) const;
  const std::vector<Ref<UiText>>* price_texts(ItemType kind) const;

  // The purchase window's buy button: buys item itemID of kind itemType for vehicle carID.
  void Buy();
  // Its cancel button.
  void Close();

  static void describe(TypeBuilder<AccessoryShop>& t);
};

// A selection panel of one kind; `Holder` is its item holder type.
template <class Holder>
class AccessorySelection : public Component {
 public:
  Ref<Holder> holder;  // registered under the kind's field name; replaced by a scene lookup

  void on_start() override;
  void UpdateLocks();
  void select(int id);

 protected:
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
