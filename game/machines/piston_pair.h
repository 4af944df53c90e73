#pragma once
// Hydraulic cylinders of the backhoe loader are drawn as piston pairs: two nodes at the two ends
// of one cylinder (barrel and rod). Every frame after all per-frame updates each end is turned to
// look at the other, so that barrel and rod keep pointing at each other while the parts move.
#include "engine/core/object.h"
#include "engine/scene/node.h"

namespace gw {

// Aligns one pair, only when both nodes are set: first turns `first` so that its forward (+Z)
// points at `second`'s world position, with `first`'s current up as the up hint; then turns
// `second` to look at `first`'s world position, with `second`'s current up. Positions do not
// change. A pair with a missing (or destroyed) node is skipped.
void align_piston_pair(const Ref<Node>& first, const Ref<Node>& second);

}  // namespace gw
