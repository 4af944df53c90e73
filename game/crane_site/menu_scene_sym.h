#pragma once
// The crane site's vehicle switcher. Two menu buttons choose the crane (with its carrier) or the
// truck; the switcher stops the other vehicle (the engine stop sound, then its components and its
// control canvas go off) and starts the chosen one (components and canvas on, then the engine
// start sound, then the engine loop). Which control canvas is enabled is the site's notion of the
// active vehicle: the hook, the loads and the site camera read `canvasCompact` and `canvasTruck`.
//
// The first choice of a scene starts its vehicle at once without stopping the other, so the scene
// starts with neither vehicle's components nor canvas on. After every accepted click the buttons
// ignore clicks for 2.3 seconds. A key holds the menu open; another shows the help pictures.
//
// Leaving the crane leaves its carrier still: when the crane's components go off, the carrier's
// drive torques are set to 0 and its brakes hold (a disabled drive would keep its last torques).
#include "engine/audio/audio.h"
#include "engine/input/keys.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class OrvCompactCar;
class OrvCompactCrane;
class OrvCompactSupport;
class OrvCompactHook;
class OrvTruckController;

class MenuSceneSym : public Component {
 public:
  Key onMenu;                        // while held the vehicle menu is shown (the camera frees the
                                     // cursor)
  Key onMouse;                       // while held the camera frees the cursor
  Ref<UiCanvas> menuCanvas;          // the vehicle menu
  Ref<OrvCompactCar> scriptC1;       // the carrier's drive; its motorSound plays the crane's engine
  Ref<OrvCompactCrane> scriptC2;     // the crane
  Ref<OrvCompactSupport> scriptC4;   // the outriggers
  Ref<OrvCompactHook> scriptC5;      // the hook (never disabled; its probes follow blockRay_Bool)
  Ref<UiCanvas> canvasCompact;       // the crane's controls: enabled exactly while it is active
  Ref<OrvTruckController> scriptT1;  // the truck
  Ref<UiCanvas> canvasTruck;         // the truck's controls: enabled exactly while it is active
  ClipRef startEngine;               // engine start sound (both vehicles)
  ClipRef stopEngine;                // engine stop sound (both vehicles)
  ClipRef engine;                    // engine running loop (both vehicles)
  Key infoKey;                       // while held the help pictures are shown
  Ref<UiImage> infoCraneCompact;     // help pictures of the crane and of the truck
  Ref<UiImage> infoTruck;
  Ref<UiImage> window;  // the menu's window and its two vehicle buttons
  Ref<UiImage> craneCompact;
  Ref<UiImage> truck;

  // The key step: menu key, help key.
  void on_frame() override;

  // The vehicle buttons of the menu.
  void OnClick_Crane_Compact();
  void OnClick_Truck();

  static void describe(TypeBuilder<MenuSceneSym>& t);

 private:
  StagedRoutine StartCrane_Compact();
  StagedRoutine Start_Truck();
  StagedRoutine StopCrane_Compac();
  StagedRoutine Stop_Truck();
  StagedRoutine Crane_Compact();
  StagedRoutine Truck();
  StagedRoutine BlockOnClic();
  void set_crane_components(bool on);
  void set_truck_frozen(bool frozen);
  void show_help(bool shown);

  bool blockOnClic = true;           // the vehicle buttons accept a click
  bool ifStart_Bool_Compact = true;  // no vehicle has been chosen yet (both flags move together)
  bool ifStart_Bool_Truck = true;
};

// A text shown exactly while an image is: the caption of a help picture, which the switcher shows
// and hides as an image. Sits on the text's node.
class ImageCaption : public Component {
 public:
  Ref<UiImage> image;

  void on_after_frame() override;
  static void describe(TypeBuilder<ImageCaption>& t);

 private:
  FirstOnNode<UiText> caption_;
};

}  // namespace gw
