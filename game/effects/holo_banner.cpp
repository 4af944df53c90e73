/*
 * Drives the material of a banner and the lamps of its two stands. on_start must run first: it
 * fills the node references, records the pulse origin and applies the first picture, and on_frame
 * builds on all three. The stand references are handed to the holo helpers as pointers, so
 * find_stand writes into this object and update_stand reads the same members.
 */
#include "game/effects/holo_banner.h"

#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/effects/holo_parts.h"

namespace gw {

int HoloBanner::texture_index(Banner b) {
  const auto v = static_cast<int>(b);
  // Values can be cast from plain integers, as AnimateIt does, so the range is checked before the
  // table is read: 1 gives 15, 16 gives -1.
  return v >= 0 && v < 16 ? kTextureIndex[v] : -1;
}

void HoloBanner::on_start() {
  Node& n = node();
  banner_obj = n.find("HoloBanner/holo_frame");
  holo::find_stand(n, "StandLeft", {&leftGroup, &standLeftMain, &standLeftTop, &standLeftBottom});
  holo::find_stand(n, "StandRight",
                   {&rightGroup, &standRightMain, &standRightTop, &standRightBottom});
  phase = static_cast<float>(engine().time().time);
  // Keeps the first on_frame from setting the same picture again, unless banner has changed since.
  oldFrame = banner;
  const int index = texture_index(banner);
  if (index >= 0)
    holo::set_texture(banner_obj, "_MainTex", banners, index, warned_, "HoloBanner", "banners");
}

void HoloBanner::on_frame() {
  // 1. The pulse of the stand lamps.
  const float now = static_cast<float>(engine().time().time);
  // Elapsed time starts at 0, where the cosine is 1, so the pulse begins at its peak of
  // blinkIntensity.
  const float p = holo::pulse(blinkIntensity, blinksPerSecond, now - phase);
  // 2. Tint and scroll.
  holo::set_color(banner_obj, "_Color", bannerColor);
  holo::set_float(banner_obj, "_HScrollSpeed", bannerSpeed);
  // 3. A new picture only when the value changes (a value outside the table changes none).
  if (banner != oldFrame) {
    // Stored before the lookup, so a value that yields no picture is tried once, not again every
    // frame.
    oldFrame = banner;
    const int index = texture_index(banner);
    // Without this test, -1 would reach set_texture and be logged as a list that is too short.
    if (index >= 0)
      holo::set_texture(banner_obj, "_MainTex", banners, index, warned_, "HoloBanner", "banners");
  }
  // 4, 5. The stands.
  holo::update_stand(leftStand, {&leftGroup, &standLeftMain, &standLeftTop, &standLeftBottom},
                     bannerColor, standColor, p);
  holo::update_stand(rightStand, {&rightGroup, &standRightMain, &standRightTop, &standRightBottom},
                     bannerColor, standColor, p);
}

void HoloBanner::describe(TypeBuilder<HoloBanner>& t) {
  using H = HoloBanner;
  // The private references, oldFrame and phase are registered as well, but on_start overwrites
  // whatever they held before.
  t.field("banner", &H::banner)
      .field("bannerSpeed", &H::bannerSpeed)
      .field("bannerColor", &H::bannerColor)
      .field("leftStand", &H::leftStand)
      .field("rightStand", &H::rightStand)
      .field("standColor", &H::standColor)
      .field("blinksPerSecond", &H::blinksPerSecond)
      .field("blinkIntensity", &H::blinkIntensity)
      .field("banners", &H::banners)
      .field("banner_obj", &H::banner_obj)
      .field("standLeftMain", &H::standLeftMain)
      .field("standLeftTop", &H::standLeftTop)
      .field("standLeftBottom", &H::standLeftBottom)
      .field("standRightMain", &H::standRightMain)
      .field("standRightTop", &H::standRightTop)
      .field("standRightBottom", &H::standRightBottom)
      .field("leftGroup", &H::leftGroup)
      .field("rightGroup", &H::rightGroup)
      .field("oldFrame", &H::oldFrame)
      .field("phase", &H::phase);
}

}  // namespace gw
