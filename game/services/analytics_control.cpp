#include "game/services/analytics_control.h"

#include <string>

#include "engine/kits/analytics_kit.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

Ref<analyticsControl> analyticsControl::instance_;

std::string level_progression_name(int level) {
  return "level " + std::to_string(level);
}

void analyticsControl::on_create() {
  // 1. One from an earlier scene is alive: this one goes with its object.
  if (instance_) {
    engine().destroy(node());
    return;
  }
  // 2. This is the one; its object survives scene loads.
  instance_ = this;
  engine().keep_across_loads(node());
}

void analyticsControl::on_start() {
  // A duplicate created in a frame is destroyed at the end of that frame, after starts ran.
  if (instance_.get() != this) return;
  analytics_kit().initialize();
}

void analyticsControl::sendStartLevel(int level) {
  analytics_kit().progression_event(ProgressionStatus::Start, level_progression_name(level));
}

void analyticsControl::sendComplateLevel(int level) {
  analytics_kit().progression_event(ProgressionStatus::Complete, level_progression_name(level));
}

void analyticsControl::sendFailedLevel(int level) {
  analytics_kit().progression_event(ProgressionStatus::Fail, level_progression_name(level));
}

void analyticsControl::describe(TypeBuilder<analyticsControl>& t) {
  t.op("sendStartLevel", &analyticsControl::sendStartLevel)
      .op("sendComplateLevel", &analyticsControl::sendComplateLevel)
      .op("sendFailedLevel", &analyticsControl::sendFailedLevel)
      .state("instance", [](const analyticsControl& c) { return instance() == &c; });
}

}  // namespace gw
