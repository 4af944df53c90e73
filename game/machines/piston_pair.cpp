#include "game/machines/piston_pair.h"

namespace gw {

void align_piston_pair(const Ref<Node>& first, const Ref<Node>& second) {
  Node* a = first.get();
  Node* b = second.get();
  if (!a || !b) return;
  a->look_at(b->position(), a->up());
  // `a`'s turn can move `b` only when `b` hangs below `a`; its position is read afresh.
  b->look_at(a->position(), b->up());
}

}  // namespace gw
