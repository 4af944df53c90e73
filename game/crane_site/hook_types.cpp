// Registration of the hook, the vehicle switcher and the site camera.
#include "engine/serial/registry.h"
#include "game/crane_site/camera_orv.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/orv_compact_hook.h"

namespace gw {

void register_hook_types(Registry& r) {
  r.add<OrvCompactHook>("OrvCompactHook");
  r.add<MenuSceneSym>("MenuSceneSym");
  r.add<CameraOrv>("CameraOrv");
  r.add<HookCable>("HookCable");
  r.add<ImageCaption>("ImageCaption");
}

}  // namespace gw
