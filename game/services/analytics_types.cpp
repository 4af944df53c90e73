// Registration of the analytics and push-notification components.
#include "engine/serial/registry.h"
#include "game/services/analytics_control.h"
#include "game/services/push_notification_manager.h"

namespace gw {

void register_analytics_types(Registry& r) {
  r.add<analyticsControl>("analyticsControl");
  r.add<pushNotificationManager>("pushNotificationManager");
}

}  // namespace gw
