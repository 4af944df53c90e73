#pragma once
// What the success screen needs of the driving levels' level manager (on the object tagged
// "Manager"): its Helper object, which ActiveHelper shows and hides. The driving levels' manager
// derives from this; the crane site has none, and the success screen then leaves it alone.
#include "engine/scene/component.h"

namespace gw {

class LevelManagerLink : public Component {
 public:
  Ref<Node> Helper;  // the helper object the success screen may show and hide (may be empty)
};

}  // namespace gw
