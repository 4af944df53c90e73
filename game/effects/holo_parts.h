#pragma once
// What the holographic banners and signs share: the stands on either side with their pulsing
// lamps, the pulse itself, and setting a picture from a texture list by table index.
//
// A part is a node with a MeshRenderer; its shader properties are set on that renderer's own
// material. A missing part (a scene without that child) is skipped.
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/render.h"
#include "engine/scene/node.h"

namespace gw::holo {

// The pulse of the stand lamps `elapsed` seconds after the origin: swings between `intensity`
// (at 0, 1 / bps, ...) and 0 (half a period later).
float pulse(float intensity, float blinks_per_second, float elapsed);

// The material of a part's renderer; nullptr when the node or its renderer is missing.
RenderMaterial* material_of(const Ref<Node>& part);

void set_color(const Ref<Node>& part, std::string_view property, Color c);
void set_float(const Ref<Node>& part, std::string_view property, float v);

// Sets `property` of the part to `list[index]`. An index past the end of the list (or negative)
// changes nothing; the first such miss is logged (`warned` remembers it), naming `owner` and
// `list_name`. Returns whether a texture was set.
bool set_texture(const Ref<Node>& part, std::string_view property,
                 const std::vector<TextureRef>& list, int index, bool& warned,
                 std::string_view owner, std::string_view list_name);

// One stand: its group node (shown or hidden as a whole) and its three lit parts.
struct Stand {
  Ref<Node>* group;
  Ref<Node>* main;
  Ref<Node>* top;
  Ref<Node>* bottom;
};

// Finds "StandLeft", "StandLeft/Main", ... (or the right ones) under `root`.
void find_stand(Node& root, std::string_view side, const Stand& stand);

// Shows the stand (if hidden) and lights it: Main's "_EmissionColor" <- main_color, Top's and
// Bottom's <- lamp_color x p (all four channels); or hides it (if shown) when `show` is false.
void update_stand(bool show, const Stand& stand, Color main_color, Color lamp_color, float p);

}  // namespace gw::holo
