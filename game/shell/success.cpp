#include "game/shell/success.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"
#include "game/garage/money_math.h"
#include "game/shell/level_loader.h"
#include "game/shell/level_selection.h"
#include "game/shell/timer.h"

namespace gw {

Ref<Success> Success::instance_;

void Success::on_start() {
  pay_win();
  start_routine("Start", find_manager());
}

void Success::pay_win() {
  const LevelLoader* loader = engine().find_component<LevelLoader>();
  if (!loader || loader->shown() < 0) return;
  SaveStore& store = engine().store();
  const int won = loader->shown();
  const Timer* timer = engine().find_component<Timer>();
  const float seconds = timer ? timer->elapsed() : 0.0f;
  const int stars = loader->stars_for(won, seconds);
  const int money = loader->reward_of(won);
  const int xp = loader->xp_of(won);
  add_to_balance(store, "Coins", money);
  add_to_balance(store, "LevelXP", xp);
  add_to_balance(store, "TotalPassed", 1);
  // A level passed before (below the unlocked count) keeps its best rating; a new one takes this.
  const std::string star_key = "Star" + std::to_string(won);
  const bool passed_before = won < store.get("TruckLevelNum");
  store.set(star_key, passed_before ? std::max(stars, stars_of(store.get(star_key))) : stars);
  won_level_ = won;
  won_stars_ = stars;

  std::string clock;
  int minutes = 0, secs = 0, hundredths = 0;
  format_timer(seconds, minutes, secs, hundredths, clock);
  if (timeText) timeText->text = "Time " + clock;
  if (starsText) {
    std::string row;
    for (int i = 0; i < 3; ++i) row += i < stars ? "\u2605" : "\u2606";
    starsText->text = row;
  }
  if (rewardText) {
    char money_text[16];
    format_money(money, money_text, sizeof money_text);
    rewardText->text = std::string("+") + money_text + " $   +" + std::to_string(xp) + " XP";
  }
  log().info("Success: level " + std::to_string(won + 1) + " won in " + clock + ", " +
             std::to_string(stars) + " stars, +" + std::to_string(money) + " $, +" +
             std::to_string(xp) + " XP");
}

StagedRoutine Success::find_manager() {
  instance_ = this;
  // The manager is created in the same scene; by the end of the frame it exists.
  co_await end_of_frame();
  manager = nullptr;
  if (Node* n = engine().find_tag("Manager")) manager = n->get<LevelManagerLink>();
}

void Success::Continue() {
  SaveStore& store = engine().store();
  const int won = store.get("TruckLevelID");
  // 1 and 2. Both increments are unconditional.
  store.set("TruckLevelID", won + 1);
  store.set("TruckLevelNum", store.get("TruckLevelNum") + 1);
  // 3. The reload takes effect at the next frame, so the steps below run in this scene. After
  //    the last level of a site the menu is loaded instead.
  const LevelLoader* loader = engine().find_component<LevelLoader>();
  if (loader && won + 1 >= loader->level_count())
    continued_to_ = "giris";
  else
    continued_to_ = engine().active_scene_name();
  engine().load_scene(continued_to_);
  // 4.
  log().info("levelsuan" + std::to_string(store.get("TruckLevelNum")));
  // 5. The star of the level the player now enters.
  store.set("Star" + std::to_string(store.get("TruckLevelID")), 3);
}

void Success::Retry() {
  engine().load_scene(engine().active_scene_name());
}

void Success::Exit() {
  engine().load_scene("giris");
}

void Success::low() {
  engine().services().set_quality_level(0);
}

void Success::med() {
  engine().services().set_quality_level(1);
}

void Success::highgs() {
  engine().services().set_quality_level(2);
}

void Success::ActiveHelper() {
  // Without a level manager (the crane site) there is nothing to show or hide.
  if (!manager || !manager->Helper) return;
  manager->Helper->set_active(!manager->Helper->active_self());
}

void Success::describe(TypeBuilder<Success>& t) {
  t.field("manager", &Success::manager)
      .field("garageName", &Success::garageName)
      .field("finishler", &Success::finishler)
      .field("timeText", &Success::timeText)
      .field("starsText", &Success::starsText)
      .field("rewardText", &Success::rewardText)
      .state("instance", [](const Success& s) { return instance() == &s; })
      .state("won_level", [](const Success& s) { return s.won_level_; })
      .state("won_stars", [](const Success& s) { return s.won_stars_; })
      .op("Continue", &Success::Continue)
      .op("Retry", &Success::Retry)
      .op("Exit", &Success::Exit)
      .op("low", &Success::low)
      .op("med", &Success::med)
      .op("highgs", &Success::highgs)
      .op("ActiveHelper", &Success::ActiveHelper);
}

}  // namespace gw
