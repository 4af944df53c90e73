#pragma once
// What the truck's coupling probe knows of a trailer it can tow. The trailer's own controller
// (`OrvTrailer`) derives from it; the truck enables and disables that component and reads
// `connected_Bool`.
#include "engine/scene/component.h"

namespace gw {

class TrailerLink : public Component {
 public:
  bool connected_Bool = true;  // true while the trailer is unhitched and ready to be coupled
};

}  // namespace gw
