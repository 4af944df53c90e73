#include "game/crane_site/menu_scene_sym.h"

#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/engine.h"
#include "game/crane_site/orv_compact_car.h"
#include "game/crane_site/orv_compact_crane.h"
#include "game/crane_site/orv_compact_hook.h"
#include "game/crane_site/orv_compact_support.h"
#include "game/crane_site/orv_truck_controller.h"
#include "game/crane_site/vehicle_common.h"

namespace gw {

using vehicle::show;

namespace {
constexpr float kClickBlock = 2.3f;    // seconds in which further clicks are ignored
constexpr float kStartSound = 0.1f;    // from switching on to the start sound
constexpr float kEngineLoop = 0.64f;   // from the start sound to the engine loop
constexpr float kStopSound = 1.508f;   // the stop sound, before the components go off
constexpr float kSwitchWait = 1.508f;  // from a vehicle click to starting the new vehicle

void enable(Component* c, bool on) {
  if (c) c->set_enabled(on);
}

// The start sound once, at volume scale 1.
void play_once(SoundSource* sound, const ClipRef& clip) {
  if (sound) sound->play_one_shot(clip, 1);
}

// The engine loop from the start.
void play_loop(SoundSource* sound, const ClipRef& clip) {
  if (!sound) return;
  sound->clip = clip;
  sound->play();
}
}  // namespace

void MenuSceneSym::on_frame() {
  Input& in = Component::engine().input();  // `engine` names the engine-loop clip here
  // 1. The menu key holds the menu open.
  if (in.key_down(onMenu))
    enable(menuCanvas.get(), true);
  else if (in.key_up(onMenu))
    enable(menuCanvas.get(), false);
  // 2. The help key shows the help pictures in the menu instead of its window and buttons.
  if (in.key_down(infoKey)) {
    enable(menuCanvas.get(), true);
    show_help(true);
  } else if (in.key_up(infoKey)) {
    enable(menuCanvas.get(), false);
    show_help(false);
  }
}

void MenuSceneSym::show_help(bool shown) {
  show(infoCraneCompact, shown);
  show(infoTruck, shown);
  show(window, !shown);
  show(craneCompact, !shown);
  show(truck, !shown);
}

void MenuSceneSym::OnClick_Crane_Compact() {
  // 1. Within the guard time of the last accepted click nothing happens.
  if (!blockOnClic) return;
  // 2. The first choice starts the crane at once; later ones switch over unless it is active.
  if (ifStart_Bool_Compact) {
    start_routine("StartCrane_Compact", StartCrane_Compact());
    ifStart_Bool_Compact = false;
    ifStart_Bool_Truck = false;
  } else if (canvasCompact && !canvasCompact->enabled()) {
    start_routine("Crane_Compact", Crane_Compact());
  }
  // 3. Even a click on the active vehicle blocks clicks for a while.
  blockOnClic = false;
  start_routine("BlockOnClic", BlockOnClic());
}

void MenuSceneSym::OnClick_Truck() {
  if (!blockOnClic) return;
  if (ifStart_Bool_Truck) {
    start_routine("Start_Truck", Start_Truck());
    ifStart_Bool_Compact = false;
    ifStart_Bool_Truck = false;
  } else if (canvasTruck && !canvasTruck->enabled()) {
    start_routine("Truck", Truck());
  }
  blockOnClic = false;
  start_routine("BlockOnClic", BlockOnClic());
}

StagedRoutine MenuSceneSym::BlockOnClic() {
  co_await wait_seconds(kClickBlock);
  blockOnClic = true;
}

// The carrier left behind keeps no drive torque and holds on its brakes (its disabled drive would
// keep what it last set).
static void hold_carrier(OrvCompactCar& car) {
  const Ref<Wheel>* wheels[] = {&car.wColL1, &car.wColL2, &car.wColL3,
                                &car.wColR1, &car.wColR2, &car.wColR3};
  for (const Ref<Wheel>* w : wheels) {
    vehicle::set_motor(*w, 0);
    vehicle::set_brake(*w, car.maxBrace);
  }
}

void MenuSceneSym::set_crane_components(bool on) {
  if (!on && scriptC1) hold_carrier(*scriptC1);
  enable(scriptC1.get(), on);
  enable(scriptC2.get(), on);
  enable(scriptC4.get(), on);
  if (scriptC5) scriptC5->blockRay_Bool = on;
  enable(canvasCompact.get(), on);
}

void MenuSceneSym::set_truck_frozen(bool frozen) {
  if (scriptT1 && scriptT1->trucRig)
    scriptT1->trucRig->set_constraints(frozen ? kFreezeAll : kFreezeNone);
}

StagedRoutine MenuSceneSym::StartCrane_Compact() {
  set_crane_components(true);
  co_await wait_seconds(kStartSound);
  play_once(scriptC1 ? scriptC1->motorSound.get() : nullptr, startEngine);
  co_await wait_seconds(kEngineLoop);
  play_loop(scriptC1 ? scriptC1->motorSound.get() : nullptr, engine);
}

StagedRoutine MenuSceneSym::Start_Truck() {
  enable(scriptT1.get(), true);
  set_truck_frozen(false);
  enable(canvasTruck.get(), true);
  co_await wait_seconds(kStartSound);
  play_once(scriptT1 ? scriptT1->motorSound.get() : nullptr, startEngine);
  co_await wait_seconds(kEngineLoop);
  play_loop(scriptT1 ? scriptT1->motorSound.get() : nullptr, engine);
}

StagedRoutine MenuSceneSym::StopCrane_Compac() {
  if (SoundSource* sound = scriptC1 ? scriptC1->motorSound.get() : nullptr) {
    sound->stop();
    sound->play_one_shot(stopEngine, 1);
  }
  co_await wait_seconds(kStopSound);
  set_crane_components(false);
}

StagedRoutine MenuSceneSym::Stop_Truck() {
  if (SoundSource* sound = scriptT1 ? scriptT1->motorSound.get() : nullptr) {
    sound->stop();
    sound->play_one_shot(stopEngine, 1);
  }
  co_await wait_seconds(kStopSound);
  enable(scriptT1.get(), false);
  set_truck_frozen(true);
  enable(canvasTruck.get(), false);
}

StagedRoutine MenuSceneSym::Crane_Compact() {
  if (canvasTruck && canvasTruck->enabled()) start_routine("Stop_Truck", Stop_Truck());
  co_await wait_seconds(kSwitchWait);
  start_routine("StartCrane_Compact", StartCrane_Compact());
}

StagedRoutine MenuSceneSym::Truck() {
  if (canvasCompact && canvasCompact->enabled())
    start_routine("StopCrane_Compac", StopCrane_Compac());
  co_await wait_seconds(kSwitchWait);
  start_routine("Start_Truck", Start_Truck());
}

void ImageCaption::on_after_frame() {
  if (auto* text = caption_.of(node())) text->set_enabled(image && image->enabled());
}

void ImageCaption::describe(TypeBuilder<ImageCaption>& t) {
  t.field("image", &ImageCaption::image);
}

void MenuSceneSym::describe(TypeBuilder<MenuSceneSym>& t) {
  using C = MenuSceneSym;
  t.field("onMenu", &C::onMenu)
      .field("onMouse", &C::onMouse)
      .field("menuCanvas", &C::menuCanvas)
      .field("blockOnClic", &C::blockOnClic)
      .field("scriptC1", &C::scriptC1)
      .field("scriptC2", &C::scriptC2)
      .field("scriptC4", &C::scriptC4)
      .field("scriptC5", &C::scriptC5)
      .field("canvasCompact", &C::canvasCompact)
      .field("ifStart_Bool_Compact", &C::ifStart_Bool_Compact)
      .field("scriptT1", &C::scriptT1)
      .field("canvasTruck", &C::canvasTruck)
      .field("ifStart_Bool_Truck", &C::ifStart_Bool_Truck)
      .field("startEngine", &C::startEngine)
      .field("stopEngine", &C::stopEngine)
      .field("engine", &C::engine)
      .field("infoKey", &C::infoKey)
      .field("infoCraneCompact", &C::infoCraneCompact)
      .field("infoTruck", &C::infoTruck)
      .field("window", &C::window)
      .field("craneCompact", &C::craneCompact)
      .field("truck", &C::truck)
      .op("OnClick_Crane_Compact", &C::OnClick_Crane_Compact)
      .op("OnClick_Truck", &C::OnClick_Truck);
}

}  // namespace gw
