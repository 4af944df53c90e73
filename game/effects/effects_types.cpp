// Registration of the scene effects.
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/serial/registry.h"
#include "game/effects/animate_it.h"
#include "game/effects/first_person_walker.h"
#include "game/effects/holo_banner.h"
#include "game/effects/holo_sign.h"
#include "game/effects/mirror_reflection.h"
#include "game/effects/skid_marks.h"
#include "game/effects/traffic.h"
#include "game/effects/water_float.h"
#include "game/effects/wh_doors.h"

namespace gw {

// Adds the scene effects to the given registry, each under a string equal to its class name. The
// strings stay as they are when a class is renamed. AnimateIt and AnimateIt2 are registered beside
// HoloBanner and HoloSign, the components they drive through references.
void register_effects_types(Registry& r) {
  r.add<HoloBanner>("HoloBanner");
  r.add<HoloSign>("HoloSign");
  r.add<AnimateIt>("AnimateIt");
  r.add<AnimateIt2>("AnimateIt2");
  r.add<MirrorReflection>("MirrorReflection");
  r.add<SkidMarks>("SkidMarks");
  r.add<WaterFloat>("WaterFloat");
  r.add<Traffic>("Traffic");
  r.add<Door_ID>("Door_ID");
  r.add<WH_Doors>("WH_Doors");
  r.add<FirstPersonWalker>("FirstPersonWalker");
}

}  // namespace gw
