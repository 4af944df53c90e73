/*
 * Remembers the first application id it is started with; initialize() ignores further calls until
 * reset() clears the state.
 */
#include "engine/kits/push_kit.h"

#include "engine/core/log.h"

namespace gw {

void PushKit::reset() {
  initialized_ = false;
  app_id_.clear();
}

void PushKit::initialize(std::string_view app_id) {
  if (initialized_) return;
  initialized_ = true;
  app_id_ = std::string(app_id);
  log().info("push: started with application id \"" + app_id_ + "\"");
}

PushKit& push_kit() {
  static PushKit kit;
  return kit;
}

}  // namespace gw
