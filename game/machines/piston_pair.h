#pragma once
// Hydraulic cylinders of the backhoe loader are drawn as piston pairs: two nodes at the two ends
// of one cylinder (barrel and rod). Every frame after all per-frame updates each end is turned to
// look at the other, so that barrel and rod keep pointing at each other while the parts move.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/scene/node.h"

namespace gw {

// Aligns one pair, only when both nodes are set: first turns `first` so that its forward (+Z)
// points at `second`'s world position, with `first`'s current up as the up hint; then turns
// `second` to look at `first`'s world position, with `second`'s current up. Positions do not
// change. A pair with a missing (or destroyed) node is skipped.
void align_piston_pair(const Ref<Node>& first, const Ref<Node>& second);

// The ends of one pair and their world pose versions when it was last aligned. A version moves
// whenever the node or one above it moves, and an alignment that turns an end moves it too; so
// when both ends still have the versions read before the last alignment, it turned neither, and
// aligning again from the same poses would turn neither: the pair is at rest and is left out.
// An up hint that still creeps from frame to frame is followed exactly as without the memo, and
// another node put in a field is aligned afresh.
struct PistonPairRest {
  Ref<Node> first, second;                              // the ends last aligned
  std::uint32_t first_version = 0, second_version = 0;  // their versions before that alignment
};

// align_piston_pair(first, second), left out while `rest` says the pair is at rest as it is.
void align_piston_pair(const Ref<Node>& first, const Ref<Node>& second, PistonPairRest& rest);

}  // namespace gw
