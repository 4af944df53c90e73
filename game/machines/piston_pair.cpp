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

void align_piston_pair(const Ref<Node>& first, const Ref<Node>& second, PistonPairRest& rest) {
  Node* a = first.get();
  Node* b = second.get();
  if (!a || !b) return;
  const std::uint32_t va = a->world_version(), vb = b->world_version();
  const bool same_ends = rest.first.get() == a && rest.second.get() == b;
  // Poses that have not moved since the last alignment mean it turned neither end, and from
  // the same poses it would turn neither again.
  if (same_ends && va == rest.first_version && vb == rest.second_version) return;
  align_piston_pair(first, second);
  if (!same_ends) rest.first = first, rest.second = second;
  rest.first_version = va;
  rest.second_version = vb;
}

}  // namespace gw
