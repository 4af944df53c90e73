#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/garage/accessories.h"
#include "game/garage/paint.h"
#include "game/garage/t_money.h"
#include "game/shell/main_utility.h"
#include "tests/menu/menu_rig.h"

namespace gw::test {
namespace {

// A garage in small: a vehicle (car `car`) with four exhausts, the shop selling them at 0, 500,
// 1500 and 3000 with their locks, labels and names (the last one unnamed), the exhaust panel with
// its fitted marks, and the money component with its offer window. The first-run defaults are
// written first (item 0 owned for cars 0 to 9).
struct GarageRig : MenuRig {
  Node* truck = node("Truck");
  T_Exhaust* holder = nullptr;
  std::vector<Node*> items;
  Node* window = node("ShopWindow");
  Node* offer = node("Offer");
  AccessoryShop* shop = nullptr;
  T_Money* money = nullptr;
  SoundSource* sound = nullptr;
  T_ExhaustSelection* panel = nullptr;
  std::vector<Node*> locks;
  std::vector<UiText*> labels;
  std::vector<Node*> marks;
  UiText* offer_line = node("OfferLine", window)->add<UiText>();
  UiText* refusal_line = node("RefusalLine", offer)->add<UiText>();

  explicit GarageRig(int coins = 1400, int car = 0, int mounted = -1) {
    node("MainUtility")->add<MainUtility>();  // first-run defaults
    store("Coins", coins);
    if (mounted >= 0) store(std::to_string(car) + "ExhaustID", mounted);
    truck->set_tag("Player");
    for (int i = 0; i < 4; ++i) items.push_back(node(("E" + std::to_string(i)).c_str(), truck));
    window->set_active(false);
    offer->set_active(false);
    holder = truck->add<T_Exhaust>();
    holder->carID = car;
    for (Node* n : items) holder->items.emplace_back(n);
    Node* m = node("Money");
    sound = m->add<SoundSource>();
    money = m->add<T_Money>();
    money->showOfferWindow = offer;
    money->buyClip = clip_named("click");
    money->errorClip = clip_named("beep");
    shop = node("Shop")->add<AccessoryShop>();
    shop->shopWindow = window;
    shop->exhaustPrice = {0, 500, 1500, 3000};
    for (int i = 0; i < 4; ++i) {
      locks.push_back(node(("Lock" + std::to_string(i)).c_str()));
      shop->exhaustLocks.emplace_back(locks.back());
      labels.push_back(node(("Price" + std::to_string(i)).c_str())->add<UiText>());
      shop->exhaustPriceTexts.emplace_back(labels.back());
    }
    shop->exhaustNames = {"Short pipe", "Tall stack", "Twin stacks"};
    shop->offerText = offer_line;
    shop->refusalText = refusal_line;
    panel = node("Panel")->add<T_ExhaustSelection>();
    for (int i = 0; i < 4; ++i) {
      marks.push_back(node(("Fitted" + std::to_string(i)).c_str()));
      panel->fitted.emplace_back(marks.back());
    }
    frame();
  }
  int shown() const {  // the one active item, -1 when none or several
    int found = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i]->active_self()) {
        if (found >= 0) return -1;
        found = static_cast<int>(i);
      }
    return found;
  }
  std::vector<bool> locked() const {
    std::vector<bool> out;
    for (Node* l : locks) out.push_back(l->active_self());
    return out;
  }
  int marked() const {  // the one fitted mark on show, -1 when none or several
    int found = -1;
    for (std::size_t i = 0; i < marks.size(); ++i)
      if (marks[i]->active_self()) {
        if (found >= 0) return -1;
        found = static_cast<int>(i);
      }
    return found;
  }
};

TEST(Accessories, HolderShowsTheStoredItemOrItemZero) {
  struct Case {
    int mounted;  // -1: absent
    int shown;
  };
  for (const Case& c : std::vector<Case>{{-1, 0}, {2, 2}, {3, 3}, {4, 0}, {-5, 0}, {99, 0}}) {
    GarageRig r(1400, 0, c.mounted);
    EXPECT_EQ(r.shown(), c.shown) << c.mounted;
  }
  // SetExhaust: an index outside the list changes nothing; a missing item is skipped.
  GarageRig r;
  r.holder->SetExhaust(7, true);
  EXPECT_EQ(r.shown(), 0);
  r.holder->SetExhaust(1, false);  // everything hidden, item 1 set inactive
  EXPECT_EQ(r.shown(), -1);
  EXPECT_FALSE(r.items[0]->active_self());
  r.engine->destroy_now(*r.items[2]);
  r.holder->SetExhaust(2, true);
  EXPECT_FALSE(r.items[1]->active_self());
}

TEST(Accessories, PanelWritesPricesAndShowsLocksOfTheHoldersCar) {
  GarageRig r;
  EXPECT_EQ(r.labels[0]->text, "0");
  EXPECT_EQ(r.labels[3]->text, "3000");
  EXPECT_EQ(r.locked(), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(state(*r.panel, "exhausts").get<std::string>(), "Truck#T_Exhaust");
  // A vehicle id of 10 owns nothing from the first run.
  GarageRig ten(1400, 10);
  EXPECT_EQ(ten.locked(), (std::vector<bool>{true, true, true, true}));
  // Owned items of that car unlock on the next refresh.
  ten.store("10Exhaust2", 3);
  ten.panel->UpdateLocks();
  EXPECT_EQ(ten.locked(), (std::vector<bool>{true, true, false, true}));
}

TEST(Accessories, SelectingMountsOwnedItemsAndOffersTheOthers) {
  GarageRig r;
  r.store("0Exhaust2", 3);
  r.window->set_active(true);
  r.panel->SelectExhaust(2);
  EXPECT_EQ(r.shown(), 2);
  EXPECT_EQ(r.stored("0ExhaustID"), 2);
  EXPECT_FALSE(r.window->active_self());
  EXPECT_EQ(r.marked(), 2);

  r.panel->SelectExhaust(3);  // not owned: previewed and offered, nothing stored
  EXPECT_EQ(r.shown(), 3);
  EXPECT_EQ(r.stored("0ExhaustID"), 2);
  EXPECT_TRUE(r.window->active_self());
  EXPECT_EQ(r.shop->itemID, 3);
  EXPECT_EQ(r.shop->itemType, ItemType::Exhaust);
  EXPECT_EQ(r.shop->carID, 0);

  r.store("0Exhaust1", 2);  // owned means 3: anything else is for sale
  r.panel->SelectExhaust(1);
  EXPECT_EQ(r.stored("0ExhaustID"), 2);
  EXPECT_EQ(r.shop->itemID, 1);
  r.panel->SelectExhaust(3);

  r.panel->SelectExhaust(4);  // no such item: ignored
  r.panel->SelectExhaust(-1);
  EXPECT_EQ(r.shown(), 3);
  EXPECT_EQ(r.shop->itemID, 3);

  // Leaving without buying: the mounted item shows on the next visit.
  GarageRig again(1400, 0, r.stored("0ExhaustID"));
  EXPECT_EQ(again.shown(), 2);
  EXPECT_EQ(again.marked(), 2);
}

TEST(Accessories, BuyingChargesStoresAndMountsOrOffersMoney) {
  struct Case {
    int coins;
    int item;
    bool bought;
    int left;
    const char* offered;  // the purchase window's line
    const char* refused;  // the offer window's line after BUY ("" when bought)
  };
  for (const Case& c :
       std::vector<Case>{{1500, 2, true, 0, "Buy the Twin stacks\nfor 1,500 $?", ""},
                         {1499, 2, false, 1499, "Buy the Twin stacks\nfor 1,500 $?",
                          "The Twin stacks\nPrice: 1,500 $\nYou have 1,499 $"},
                         {3000, 3, true, 0, "Buy this item\nfor 3,000 $?", ""},
                         {100, 1, false, 100, "Buy the Tall stack\nfor 500 $?",
                          "The Tall stack\nPrice: 500 $\nYou have 100 $"}}) {
    GarageRig r(c.coins);
    EXPECT_EQ(r.marked(), 0);
    r.panel->SelectExhaust(c.item);
    ASSERT_TRUE(r.window->active_self());
    EXPECT_EQ(r.offer_line->text, c.offered);
    EXPECT_EQ(r.marked(), 0) << "a preview is not fitted";
    r.shop->Buy();
    EXPECT_EQ(r.refusal_line->text, c.refused) << c.coins;
    EXPECT_EQ(r.marked(), c.bought ? c.item : 0) << c.coins;
    const std::string owned = "0Exhaust" + std::to_string(c.item);
    EXPECT_EQ(r.stored("Coins"), c.left) << c.coins;
    EXPECT_EQ(r.stored(owned), c.bought ? 3 : 0) << c.coins;
    EXPECT_EQ(r.stored("0ExhaustID"), c.bought ? c.item : 0) << c.coins;
    EXPECT_EQ(r.locks[static_cast<std::size_t>(c.item)]->active_self(), !c.bought);
    EXPECT_EQ(r.offer->active_self(), !c.bought);
    EXPECT_FALSE(r.window->active_self()) << "only one window at a time";
    ASSERT_EQ(r.sound->one_shots().size(), 1u);
    EXPECT_EQ(r.sound->one_shots()[0].clip, c.bought ? r.money->buyClip : r.money->errorClip);
  }
}

TEST(Accessories, BuyingCountsARewardPaidEarlierInTheFrame) {
  GarageRig r(1000);
  r.panel->SelectExhaust(2);
  r.money->bir();  // 1500 now, the copy said 1000 at the frame's start
  r.shop->Buy();
  EXPECT_EQ(r.stored("Coins"), 0);
  EXPECT_EQ(r.stored("0Exhaust2"), 3);
  // Without a money reference the shop pays through the scene's money component.
  GarageRig q(2000);
  q.shop->money = nullptr;
  q.panel->SelectExhaust(1);
  q.shop->Buy();
  EXPECT_EQ(q.stored("Coins"), 1500);
}

// The truck's paint: two renderers in slot 1, one in slot 7; the picker sells through the money
// component (balance `coins`) and explains a refusal in the offer window.
struct PaintRig : MenuRig {
  Node* truck = node("Truck");
  Node* offer = node("Offer");
  UiText* reason = node("Reason", offer)->add<UiText>();
  SoundSource* sound = nullptr;
  T_Money* money = nullptr;
  MeshRenderer* cab = node("Cab", truck)->add<MeshRenderer>();
  MeshRenderer* roof = node("Roof", truck)->add<MeshRenderer>();
  MeshRenderer* stripe = node("Stripe", truck)->add<MeshRenderer>();
  VehiclePaint* paint = nullptr;
  ColorPicker* picker = nullptr;
  std::vector<Color> palette{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};

  explicit PaintRig(int truck_id = 0, int stored = -1, int coins = 1400) {
    store("TruckID", truck_id);
    store("Coins", coins);
    offer->set_active(false);
    Node* purse = node("Money");
    sound = purse->add<SoundSource>();
    money = purse->add<T_Money>();
    money->showOfferWindow = offer;
    money->buyClip = clip_named("click");
    money->errorClip = clip_named("beep");
    if (stored >= 0) store("TruckColor" + std::to_string(truck_id), stored);
    truck->set_tag("Player");
    paint = node("Paint", truck)->add<VehiclePaint>();
    paint->mat1 = {cab, roof};
    paint->mat7 = {stripe};
    paint->Colors = palette;
    picker = node("Picker")->add<ColorPicker>();
    picker->Colors = palette;
    picker->refusalText = reason;
    for (auto* m : {cab, roof, stripe}) m->material().set_main_color(Color{0.5f, 0.5f, 0.5f, 1});
    frame();
  }
};

TEST(Paint, PickerStoresAndPaintsEveryMaterial) {
  PaintRig r(1);
  r.picker->SetColor(4);
  EXPECT_EQ(r.stored("TruckColor1"), 4);
  EXPECT_FALSE(r.engine->store().has("TruckColor0"));
  for (auto* m : {r.cab, r.roof, r.stripe}) EXPECT_EQ(m->material().main_color(), r.palette[4]);
  // Outside the palette: nothing stored, nothing painted.
  r.picker->SetColor(5);
  r.picker->SetColor(-1);
  EXPECT_EQ(r.stored("TruckColor1"), 4);
  EXPECT_EQ(r.cab->material().main_color(), r.palette[4]);
}

TEST(Paint, ANewColourIsSoldOnceAndRefusedWhenMoneyIsShort) {
  struct Case {
    int coins;
    int worn;   // "TruckColor0" before
    int color;  // chosen
    bool owned;
    int left;
    int wears;  // "TruckColor0" after
    const char* reason;
  };
  for (const Case& c : std::vector<Case>{
           {50, 0, 2, false, 0, 2, ""},
           {49, 0, 2, false, 49, 0, "A new colour: 50 $\nYou have 49 $"},
           {0, 0, 3, false, 0, 0, "A new colour: 50 $\nYou have 0 $"},
           {49, 0, 2, true, 49, 2, ""},   // bought earlier: free
           {49, 3, 3, false, 49, 3, ""},  // the colour worn: free
       }) {
    PaintRig r(0, c.worn, c.coins);
    if (c.owned) r.store("0Paint2", 3);
    r.picker->SetColor(c.color);
    const bool sold = c.left != c.coins;
    const bool refused = *c.reason != 0;
    EXPECT_EQ(r.stored("Coins"), c.left) << c.coins << " " << c.color;
    EXPECT_EQ(r.stored("TruckColor0"), c.wears) << c.coins << " " << c.color;
    EXPECT_EQ(r.stored("0Paint" + std::to_string(c.color)), c.owned || sold ? 3 : 0) << c.coins;
    EXPECT_EQ(r.reason->text, c.reason);
    EXPECT_EQ(r.offer->active_self(), refused);
    EXPECT_EQ(r.cab->material().main_color(), r.palette[static_cast<std::size_t>(c.wears)]);
    ASSERT_EQ(r.sound->one_shots().size(), sold || refused ? 1u : 0u) << c.coins;
    if (sold || refused) {
      EXPECT_EQ(r.sound->one_shots()[0].clip, sold ? r.money->buyClip : r.money->errorClip);
    }
  }
  // Bought once, the colour is free from then on: 100 $ pays for colour 2 and then 1, once each.
  // The first colour, worn until then, stays free; the marks show the colours owned.
  PaintRig r(0, 0, 100);
  std::vector<Node*> marks;
  for (int i = 0; i < 5; ++i) {
    marks.push_back(r.node(("Owned" + std::to_string(i)).c_str()));
    r.picker->owned.emplace_back(marks.back());
  }
  auto shown = [&] {
    std::vector<bool> out;
    for (Node* m : marks) out.push_back(m->active_self());
    return out;
  };
  r.picker->SetColor(2);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false, false}));
  r.picker->SetColor(1);
  r.picker->SetColor(2);
  r.picker->SetColor(1);
  r.picker->SetColor(0);
  EXPECT_EQ(r.stored("Coins"), 0);
  EXPECT_EQ(r.stored("TruckColor0"), 0);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false}));
  r.picker->SetColor(3);  // no money left: refused, nothing more owned
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false}));
}

TEST(Paint, TheVehicleIsPaintedFromTheStoreWhenItStarts) {
  struct Case {
    int stored;  // -1: absent (the first colour)
    bool painted;
    int color;
  };
  for (const Case& c : std::vector<Case>{{-1, true, 0}, {3, true, 3}, {5, false, 0}}) {
    PaintRig r(0, c.stored);
    const Color want =
        c.painted ? r.palette[static_cast<std::size_t>(c.color)] : Color{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(r.cab->material().main_color(), want) << c.stored;
    EXPECT_EQ(r.paint->main_color(6), want) << c.stored;
  }
}

TEST(Paint, ATruckWithItsOwnCarIdWearsThatVehiclesColourAndItems) {
  // The chosen vehicle is 1 (the second crane site's): a truck of the chosen vehicle wears car
  // 1's colour and items, a truck that is vehicle 0 (the first site's) wears car 0's.
  MenuRig r;
  r.store("TruckID", 1);
  r.store("TruckColor0", 2);
  r.store("TruckColor1", 4);
  r.store("0ExhaustID", 1);
  r.store("1ExhaustID", 3);
  const std::vector<Color> palette{
      {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
  struct Truck {
    MeshRenderer* cab;
    std::vector<Node*> items;
  };
  auto make = [&](const char* name, int car) {
    Node* t = r.node(name);
    Truck out{r.node("Cab", t)->add<MeshRenderer>(), {}};
    VehiclePaint* p = t->add<VehiclePaint>();
    p->carID = car;
    p->Colors = palette;
    p->mat2 = {out.cab};
    T_Exhaust* h = t->add<T_Exhaust>();
    h->carID = car;
    for (int i = 0; i < 4; ++i) {
      out.items.push_back(r.node(("E" + std::to_string(i)).c_str(), t));
      h->items.emplace_back(out.items.back());
    }
    return out;
  };
  Truck chosen = make("Chosen", kChosenVehicle);
  Truck first = make("First", 0);
  r.frame();
  EXPECT_EQ(chosen.cab->material().main_color(), palette[4]);
  EXPECT_EQ(first.cab->material().main_color(), palette[2]);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(chosen.items[static_cast<std::size_t>(i)]->active_self(), i == 3) << i;
    EXPECT_EQ(first.items[static_cast<std::size_t>(i)]->active_self(), i == 1) << i;
  }
}

}  // namespace
}  // namespace gw::test
