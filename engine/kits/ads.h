#pragma once
// The local advertising kits: a mobile ads kit (banner, interstitial, rewarded video) and an
// in-scene kit (ad units placed as objects in the 3D scene). They behave as the real kits do as
// far as the game can see, without any network:
//
//   load      an ad object is loading for `load_seconds` of game time, then loaded (or, with
//             `fail_loads`, failed; a failed ad stays failed until it is loaded again)
//   show      a loaded interstitial or rewarded video opens its full-screen card; showing one that
//             is not loaded logs a line and does nothing. A loaded banner is shown at once.
//   earned    a rewarded video that has played for `reward_seconds` fires its earned event once,
//             with the reward's type and amount; closing the card earlier earns nothing
//   closed    the card's Close button (or close()) ends the show and fires the closed event; the
//             ad object is then spent and must be loaded again
//   in-scene  a unit fires activated when its component is enabled and deactivated when it is
//             disabled; start_interaction() pauses the app, plays the unit's ad for
//             `reward_seconds`, fires ad completed and resumes the app
//
// Events are delivered on the main thread, from the kit's frame callback or from the operation
// that causes them. Each subscription names the component that owns it and is skipped once that
// component is gone, so a scene change never calls into a destroyed component.
//
// The kit is one component on a node kept across scene loads ("AdKit"), made on first use by
// AdKit::of(engine). In the window its cards are widgets on its own canvas above the game's:
// the banner strip, the interstitial card with a Close button, and the rewarded card with a
// countdown and a Close button. Headless, a timeline drives them the same way:
//   call AdKit#AdKit.close        closes the card on show
//   call AdKit#AdKit.finish       lets the card's ad play to its end at once (earns the reward)
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/ui/ui.h"

namespace gw {

class Engine;
class Registry;
class AdKit;
class InSceneAdUnit;

// A default ad request: no targeting options.
struct AdRequest {};

struct AdReward {
  std::string type = "coins";
  double amount = 10;
};

enum class AdPosition { Top, Bottom };

// A banner view: created for a unit id at a position, in the standard banner size.
class BannerView {
 public:
  const std::string& unit_id() const { return unit_id_; }
  AdPosition position() const { return position_; }
  bool loaded() const { return loaded_; }
  bool visible() const { return loaded_ && visible_; }
  void load(const AdRequest& request);  // shown once loaded
  void show() { visible_ = true; }
  void hide() { visible_ = false; }

 private:
  friend class AdKit;
  std::string unit_id_;
  AdPosition position_ = AdPosition::Top;
  bool loading_ = false, loaded_ = false, visible_ = true;
  float load_left_ = 0;
  AdKit* kit_ = nullptr;
};

// An interstitial or a rewarded video.
class FullScreenAd {
 public:
  enum class Kind { Interstitial, Rewarded };
  enum class State { Created, Loading, Loaded, Failed, Showing, Spent, Destroyed };

  Kind kind() const { return kind_; }
  const std::string& unit_id() const { return unit_id_; }
  State state() const { return state_; }
  bool is_loaded() const { return state_ == State::Loaded; }
  int loads() const { return loads_; }  // load requests so far
  int shows() const { return shows_; }  // cards opened so far

  void load(const AdRequest& request);
  void show();
  void destroy();
  void subscribe_closed(Component& owner, std::function<void()> handler);
  void subscribe_earned(Component& owner, std::function<void(const AdReward&)> handler);

 private:
  friend class AdKit;
  template <class F>
  struct Subscription {
    Ref<Component> owner;
    F handler;
  };
  Kind kind_ = Kind::Interstitial;
  std::string unit_id_;
  State state_ = State::Created;
  float load_left_ = 0;
  int loads_ = 0, shows_ = 0;
  std::vector<Subscription<std::function<void()>>> closed_;
  std::vector<Subscription<std::function<void(const AdReward&)>>> earned_;
  AdKit* kit_ = nullptr;
};

class AdKit : public Component {
 public:
  float load_seconds = 0.5f;  // game seconds a load takes
  float reward_seconds = 5;   // game seconds a rewarded video or in-scene ad plays
  bool fail_loads = false;    // every load fails (no fill)
  AdReward reward;            // what a rewarded video's earned event carries

  // The kit of this engine, made (on a node kept across loads) on first use.
  static AdKit& of(Engine& engine);

  // Mobile ads: initialisation (repeatable; the callback runs at once), ad objects. The kit owns
  // the objects; a pointer stays valid until the kit goes (destroy() only marks it destroyed).
  void initialize(const std::function<void()>& done);
  int initializations() const { return initializations_; }
  BannerView& create_banner(const std::string& unit_id, AdPosition position);
  FullScreenAd& create_interstitial(const std::string& unit_id);
  FullScreenAd& create_rewarded(const std::string& unit_id);
  // The ad whose card is open (nullptr when none).
  const FullScreenAd* showing() const { return showing_; }
  // Closes the open card (a rewarded video closed before its end earns nothing).
  void close();
  // Plays the open card's ad, or the running in-scene interaction, to its end now.
  void finish();

  // In-scene ads.
  enum class Segment { Unknown };
  void initialize_in_scene(Segment age, Segment gender);
  int in_scene_initializations() const { return in_scene_initializations_; }
  void set_main_camera(Camera* camera) { main_camera_ = camera; }
  Camera* main_camera() const { return main_camera_.get(); }
  using UnitHandler = std::function<void(InSceneAdUnit&)>;
  void subscribe_ad_completed(Component& owner, UnitHandler handler);
  void subscribe_unit_activated(Component& owner, UnitHandler handler);
  void subscribe_unit_deactivated(Component& owner, UnitHandler handler);
  // Removes every in-scene subscription of `owner`.
  void unsubscribe(Component& owner);
  void start_interaction(InSceneAdUnit& unit);
  void unit_activated(InSceneAdUnit& unit);
  void unit_deactivated(InSceneAdUnit& unit);

  void on_create() override;
  void on_frame() override;

  static void describe(TypeBuilder<AdKit>& t);

 private:
  friend class BannerView;
  friend class FullScreenAd;
  struct UnitSubscription {
    Ref<Component> owner;
    UnitHandler handler;
  };
  void start_load(FullScreenAd& ad);
  void open_card(FullScreenAd& ad);
  void end_card(bool fire_closed);
  void earn(FullScreenAd& ad);
  void end_interaction(bool completed);
  void fire(std::vector<UnitSubscription>& list, InSceneAdUnit& unit);
  void refresh_widgets();
  UiButton* make_close_button(Node& parent, const char* name);

  int initializations_ = 0;
  int in_scene_initializations_ = 0;
  std::vector<std::unique_ptr<BannerView>> banners_;
  std::vector<std::unique_ptr<FullScreenAd>> ads_;
  FullScreenAd* showing_ = nullptr;
  float played_ = 0;  // seconds the open card's ad has played
  bool earned_ = false;
  Ref<Camera> main_camera_;
  std::vector<UnitSubscription> completed_, activated_, deactivated_;
  Ref<Component> interacting_;  // the unit whose in-scene ad plays
  float interaction_played_ = 0;
  int countdown_shown_ = -1;

  // The placeholder widgets.
  Ref<Node> banner_node_, interstitial_node_, rewarded_node_;
  Ref<UiText> countdown_;
};

// An in-scene ad unit: an object of the scene that shows an ad (a board, a poster). Its name is
// its node's name.
class InSceneAdUnit : public Component {
 public:
  const std::string& unit_name() const { return node().name(); }
  void start_interaction();
  void on_enable() override;
  void on_disable() override;
};

void register_ad_kit_types(Registry& r);

}  // namespace gw
