#pragma once
// The small menu components: a simple menu, the two scene openers, the menu camera that hides
// itself in the garage, the panel opener and the outside links.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class MainMenu : public Component {
 public:
  Ref<Node> Loading;  // the loading overlay

  // Shows Loading, then loads the scene at the end of this frame (not in the background).
  void LoadLevel(const std::string& name);
  void Exit();

  static void describe(TypeBuilder<MainMenu>& t);
};

// Opens the crane site for the chosen vehicle: "TruckID" 1 opens "insaat 1", anything else
// (absent included) "insaat".
class SahneYukleme : public Component {
 public:
  void sahneyiAc();
  static void describe(TypeBuilder<SahneYukleme>& t);
};

// The menu's vehicle choice behind Play: one button per site vehicle (button i is vehicle id i).
// Open shows the panel with the stored "TruckID" marked; Choose stores the id (the choice is kept
// for the next visit) and opens that vehicle's site as the scene opener does. An id without a
// button is refused in one line and nothing is stored.
class VehicleSelection : public Component {
 public:
  Ref<Node> panel;                     // the vehicle panel, hidden until Open
  std::vector<Ref<UiButton>> buttons;  // button i chooses vehicle id i
  Ref<Node> Loading;                   // the loading overlay shown while the site loads

  void on_start() override { mark(); }

  void Open();
  void Close();
  void Choose(int id);

  static void describe(TypeBuilder<VehicleSelection>& t);

 private:
  void mark();
};

// The site of a vehicle id: "insaat 1" for 1, "insaat" for anything else.
const char* site_of_vehicle(int truck_id);

class SahneYuklesene : public Component {
 public:
  void sahneyiAc(const std::string& sceneName);
  static void describe(TypeBuilder<SahneYuklesene>& t);
};

// In a scene whose name contains "Garage" (case-sensitive) the object hides itself at start.
class MenuCamera : public Component {
 public:
  void on_start() override;
};

// Shows `panel` at start.
class bolumac : public Component {
 public:
  Ref<Node> panel;
  void on_start() override;
  static void describe(TypeBuilder<bolumac>& t);
};

// The outside links. The addresses are build settings (assets/build_settings.json); a missing
// one is reported when the component is created and its button then opens nothing.
class more : public Component {
 public:
  static constexpr const char* kMoreGames = "links.more_games";
  static constexpr const char* kRate = "links.rate";
  static constexpr const char* kFacebook = "links.facebook";
  static constexpr const char* kTiktok = "links.tiktok";
  static constexpr const char* kYoutube = "links.youtube";
  static constexpr const char* kInstagram = "links.instagram";

  void on_create() override;

  void moreasd();
  void ratess();
  void face();
  void tiktok();
  void youtube();
  void instagram();

  static void describe(TypeBuilder<more>& t);

 private:
  void open(const char* entry);
};

void register_menu_types(Registry& r);

}  // namespace gw
