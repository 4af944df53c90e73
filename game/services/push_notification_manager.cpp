/*
 * Checks at start that the id's entry exists before asking for its value, so the kit is
 * initialized with a configured id or not at all.
 */
#include "game/services/push_notification_manager.h"

#include "engine/core/log.h"
#include "engine/kits/push_kit.h"
#include "engine/scene/engine.h"

namespace gw {

void pushNotificationManager::on_start() {
  const BuildSettings& settings = engine().services().build_settings();
  if (!settings.has("push.app_id")) {
    log().error(
        "pushNotificationManager: build setting \"push.app_id\" is missing "
        "(assets/build_settings.json); push notifications are not started");
    return;
  }
  push_kit().initialize(settings.get("push.app_id"));
}

}  // namespace gw
