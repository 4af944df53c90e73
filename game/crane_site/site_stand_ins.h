#pragma once
// Two small stand-ins for the crane site until the components that own these jobs exist.
//
// HookStandIn: the crane counts its hook as released exactly while the hook object carries a
// RigidBody. Until the hook component arrives, `release` puts a kinematic body without
// colliders on this node (it follows its node and pushes nothing) and `stow` removes it, so that
// the boom's hook-gated motions can be shown and tested. Both do nothing when already done; the
// key and `toggle` switch between them.
//
// SceneExit: the key (Escape) or the button operation `open` loads the scene `scene` ("giris").
#include <string>

#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class HookStandIn : public Component {
 public:
  Key key;  // releases a stowed hook and stows a released one

  void on_frame() override;
  void release();
  void stow();
  void toggle();
  static void describe(TypeBuilder<HookStandIn>& t);
};

class SceneExit : public Component {
 public:
  Key key;                      // loads the scene when pressed
  std::string scene = "giris";  // the scene to go back to

  void on_frame() override;
  void open();
  static void describe(TypeBuilder<SceneExit>& t);
};

}  // namespace gw
