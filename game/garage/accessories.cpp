/*
 * Ties the accessories on the vehicle model, the selection panels and the shop together through
 * the save store, whose keys are built in one place here. A tap reaches select(), which previews
 * the item on the holder and then either stores it as mounted or passes it to offer(). offer()
 * leaves vehicle, kind and index in the shop's fields, and Buy() works from those fields alone.
 * After a purchase Buy() has the kind's panel read the store again, so the store must be written
 * before that call.
 */
#include "game/garage/accessories.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"
#include "game/garage/paint.h"

namespace gw {

namespace {

// Ownership is an exact match: UpdateLocks and select compare with ==, so another stored number
// counts as not owned.
constexpr int kOwned = 3;

// The enum's number is the index, so enum and table must keep the same order: Exhaust is 4 and
// names[4] is "Exhaust". The word goes into the store keys, so renaming an entry would cut
// existing saves off from their items.
const char* kind_word(ItemType kind) {
  return EnumNames<ItemType>::names[static_cast<int>(kind)];
}

// Only a first letter from a to z changes: "the Tall stack" becomes "The Tall stack".
std::string capitalised(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// Negative numbers are turned away before the cast to an unsigned type. An empty list has no valid
// index, not even 0.
bool in_range(int i, std::size_t size) {
  return i >= 0 && static_cast<std::size_t>(i) < size;
}

}  // namespace

// The kind's word keeps the two numbers apart without a separator: car 1, item 12 gives
// "1Exhaust12", and car 11, item 2 gives "11Exhaust2".
std::string owned_key(int car_id, ItemType kind, int item) {
  return std::to_string(car_id) + kind_word(kind) + std::to_string(item);
}

// An owned key ends in the item's number and this one in "ID", so the two can never be the same
// key.
std::string mounted_key(int car_id, ItemType kind) {
  return std::to_string(car_id) + kind_word(kind) + "ID";
}

// --- holders ---------------------------------------------------------------------------------

int AccessoryHolder::car_id() const {
  // Read at each call and not kept, so a holder set to kChosenVehicle follows a later change of
  // the stored id.
  return carID == kChosenVehicle ? engine().store().get("TruckID") : carID;
}

void AccessoryHolder::on_start() {
  int id = engine().store().get(mounted_key(car_id(), kind_));
  // The fallback is for display only; the store keeps its number. In an empty list 0 is out of
  // range too, and set_item then changes nothing.
  if (!in_range(id, items.size())) id = 0;
  set_item(id, true);
}

void AccessoryHolder::set_item(int id, bool state) {
  if (!in_range(id, items.size())) return;
  // Hiding the whole list first means nobody has to remember which item was showing. With state
  // false nothing is left visible.
  for (const Ref<Node>& item : items)
    if (Node* n = item.get()) n->set_active(false);
  if (Node* n = items[static_cast<std::size_t>(id)].get()) n->set_active(state);
}

// --- the shop --------------------------------------------------------------------------------

const std::vector<int>* AccessoryShop::prices(ItemType kind) const {
  // The four list getters use the same switch, and a kind added to one belongs in all of them: the
  // panels dereference prices, locks and price_texts without a null test, relying on their kind
  // being one the shop sells. The pointers lead into this component, so they are valid only while
  // it lives.
  switch (kind) {
    case ItemType::Exhaust:
      return &exhaustPrice;
    case ItemType::Guard:
      return &guardPrice;
    case ItemType::Horn:
      return &hornPrice;
    default:
      return nullptr;
  }
}

// Lock and price lists are filled separately and may differ in length, so users check an index
// against each list they read.
const std::vector<Ref<Node>>* AccessoryShop::locks(ItemType kind) const {
  switch (kind) {
    case ItemType::Exhaust:
      return &exhaustLocks;
    case ItemType::Guard:
      return &guardLocks;
    case ItemType::Horn:
      return &hornLocks;
    default:
      return nullptr;
  }
}

const std::vector<Ref<UiText>>* AccessoryShop::price_texts(ItemType kind) const {
  switch (kind) {
    case ItemType::Exhaust:
      return &exhaustPriceTexts;
    case ItemType::Guard:
      return &guardPriceTexts;
    case ItemType::Horn:
      return &hornPriceTexts;
    default:
      return nullptr;
  }
}

const std::vector<std::string>* AccessoryShop::names(ItemType kind) const {
  switch (kind) {
    case ItemType::Exhaust:
      return &exhaustNames;
    case ItemType::Guard:
      return &guardNames;
    case ItemType::Horn:
      return &hornNames;
    default:
      return nullptr;
  }
}

std::string AccessoryShop::item_name(ItemType kind, int item) const {
  // The result starts in lower case to fit inside a sentence; callers that begin a line with it
  // pass it through capitalised().
  const std::vector<std::string>* list = names(kind);
  if (list && in_range(item, list->size()) && !(*list)[static_cast<std::size_t>(item)].empty())
    return "the " + (*list)[static_cast<std::size_t>(item)];
  return "this item";
}

void AccessoryShop::offer(int car, ItemType kind, int item) {
  // These three fields are all that Buy knows of the offer. They are set, and the window opens,
  // even for an item without a price; the text then says so and Buy turns it down.
  carID = car;
  itemID = item;
  itemType = kind;
  if (UiText* t = offerText.get()) {
    const std::vector<int>* list = prices(kind);
    if (list && in_range(item, list->size()))
      t->text = "Buy " + item_name(kind, item) + "\nfor " +
                money_text((*list)[static_cast<std::size_t>(item)]) + "?";
    else
      t->text = capitalised(item_name(kind, item)) + " is not on sale.";
  }
  if (Node* w = shopWindow.get()) w->set_active(true);
}

void AccessoryShop::Buy() {
  const std::vector<int>* list = prices(itemType);
  // Tested again because offer() also accepts items without a price, and the fields can be set by
  // other means than offer(). Nothing has been changed yet at this point.
  if (!list || !in_range(itemID, list->size())) {
    log().warning(std::string("AccessoryShop: no ") + kind_word(itemType) + " item " +
                  std::to_string(itemID) + " on sale");
    return;
  }
  T_Money* m = money ? money.get() : T_Money::instance.get();
  if (!m) {
    log().warning("AccessoryShop: no money component in the scene; nothing bought");
    return;
  }
  SaveStore& store = engine().store();
  const int price = (*list)[static_cast<std::size_t>(itemID)];
  // The balance read fresh: a reward paid earlier in this frame counts.
  const long long balance = store.get(m->totalMoneyKey);
  // The long long balance makes the subtraction wider than int. Having exactly the price is
  // enough: 500 - 500 = 0 passes, while 499 - 500 = -1 is refused.
  if (balance - price < 0) {
    m->PlayAudio(1);
    // The purchase window goes, so that only the offer window's own text is on screen.
    if (Node* w = shopWindow.get()) w->set_active(false);
    if (UiText* t = refusalText.get())
      // The amounts on lines of their own: a wrapped line would part a number from its "$".
      t->text = capitalised(item_name(itemType, itemID)) + "\nPrice: " + money_text(price) +
                "\nYou have " + money_text(static_cast<int>(balance));
    // This window belongs to the money component, not to the shop. It opens after its text has
    // been written, and the refusal leaves the store as it was.
    if (Node* offer = m->showOfferWindow.get()) offer->set_active(true);
    return;
  }
  m->ChangeMoney(-price);  // stores, and redraws the label
  // Both keys are written, so a bought item is also the mounted one. The holder needs no call
  // here: an item offered through select() is already showing on it.
  store.set(owned_key(carID, itemType, itemID), kOwned);
  store.set(mounted_key(carID, itemType), itemID);
  if (const auto* l = locks(itemType); l && in_range(itemID, l->size()))
    if (Node* lock = (*l)[static_cast<std::size_t>(itemID)].get()) lock->set_active(false);
  m->PlayAudio(0);
  if (Node* w = shopWindow.get()) w->set_active(false);
  // Must come after both store writes, since the panel decides on locks and marks from the stored
  // values.
  refresh_panel_of(itemType);
}

void AccessoryShop::Close() {
  // Only the window goes. The offer fields stay, and so does the preview on the model, although
  // the mounted key still names the earlier item.
  if (Node* w = shopWindow.get()) w->set_active(false);
}

void AccessoryShop::describe(TypeBuilder<AccessoryShop>& t) {
  using C = AccessoryShop;
  t.field("shopWindow", &C::shopWindow)
      .field("carID", &C::carID)
      .field("itemID", &C::itemID)
      .field("itemType", &C::itemType)
      .field("money", &C::money)
      .field("exhaustPrice", &C::exhaustPrice)
      .field("exhaustLocks", &C::exhaustLocks)
      .field("exhaustPriceTexts", &C::exhaustPriceTexts)
      .field("guardPrice", &C::guardPrice)
      .field("guardLocks", &C::guardLocks)
      .field("guardPriceTexts", &C::guardPriceTexts)
      .field("hornPrice", &C::hornPrice)
      .field("hornLocks", &C::hornLocks)
      .field("hornPriceTexts", &C::hornPriceTexts)
      .field("exhaustNames", &C::exhaustNames)
      .field("guardNames", &C::guardNames)
      .field("hornNames", &C::hornNames)
      .field("offerText", &C::offerText)
      .field("refusalText", &C::refusalText)
      .op("Buy", &C::Buy)
      .op("Close", &C::Close);
}

// --- selection panels --------------------------------------------------------------------------

template <class Holder>
void AccessorySelection<Holder>::on_start() {
  // The shop is looked up just this once, before UpdateLocks needs it; the holder is looked up
  // anew on each use.
  tShop = engine().template find_component<AccessoryShop>();
  // The prices into their labels.
  if (AccessoryShop* shop = tShop.get()) {
    // The kind comes from the type and not from a holder, so the prices are filled in even when
    // the scene has no holder.
    const ItemType kind = Holder::kKind;
    const auto& texts = *shop->price_texts(kind);
    const auto& prices = *shop->prices(kind);
    // The shorter list sets the end: with four labels and three prices, the fourth label keeps its
    // text.
    for (std::size_t i = 0; i < texts.size() && i < prices.size(); ++i)
      if (UiText* t = texts[i].get()) t->text = std::to_string(prices[i]);
  }
  UpdateLocks();
}

template <class Holder>
void AccessorySelection<Holder>::show_fitted(int mounted) {
  // A mounted index past the end matches no mark: 7 with three marks hides all three.
  for (std::size_t i = 0; i < fitted.size(); ++i)
    if (Node* mark = fitted[i].get()) mark->set_active(static_cast<int>(i) == mounted);
}

template <class Holder>
void AccessorySelection<Holder>::UpdateLocks() {
  // 1. The holder of the scene.
  holder = engine().template find_component<Holder>();
  AccessoryShop* shop = tShop.get();
  Holder* h = holder.get();
  // The marks need only the holder, so they are set before the missing-shop exit.
  if (h) show_fitted(engine().store().get(mounted_key(h->car_id(), h->kind())));
  if (!shop || !h) return;
  // 2. Every lock shown, then hidden again for the owned items.
  const auto& locks = *shop->locks(h->kind());
  // Only items with both a price and a lock are visited; a lock beyond the price list keeps its
  // state.
  const std::size_t n = shop->prices(h->kind())->size();
  for (std::size_t i = 0; i < n && i < locks.size(); ++i) {
    Node* lock = locks[i].get();
    if (!lock) continue;
    // Showing it first brings back a lock that an earlier call hid, should the car id now stand
    // for a vehicle without the item.
    lock->set_active(true);
    if (engine().store().get(owned_key(h->car_id(), h->kind(), static_cast<int>(i))) == kOwned)
      lock->set_active(false);
  }
}

template <class Holder>
void AccessorySelection<Holder>::select(int id) {
  // 1. Ownership, through the holder held before this step.
  Holder* before = holder.get();
  if (!before) before = engine().template find_component<Holder>();
  // The holder's list decides what can be tapped, not the price list, so an item without a price
  // can still be previewed.
  if (!before || !in_range(id, before->items.size())) return;  // not an item of this vehicle
  const ItemType kind = before->kind();
  const int owned = engine().store().get(owned_key(before->car_id(), kind, id));
  // 2. The tap always previews.
  holder = engine().template find_component<Holder>();
  Holder* h = holder.get();
  if (!h) return;
  // Done before the ownership branch so that an unowned item is seen on the model too. The mounted
  // key is untouched, so the next on_start of the holder shows the stored item again.
  h->set_item(id, true);
  AccessoryShop* shop = tShop.get();
  if (owned == kOwned) {
    // 3. Mounted, and stays mounted.
    engine().store().set(mounted_key(h->car_id(), kind), id);
    // The locks need no redraw, as ownership has not changed. A purchase window left open by an
    // earlier tap is closed, since its offer no longer matches the selection.
    show_fitted(id);
    if (shop)
      if (Node* w = shop->shopWindow.get()) w->set_active(false);
    return;
  }
  // 4. On offer; nothing stored.
  if (shop) shop->offer(h->car_id(), kind, id);
}

// The template's member functions are defined in this source file, so these lines produce their
// code for use elsewhere. A further kind of panel needs its own line or it will not link.
template class AccessorySelection<T_Exhaust>;
template class AccessorySelection<T_Guard>;
template class AccessorySelection<T_Horn>;

void AccessoryShop::refresh_panel_of(ItemType kind) {
  // Without a panel in the scene nothing is redrawn; the purchase is already stored, and a panel
  // reads it in its on_start.
  switch (kind) {
    case ItemType::Exhaust:
      if (auto* p = engine().find_component<T_ExhaustSelection>()) p->UpdateLocks();
      break;
    case ItemType::Guard:
      if (auto* p = engine().find_component<T_GuardSelection>()) p->UpdateLocks();
      break;
    case ItemType::Horn:
      if (auto* p = engine().find_component<T_HornSelection>()) p->UpdateLocks();
      break;
    default:
      break;
  }
}

void register_accessory_types(Registry& r) {
  // The holder's kind is not a field: each class hands its own to the base constructor, so data
  // cannot change it.
  r.add<T_Exhaust>("T_Exhaust")
      .field("carID", &AccessoryHolder::carID)
      .field("Exhausts", &AccessoryHolder::items);
  r.add<T_Guard>("T_Guard")
      .field("carID", &AccessoryHolder::carID)
      .field("Guards", &AccessoryHolder::items);
  r.add<T_Horn>("T_Horn")
      .field("carID", &AccessoryHolder::carID)
      .field("Horns", &AccessoryHolder::items);
  // tShop is left out because on_start finds it.
  r.add<T_ExhaustSelection>("T_ExhaustSelection")
      .field("exhausts", &T_ExhaustSelection::holder)
      .field("fittedMarks", &T_ExhaustSelection::fitted)
      .op("UpdateLocks", &T_ExhaustSelection::UpdateLocks)
      .op("SelectExhaust", &T_ExhaustSelection::SelectExhaust);
  r.add<T_GuardSelection>("T_GuardSelection")
      .field("guards", &T_GuardSelection::holder)
      .field("fittedMarks", &T_GuardSelection::fitted)
      .op("UpdateLocks", &T_GuardSelection::UpdateLocks)
      .op("SelectGuard", &T_GuardSelection::SelectGuard);
  r.add<T_HornSelection>("T_HornSelection")
      .field("horns", &T_HornSelection::holder)
      .field("fittedMarks", &T_HornSelection::fitted)
      .op("UpdateLocks", &T_HornSelection::UpdateLocks)
      .op("SelectHorn", &T_HornSelection::SelectHorn);
  r.add<AccessoryShop>("AccessoryShop");
}

}  // namespace gw
