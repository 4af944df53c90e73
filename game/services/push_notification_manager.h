#pragma once
// Starts the push-notification kit with the app's push application id (build setting
// "push.app_id"). A build without that entry logs one error line naming it and starts nothing.
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class pushNotificationManager : public Component {
 public:
  void on_start() override;
  static void describe(TypeBuilder<pushNotificationManager>& t) { (void)t; }
};

}  // namespace gw
