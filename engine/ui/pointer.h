#pragma once
// Pointers on the on-screen widgets: the mouse (button 0) and every touch, each on its own, so that
// a joystick dragged by one finger and a button held by another work together. The headless run
// and the window share this logic: a timeline's `mouse at X Y` + `mouse down 0` presses the button
// under that point exactly as a click in the window does.
//
// What a pointer does, by the widget under it when it went down (topmost canvas first):
//   UiButton          press on down; release on up, wherever the pointer is then (a held button
//                     keeps its press until release); click as well when released over it
//   OnScreenJoystick  axes follow the pointer, (pointer - centre) / radius, kept in the unit disc;
//                     back to (0, 0) on up
//   UiSlider          the value follows the pointer across the slider's width
//   UiSteeringWheel   turns by the angle the pointer sweeps about its centre; springs back on up
//   UiToggle          flips when released over it
//   UiDropdown        opens its option list when released over it; a pointer released on an
//                     option chooses it; a pointer that goes down anywhere else closes the list
// A widget taken by one pointer ignores the others until that pointer is up. A pointer that went
// down on empty screen (on no widget that takes it, with no option list open) is free: a camera may
// orbit with it or pinch with two (free_pointers).
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/ui.h"

namespace gw {

class Engine;
class UiWidget;
class UiDropdown;

// The widgets of the active nodes under canvases, in drawing order: canvases by sort_order (lowest
// first, scene order among equals), widgets in scene order within a canvas. Refilled each frame
// without touching the heap once its capacity has been reached.
class UiWidgetList {
 public:
  UiWidgetList();
  void collect(Engine& engine);
  const std::vector<UiWidget*>& widgets() const { return widgets_; }

 private:
  std::vector<UiWidget*> widgets_;
  std::vector<int> keys_;  // the sort_order of each entry's canvas
};

class PointerRouter {
 public:
  static constexpr int kMouse = -1;  // the pointer id of the mouse; touches keep their own ids

  // A pointer held down since it went down on empty screen.
  struct FreePointer {
    int pointer = 0;
    Vec2 position{0, 0};  // pixels, origin bottom-left
    Vec2 delta{0, 0};     // pixels moved since the last frame (0 in the frame it went down)
  };

  PointerRouter();
  // Reads this frame's mouse and touches (after the input edges) and drives the widgets.
  void update(Engine& engine);
  // Lets go of everything held: buttons get their release, joysticks return to rest.
  void release_all();

  // For drawing.
  const UiWidgetList& widgets() const { return list_; }
  // The dropdown whose option list is open (nullptr when none).
  UiDropdown* open_dropdown() const;
  // True while some pointer holds `widget`.
  bool held(const UiWidget& widget) const;
  // Fills `out` with the free pointers, up to its size (in no set order); returns how many it
  // wrote.
  std::size_t free_pointers(std::span<FreePointer> out) const;
  // The rectangle (bottom-left x, y, width, height in screen pixels) of option `index` of a
  // dropdown's open list: one row the dropdown's height each, below it, or above it when the list
  // would leave the screen.
  static Vec4 option_rect(const UiDropdown& dropdown, Vec2 screen, int index);

 private:
  struct Capture {
    int pointer = 0;
    Ref<UiWidget> widget;  // empty: went down on nothing that takes it (or closed a list)
    int option = -1;       // >= 0: the pointer went down on that option of the open dropdown
    bool free = false;     // went down on empty screen
    Vec2 position{0, 0};   // where it is, pixels
    Vec2 delta{0, 0};      // moved since the last frame, pixels
  };
  void pointer_down(int pointer, Vec2 at, Vec2 screen);
  void pointer_moved(Capture& c, Vec2 at, Vec2 screen);
  void pointer_up(Capture& c, Vec2 at, Vec2 screen, bool canceled);
  Capture* find(int pointer);
  void remove(Capture& c);  // order is not kept
  UiWidget* hit(Vec2 at, Vec2 screen) const;
  int hit_option(Vec2 at, Vec2 screen) const;

  UiWidgetList list_;
  std::vector<Capture> captures_;
  Ref<UiDropdown> open_;
};

// The component that lays the canvases out when the screen changes and runs a PointerRouter
// every frame. It lives on a node of the kept scene, so
// it survives scene loads and, being there, runs before the active scene's frame callbacks: a
// press reaches the machine in the same frame.
class UiPointerInput final : public Component {
 public:
  PointerRouter& router() { return router_; }
  void on_frame() override;
  void on_disable() override;

 private:
  UiLayouter layouter_;
  PointerRouter router_;
};

// Adds the pointer input to an engine once (later calls return the same one).
UiPointerInput& install_pointer_input(Engine& engine);
// The installed pointer input (nullptr when none).
UiPointerInput* pointer_input(Engine& engine);

}  // namespace gw
