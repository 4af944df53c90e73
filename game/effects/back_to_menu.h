#pragma once
// The way out of a scene of our own: Escape (or the bound button's `Back`) loads the entry menu
// "giris".
#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class BackToMenu : public Component {
 public:
  Key key;  // the key that leaves ("Escape" in the scenes)

  void on_frame() override;
  void Back();

  static void describe(TypeBuilder<BackToMenu>& t);
};

}  // namespace gw
