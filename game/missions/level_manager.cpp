/*
 * Runs a driving level from start to win or loss. LevelManager picks the level from the store,
 * then checks its course and truck each frame until Finish() or Fail() latches the result, stops
 * the truck and saves the totals. Retry and the next level both reload the active scene, so the
 * choice of level passes through "TruckLevelID". The two smaller components feed it collisions and
 * let the player choose the controls.
 */
#include "game/missions/level_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/missions/checkpoints.h"
#include "game/missions/drive_controller.h"
#include "game/missions/input_system.h"

namespace gw {

namespace {
constexpr float kRoofSeconds = 3;  // lying on its roof this long loses the level
constexpr float kDrivenMph = 5;    // the help text goes once the truck has been driven this fast

template <class T>
T at_or(const std::vector<T>& table, int i, T otherwise) {
  // A table shorter than the level list is allowed: levels past its end get `otherwise`.
  return i >= 0 && static_cast<std::size_t>(i) < table.size() ? table[static_cast<std::size_t>(i)]
                                                              : otherwise;
}
}  // namespace

void LevelManager::on_start() {
  SaveStore& store = engine().store();
  level_ = store.get("TruckLevelID");
  if (showStoredLevel && !levels.empty()) {
    // Past the last level (the success screen does not bound the index) the last one is played.
    const int last = static_cast<int>(levels.size()) - 1;
    // With 5 levels the valid indices are 0 to 4, so a stored 5 plays level 4. Only `level_` is
    // corrected here; the store keeps its value.
    if (level_ < 0 || level_ > last) {
      log().warning("LevelManager: level " + std::to_string(level_) + " does not exist; playing " +
                    std::to_string(std::clamp(level_, 0, last)));
      level_ = std::clamp(level_, 0, last);
    }
    // Only the others are switched off: hiding and showing the level on show again would end
    // the start routines of its course.
    for (std::size_t i = 0; i < levels.size(); ++i)
      if (Node* l = levels[i].get()) l->set_active(static_cast<int>(i) == level_);
  }
  // The course of the level on show.
  for (const auto& l : levels)
    if (l && l->active_in_hierarchy()) course_ = l->get_in_children<CheckpointManager>();
  // Used when no listed level is active or the active one has no course below it. The lookup must
  // follow the switching above, because it goes by which level is active.
  if (!course_) course_ = engine().find_component<CheckpointManager>();
  truck_ = engine().find_component<DriveController>();
  if (finishObject) finishObject->set_active(false);
  if (failObject) failObject->set_active(false);
  if (pausePanel) pausePanel->set_active(false);
  if (levelText) {
    levelText->text = "Level " + std::to_string(level_ + 1);
    if (!levels.empty()) levelText->text += " of " + std::to_string(levels.size());
  }
}

void LevelManager::on_frame() {
  // A key code of 0 means no pause key. This stands before the return below, so the key still
  // works after the level has ended.
  if (pauseKey.code != 0 && engine().input().key_down(pauseKey)) TogglePause();
  if (finished_ || failed_) return;
  const float dt = static_cast<float>(engine().time().delta_time);
  elapsed_ += dt;
  // The course is checked before the truck, so reaching the last checkpoint wins even if the truck
  // drops below `failHeight` in the same frame. It also works without a truck.
  if (course_ && course_->finished()) {
    Finish();
    return;
  }
  DriveController* t = truck_.get();
  if (!t) return;
  if (t->currentSpeed > kDrivenMph) hide_helper();
  const Node& body = t->node();
  if (body.position().y < failHeight) {
    Fail();
    return;
  }
  // The up vector points downwards once the truck has tipped more than 90 degrees. One frame the
  // right way up resets the sum, so only an unbroken spell on the roof loses the level.
  upside_down_ = body.up().y < 0 ? upside_down_ + dt : 0;
  if (upside_down_ >= kRoofSeconds) Fail();
}

void LevelManager::hide_helper() {
  // on_frame() calls this in every frame above the speed limit, hence the test that the helper is
  // still showing.
  if (Node* h = Helper.get(); h && h->active_self()) h->set_active(false);
}

void LevelManager::on_destroy() {
  // The time scale belongs to the engine, not to this component; a manager destroyed while paused
  // would otherwise leave it at 0.
  resume_time();
}

void LevelManager::stop_truck() {
  DriveController* t = truck_.get();
  if (!t) return;
  // Both inputs are set before the direct VehicleEngine() call, so that it works with them and not
  // with the driver's last ones.
  t->throttleInput = 0;
  t->handBrake = true;
  t->VehicleEngine();  // brakes on with the handbrake case, then hands the truck back
  t->canControll = false;
  if (auto* in = engine().find_component<InputSystem>()) in->set_enabled(false);
}

void LevelManager::Finish() {
  // The first result stands. Without this test a second call would pay the reward again or turn a
  // loss into a win.
  if (finished_ || failed_) return;
  finished_ = true;
  hide_helper();
  stop_truck();
  SaveStore& store = engine().store();
  store.set("TotalPassed", store.get("TotalPassed") + 1);
  // The index counts from 0, so winning index 2 stores 3; replaying an earlier level does not
  // lower it.
  store.set("PassedLevels", std::max(store.get("PassedLevels"), level_ + 1));
  const float par = at_or(parTimes, level_, 0.0f);
  // With a par of 60 s, 60 s earns three stars, 90 s two and 91 s one. A missing or zero par gives
  // three.
  const int stars = par <= 0 || elapsed_ <= par ? 3 : elapsed_ <= 1.5f * par ? 2 : 1;
  const std::string star_key = "Star" + std::to_string(level_);
  const int before = store.get(star_key);
  // A stored value outside 1 to 3 counts as no rating and is replaced. Otherwise only a better
  // result is written: 2 stays after a one-star run and becomes 3 after a three-star run.
  if (before < 1 || before > 3 || stars > before) store.set(star_key, stars);
  const int coins = at_or(rewards, level_, 0);
  const int xp = at_or(xpRewards, level_, 0);
  store.set("Coins", store.get("Coins") + coins);
  store.set("LevelXP", store.get("LevelXP") + xp);
  // One flush after all the changes, so the counters, rating and rewards are written out together.
  store.flush();
  if (finishObject) finishObject->set_active(true);
  if (resultText)
    resultText->text = "Level " + std::to_string(level_ + 1) +
                       " complete: " + std::to_string(stars) +
                       (stars == 1 ? " star, +" : " stars, +") + std::to_string(coins) + " $";
  log().info("level " + std::to_string(level_ + 1) + " finished in " +
             std::to_string(static_cast<int>(elapsed_)) + " s: " + std::to_string(stars) +
             " stars, +" + std::to_string(coins) + " coins, +" + std::to_string(xp) + " XP");
}

void LevelManager::Fail() {
  if (finished_ || failed_) return;
  // Set before anything else, so a later Finish() returns at once and a lost level pays nothing.
  failed_ = true;
  hide_helper();
  stop_truck();
  SaveStore& store = engine().store();
  store.set("TotalFailed", store.get("TotalFailed") + 1);
  store.flush();
  if (failObject) failObject->set_active(true);
  if (resultText) resultText->text = "The truck left the course";
  log().info("level " + std::to_string(level_ + 1) + " lost");
}

void LevelManager::Collided() {
  SaveStore& store = engine().store();
  // Set but not flushed; a later flush, such as the one in Finish() or Fail(), takes it along.
  store.set("TotalCollisions", store.get("TotalCollisions") + 1);
}

void LevelManager::TogglePause() {
  paused_ = !paused_;
  if (paused_) hide_helper();  // a panel is never covered by the help text
  if (pausePanel) pausePanel->set_active(paused_);
  engine().mutable_time().time_scale = paused_ ? 0.0f : 1.0f;
}

void LevelManager::resume_time() {
  // Leaves the time scale alone unless this manager is the one that paused.
  if (!paused_) return;
  paused_ = false;
  engine().mutable_time().time_scale = 1;
}

void LevelManager::Retry() {
  resume_time();
  engine().load_scene(engine().active_scene_name());
}

void LevelManager::NextLevel() {
  resume_time();
  SaveStore& store = engine().store();
  // On the last level the index stays put: with 5 levels, index 4 is stored as 4 again. The max
  // keeps an empty list from giving -1.
  const int last = std::max(static_cast<int>(levels.size()) - 1, 0);
  store.set("TruckLevelID", std::min(level_ + 1, last));
  store.flush();
  // The same scene is loaded again; its on_start() reads the index just stored and shows that
  // level.
  engine().load_scene(engine().active_scene_name());
}

void LevelManager::ExitToMenu() {
  resume_time();
  engine().store().flush();
  engine().load_scene("giris");
}

void LevelManager::describe(TypeBuilder<LevelManager>& t) {
  using C = LevelManager;
  t.field("Helper", &C::Helper)
      .field("levels", &C::levels)
      .field("showStoredLevel", &C::showStoredLevel)
      .field("finishObject", &C::finishObject)
      .field("failObject", &C::failObject)
      .field("resultText", &C::resultText)
      .field("levelText", &C::levelText)
      .field("rewards", &C::rewards)
      .field("xpRewards", &C::xpRewards)
      .field("parTimes", &C::parTimes)
      .field("failHeight", &C::failHeight)
      .field("pausePanel", &C::pausePanel)
      .field("pauseKey", &C::pauseKey)
      .state("level", [](const C& c) { return c.level(); })
      .state("finished", [](const C& c) { return c.finished(); })
      .state("failed", [](const C& c) { return c.failed(); })
      .state("elapsed", [](const C& c) { return write_float(c.elapsed_); })
      .op("Finish", &C::Finish)
      .op("Fail", &C::Fail)
      .op("Collided", &C::Collided)
      .op("TogglePause", &C::TogglePause)
      .op("Retry", &C::Retry)
      .op("NextLevel", &C::NextLevel)
      .op("ExitToMenu", &C::ExitToMenu);
}

// --- collisions ---------------------------------------------------------------------------------

void DriveCollisions::on_start() {
  // Looked up once at start; without a manager on the tagged object, collisions are simply not
  // counted.
  if (Node* m = engine().find_tag("Manager")) manager_ = m->get<LevelManager>();
}

void DriveCollisions::on_collision_enter(const Collision& collision) {
  // A collision that carries no node is not taken for road and does count.
  if (collision.node && collision.node->compare_tag("Road")) return;
  if (LevelManager* m = manager_.get()) m->Collided();
}

void DriveCollisions::describe(TypeBuilder<DriveCollisions>& t) {
  (void)t;
}

// --- control type -------------------------------------------------------------------------------

namespace {
constexpr int kControlTypes[] = {0, 1, 3};  // dropdown entry -> stored "ControlType"
}

void ControlTypeChooser::on_start() {
  const int stored = engine().store().get("ControlType");
  // Reverses kControlTypes: stored 3 selects entry 2, stored 1 entry 1, and any other value entry
  // 0. It is set without notifying, so that showing the stored choice does not count as making
  // one.
  if (UiDropdown* d = dropdown.get()) d->set_value_without_notify(stored == 3 ? 2 : stored == 1);
  show_keyboard();
}

void ControlTypeChooser::on_frame() {
  show_keyboard();  // the mode follows the device used last, also while the panel is open
}

void ControlTypeChooser::show_keyboard() {
  // The live input decides when there is one; the stored mode is only the fallback.
  const bool on = input ? input->controllType == InputType::Keyboard
                        : engine().store().get(kDrivingKeyboardKey) == 3;
  if (UiToggle* k = keyboard.get(); k && k->is_on() != on) k->set_on_without_notify(on);
}

void ControlTypeChooser::SetControlType(int index) {
  // An index outside the table is ignored and the stored type stays.
  if (index < 0 || index >= static_cast<int>(std::size(kControlTypes))) return;
  engine().store().set("ControlType", kControlTypes[index]);
  engine().store().flush();
}

void ControlTypeChooser::SetKeyboard(bool on) {
  // Without an input nothing switches, and the next show_keyboard() brings the toggle back in line
  // with the stored mode.
  if (InputSystem* in = input.get()) in->set_mode(on ? InputType::Keyboard : InputType::Mobile);
}

void ControlTypeChooser::describe(TypeBuilder<ControlTypeChooser>& t) {
  t.field("dropdown", &ControlTypeChooser::dropdown)
      .field("keyboard", &ControlTypeChooser::keyboard)
      .field("input", &ControlTypeChooser::input)
      .op("SetControlType", &ControlTypeChooser::SetControlType)
      .op("SetKeyboard", &ControlTypeChooser::SetKeyboard);
}

}  // namespace gw
