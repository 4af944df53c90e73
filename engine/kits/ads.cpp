#include "engine/kits/ads.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"

namespace gw {

namespace {

// Calls the handlers in the order they subscribed, passing each the same argument objects by
// reference.
template <class List, class... Args>
void deliver(List& list, Args&... args) {
  // Each handler runs from a copy, so that it may subscribe, unsubscribe or destroy its ad;
  // subscriptions added meanwhile wait for the next event.
  const std::size_t n = list.size();
  // With 2 subscriptions, a third added by the first handler lies beyond n and is not called. The
  // second bound covers handlers that shrink the list.
  for (std::size_t i = 0; i < n && i < list.size(); ++i) {
    if (!list[i].owner) continue;
    // A push_back can reallocate the list and an erase can destroy the stored function, so the one
    // being executed must not live in it.
    auto handler = list[i].handler;
    handler(args...);
  }
}

// refresh_widgets asks for the same state frame after frame, so set_active is called only on a
// change. A handle without a node is ignored.
void show_node(const Ref<Node>& n, bool on) {
  if (Node* node = n.get(); node && node->active_self() != on) node->set_active(on);
}

}  // namespace

// --- banner ----------------------------------------------------------------------------------

void BannerView::load(const AdRequest&) {
  loading_ = true;
  // visible() needs loaded_, so a reload makes this banner invisible until its timer has run out,
  // whatever show() or hide() last set.
  loaded_ = false;
  load_left_ = kit_->load_seconds;
}

// --- full-screen ads ---------------------------------------------------------------------------

void FullScreenAd::load(const AdRequest&) {
  // Refused requests are not counted in loads_. A request during a running load is accepted and
  // starts the timer afresh.
  if (state_ == State::Destroyed || state_ == State::Showing) return;
  ++loads_;
  kit_->start_load(*this);
}

void FullScreenAd::show() {
  if (state_ != State::Loaded) {
    log().info(std::string(kind_ == Kind::Rewarded ? "rewarded" : "interstitial") +
               " ad not loaded: nothing shown");
    return;
  }
  kit_->open_card(*this);
}

void FullScreenAd::destroy() {
  // Passing false closes the card without the closed event. end_card leaves the ad Spent, so
  // Destroyed has to be set after it.
  if (state_ == State::Showing) kit_->end_card(false);
  // The subscriptions stay (a closed handler may be destroying its own ad); they never fire again.
  state_ = State::Destroyed;
}

// Handlers belong to the ad object, not to one showing, so they fire again when the ad is
// reloaded, shown and closed.
void FullScreenAd::subscribe_closed(Component& owner, std::function<void()> handler) {
  closed_.push_back({&owner, std::move(handler)});
}

void FullScreenAd::subscribe_earned(Component& owner,
                                    std::function<void(const AdReward&)> handler) {
  earned_.push_back({&owner, std::move(handler)});
}

// --- the kit -------------------------------------------------------------------------------------

AdKit& AdKit::of(Engine& engine) {
  if (AdKit* kit = engine.kept().find_component<AdKit>()) return *kit;
  Node* n = engine.kept().create_node("AdKit");
  return *n->add<AdKit>();
}

UiButton* AdKit::make_close_button(Node& parent, const char* name) {
  Node* n = scene().create_node(name, &parent);
  auto* b = n->add<UiButton>();
  b->anchor = Anchor::TopRight;
  b->position = Vec2(-110, -80);
  b->size = Vec2(180, 70);
  b->label = "CLOSE";
  b->color = Color{0.75f, 0.2f, 0.15f, 0.95f};
  OpBinding close;
  close.target = "AdKit#AdKit.close";
  close.component = this;
  // The operation is found by the name describe() gives it, so AdKit has to be registered before
  // its cards are built.
  if (const TypeInfo* info = registry().find(typeid(AdKit))) close.op = info->op("close");
  b->on_click.push_back(close);
  return b;
}

void AdKit::on_create() {
  // The placeholder cards, on a canvas above every game canvas.
  Node* canvas = scene().create_node("Canvas", &node());
  canvas->add<UiCanvas>()->sort_order = 1000;
  auto text = [&](Node* parent, const char* name, Anchor a, Vec2 pos, Vec2 size, const char* s,
                  int font) {
    auto* t = scene().create_node(name, parent)->add<UiText>();
    t->anchor = a, t->position = pos, t->size = size, t->text = s, t->font_size = font;
    return t;
  };
  auto card = [&](const char* name, const char* title, const char* line) {
    Node* n = scene().create_node(name, canvas);
    auto* back = n->add<UiImage>();
    back->size = Vec2(4000, 2000);
    back->color = Color{0.04f, 0.05f, 0.08f, 0.96f};
    text(n, "Title", Anchor::Center, Vec2(0, 90), Vec2(900, 80), title, 52);
    text(n, "Line", Anchor::Center, Vec2(0, 10), Vec2(1000, 50), line, 26);
    n->set_active(false);
    return n;
  };

  // One strip stands for all banner views; refresh_widgets shows it while at least one of them is
  // visible.
  Node* banner = scene().create_node("Banner", canvas);
  auto* strip = banner->add<UiImage>();
  strip->anchor = Anchor::Top, strip->position = Vec2(0, -25), strip->size = Vec2(728, 50);
  strip->color = Color{0.98f, 0.86f, 0.3f, 0.95f};
  text(banner, "Label", Anchor::Top, Vec2(0, -25), Vec2(700, 44), "AD  ·  test banner", 22)->color =
      Color{0.1f, 0.1f, 0.1f, 1};
  banner->set_active(false);
  banner_node_ = banner;

  Node* inter = card("Interstitial", "ADVERTISEMENT", "interstitial ad (test placeholder)");
  make_close_button(*inter, "Close");
  interstitial_node_ = inter;

  Node* rewarded = card("Rewarded", "REWARDED VIDEO", "watch to the end to earn the reward");
  countdown_ = text(rewarded, "Countdown", Anchor::Center, Vec2(0, -70), Vec2(700, 60), "", 34);
  // Matches the 48-byte buffer in refresh_widgets, so that updating the countdown need not
  // allocate.
  countdown_->text.reserve(48);
  make_close_button(*rewarded, "Close");
  rewarded_node_ = rewarded;
}

void AdKit::initialize(const std::function<void()>& done) {
  ++initializations_;
  if (done) done();
}

BannerView& AdKit::create_banner(const std::string& unit_id, AdPosition position) {
  auto b = std::make_unique<BannerView>();
  b->unit_id_ = unit_id;
  b->position_ = position;
  b->kit_ = this;
  // Held by unique_ptr so that the returned reference stays valid when the vector grows.
  banners_.push_back(std::move(b));
  return *banners_.back();
}

FullScreenAd& AdKit::create_interstitial(const std::string& unit_id) {
  auto a = std::make_unique<FullScreenAd>();
  a->kind_ = FullScreenAd::Kind::Interstitial;
  a->unit_id_ = unit_id;
  a->kit_ = this;
  ads_.push_back(std::move(a));
  return *ads_.back();
}

FullScreenAd& AdKit::create_rewarded(const std::string& unit_id) {
  FullScreenAd& a = create_interstitial(unit_id);
  a.kind_ = FullScreenAd::Kind::Rewarded;
  return a;
}

void AdKit::start_load(FullScreenAd& ad) {
  ad.state_ = FullScreenAd::State::Loading;
  ad.load_left_ = load_seconds;
}

void AdKit::open_card(FullScreenAd& ad) {
  // Must come before the fields below are set: end_card works on showing_ and would otherwise
  // close the new ad.
  if (showing_) end_card(true);  // one card at a time
  ad.state_ = FullScreenAd::State::Showing;
  ++ad.shows_;
  showing_ = &ad;
  played_ = 0;
  earned_ = false;
  // The seconds left are never negative, so -1 makes refresh_widgets write the text anew for this
  // card.
  countdown_shown_ = -1;
  refresh_widgets();
}

void AdKit::earn(FullScreenAd& ad) {
  // Both on_frame and finish() come here; the flag, reset by open_card, limits a card to one
  // reward. It is set before delivery so that a handler calling finish() cannot earn twice.
  if (earned_) return;
  earned_ = true;
  // A copy, so that the handlers all get the same reward even if one of them changes the kit's
  // field.
  AdReward r = reward;
  deliver(ad.earned_, r);
}

void AdKit::end_card(bool fire_closed) {
  FullScreenAd* ad = showing_;
  if (!ad) return;
  // State is settled before the event goes out. With showing_ empty and the ad Spent, a closed
  // handler may load this ad again or open another; were it still Showing, load() would refuse it.
  showing_ = nullptr;
  ad->state_ = FullScreenAd::State::Spent;
  refresh_widgets();
  if (fire_closed) deliver(ad->closed_);
}

// If a card and an in-scene ad are both running, the card goes first. An interaction ended here
// fires no completed event.
void AdKit::close() {
  if (showing_) {
    end_card(true);
  } else if (interacting_) {
    end_interaction(false);
  }
}

void AdKit::finish() {
  if (showing_) {
    if (showing_->kind() == FullScreenAd::Kind::Rewarded) earn(*showing_);
    // Finishing does not close the card: the countdown drops to 0 and the closed event waits for
    // close(). An interstitial earns nothing here.
    played_ = reward_seconds;
    refresh_widgets();
  } else if (interacting_) {
    end_interaction(true);
  }
}

void AdKit::initialize_in_scene(Segment, Segment) {
  ++in_scene_initializations_;
}

void AdKit::subscribe_ad_completed(Component& owner, UnitHandler handler) {
  completed_.push_back({&owner, std::move(handler)});
}
void AdKit::subscribe_unit_activated(Component& owner, UnitHandler handler) {
  activated_.push_back({&owner, std::move(handler)});
}
void AdKit::subscribe_unit_deactivated(Component& owner, UnitHandler handler) {
  deactivated_.push_back({&owner, std::move(handler)});
}

// Also drops, in passing, entries whose owner is gone. Subscriptions to full-screen ads are held
// by the ads themselves and are not touched.
void AdKit::unsubscribe(Component& owner) {
  for (auto* list : {&completed_, &activated_, &deactivated_})
    std::erase_if(*list, [&](const UnitSubscription& s) { return s.owner == &owner || !s.owner; });
}

void AdKit::fire(std::vector<UnitSubscription>& list, InSceneAdUnit& unit) {
  deliver(list, unit);
}

void AdKit::unit_activated(InSceneAdUnit& unit) {
  fire(activated_, unit);
}

void AdKit::unit_deactivated(InSceneAdUnit& unit) {
  fire(deactivated_, unit);
}

void AdKit::start_interaction(InSceneAdUnit& unit) {
  // One interaction at a time: a request during another is dropped, which keeps each pause paired
  // with one resume.
  if (interacting_) return;
  interacting_ = &unit;
  interaction_played_ = 0;
  log().info("in-scene ad on " + unit.unit_name() + ": playing");
  engine().application_pause(true);  // the kit's ad takes the screen, as on a device
}

void AdKit::end_interaction(bool completed) {
  // Taken first, because clearing interacting_ loses the unit that the completed event needs.
  auto* unit = static_cast<InSceneAdUnit*>(interacting_.get());
  interacting_ = nullptr;
  if (completed && unit) fire(completed_, *unit);
  engine().application_pause(false);
}

// Both load loops finish before any event is sent, so a handler that creates a banner or an ad
// cannot disturb the vectors while they are walked. The widgets come last, to show this frame's
// result.
void AdKit::on_frame() {
  const float dt = engine().time().delta_time;
  for (auto& b : banners_) {
    if (!b->loading_) continue;
    b->load_left_ -= dt;
    // With load_seconds 0.5 and frames of 0.25 s, the remainder goes 0.25, then 0: done on the
    // second frame. fail_loads is read at this moment, not when load() was called.
    if (b->load_left_ <= 0) {
      b->loading_ = false;
      b->loaded_ = !fail_loads;
    }
  }
  for (auto& a : ads_) {
    if (a->state_ != FullScreenAd::State::Loading) continue;
    a->load_left_ -= dt;
    if (a->load_left_ <= 0)
      a->state_ = fail_loads ? FullScreenAd::State::Failed : FullScreenAd::State::Loaded;
  }
  // Earning stops this clock but leaves the card open. Interstitials have no clock.
  if (showing_ && showing_->kind() == FullScreenAd::Kind::Rewarded && !earned_) {
    played_ += dt;
    if (played_ >= reward_seconds) earn(*showing_);
  }
  if (interacting_) {
    interaction_played_ += dt;
    if (interaction_played_ >= reward_seconds) end_interaction(true);
  }
  refresh_widgets();
}

void AdKit::refresh_widgets() {
  bool banner_on = false;
  for (auto& b : banners_) banner_on = banner_on || b->visible();
  show_node(banner_node_, banner_on);
  const bool inter = showing_ && showing_->kind() == FullScreenAd::Kind::Interstitial;
  // An in-scene ad borrows the rewarded card and its countdown.
  const bool rewarded = (showing_ && showing_->kind() == FullScreenAd::Kind::Rewarded) ||
                        static_cast<bool>(interacting_);
  show_node(interstitial_node_, inter);
  show_node(rewarded_node_, rewarded);
  if (!rewarded) return;
  const float played = showing_ ? played_ : interaction_played_;
  // Rounded up, so that 0 appears only once the full time has run: 5 s with 1.2 s played leaves
  // 3.8 and shows 4.
  const int left = static_cast<int>(std::ceil(std::max(0.0f, reward_seconds - played)));
  if (left == countdown_shown_) return;
  countdown_shown_ = left;
  if (UiText* t = countdown_.get()) {
    // Written in place: the text keeps its reserved room.
    char buf[48];
    const int n = left > 0 ? std::snprintf(buf, sizeof buf, "reward in %d s", left)
                           : std::snprintf(buf, sizeof buf, "reward earned: close the video");
    t->text.assign(buf, static_cast<std::size_t>(std::max(0, n)));
  }
}

// Operation names are looked up as text: make_close_button asks for "close", and timelines call
// both. A null state means no open card or no camera.
void AdKit::describe(TypeBuilder<AdKit>& t) {
  t.field("load_seconds", &AdKit::load_seconds)
      .field("reward_seconds", &AdKit::reward_seconds)
      .field("fail_loads", &AdKit::fail_loads)
      .state("initializations", [](const AdKit& k) { return k.initializations(); })
      .state("in_scene_initializations",
             [](const AdKit& k) { return k.in_scene_initializations(); })
      .state("showing",
             [](const AdKit& k) -> nlohmann::json {
               if (!k.showing()) return nullptr;
               return k.showing()->kind() == FullScreenAd::Kind::Rewarded ? "rewarded"
                                                                          : "interstitial";
             })
      .state("main_camera",
             [](const AdKit& k) -> nlohmann::json {
               if (!k.main_camera()) return nullptr;
               return k.main_camera()->node().path();
             })
      .op("close", &AdKit::close)
      .op("finish", &AdKit::finish);
}

// --- in-scene units ------------------------------------------------------------------------------

void InSceneAdUnit::start_interaction() {
  AdKit::of(engine()).start_interaction(*this);
}

void InSceneAdUnit::on_enable() {
  AdKit::of(engine()).unit_activated(*this);
}

void InSceneAdUnit::on_disable() {
  // Uses find_component and not of(), so that disabling a unit never creates a kit just to report
  // to it.
  if (AdKit* kit = engine().kept().find_component<AdKit>()) kit->unit_deactivated(*this);
}

void register_ad_kit_types(Registry& r) {
  r.add<AdKit>("AdKit");
  r.add<InSceneAdUnit>("InSceneAdUnit").op("start_interaction", &InSceneAdUnit::start_interaction);
}

}  // namespace gw
