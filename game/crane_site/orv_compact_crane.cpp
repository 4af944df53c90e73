#include "game/crane_site/orv_compact_crane.h"

#include "game/crane_site/orv_compact_car.h"
#include "game/crane_site/orv_compact_support.h"

namespace gw {

void OrvCompactCrane::on_start() {}
void OrvCompactCrane::on_frame() {}
void OrvCompactCrane::on_after_frame() {}
void OrvCompactCrane::butongovdesol() {}
void OrvCompactCrane::butongovdesoldur() {}
void OrvCompactCrane::butongovdesag() {}
void OrvCompactCrane::butongovdesagdur() {}
void OrvCompactCrane::butonanakolindir() {}
void OrvCompactCrane::butonanakolindirdur() {}
void OrvCompactCrane::butonanakolkaldir() {}
void OrvCompactCrane::butonanakolkaldirdur() {}
void OrvCompactCrane::butonkoluzat() {}
void OrvCompactCrane::butonkoluzatdur() {}
void OrvCompactCrane::butonkolkisalt() {}
void OrvCompactCrane::butonkolkisaltdur() {}
void OrvCompactCrane::kod_sol() {}
void OrvCompactCrane::kod_sag() {}
void OrvCompactCrane::kod_kolindir() {}
void OrvCompactCrane::kod_kolkaldir() {}
void OrvCompactCrane::kod_koduzat() {}
void OrvCompactCrane::kod_kodukisalt() {}
void OrvCompactCrane::RotationCrane() {}
void OrvCompactCrane::ArrowForward() {}
void OrvCompactCrane::ArrowCabin() {}
void OrvCompactCrane::ArrowUp() {}
void OrvCompactCrane::ArrowCabinFor() {}
void OrvCompactCrane::SoundPitchCrane() {}
void OrvCompactCrane::PowerCrane() {}
void OrvCompactCrane::sistemgel() {}
void OrvCompactCrane::PanelInfo() {}
bool OrvCompactCrane::hook_released() const {
  return false;
}

void OrvCompactCrane::describe(TypeBuilder<OrvCompactCrane>& t) {
  using C = OrvCompactCrane;
  t.field("startCrane", &C::startCrane)
      .field("onCraneCom_Bool", &C::onCraneCom_Bool)
      .field("boomStand", &C::boomStand)
      .field("rotCrane", &C::rotCrane)
      .field("leftRotKey", &C::leftRotKey)
      .field("rightRotKey", &C::rightRotKey)
      .field("aBRot", &C::aBRot)
      .field("speedRot", &C::speedRot)
      .field("forArrowKey", &C::forArrowKey)
      .field("backArrowKey", &C::backArrowKey)
      .field("aBKeyArrowFor", &C::aBKeyArrowFor)
      .field("speedArrowFor", &C::speedArrowFor)
      .field("disArrowInt", &C::disArrowInt)
      .field("checkDis1", &C::checkDis1)
      .field("checkDis2", &C::checkDis2)
      .field("rotCable1", &C::rotCable1)
      .field("rotCable2", &C::rotCable2)
      .field("rotCable2_Bool", &C::rotCable2_Bool)
      .field("speedRotCable", &C::speedRotCable)
      .field("arrow1", &C::arrow1)
      .field("minArrow1", &C::minArrow1)
      .field("maxArrow1", &C::maxArrow1)
      .field("arrow2", &C::arrow2)
      .field("minArrow2", &C::minArrow2)
      .field("maxArrow2", &C::maxArrow2)
      .field("arrow3", &C::arrow3)
      .field("minArrow3", &C::minArrow3)
      .field("maxArrow3", &C::maxArrow3)
      .field("arrow4", &C::arrow4)
      .field("minArrow4", &C::minArrow4)
      .field("maxArrow4", &C::maxArrow4)
      .field("upArrow", &C::upArrow)
      .field("downArrow", &C::downArrow)
      .field("AB_UpEndDown", &C::AB_UpEndDown)
      .field("arrowUp", &C::arrowUp)
      .field("minValuearrowUp", &C::minValuearrowUp)
      .field("maxValuearrowUp", &C::maxValuearrowUp)
      .field("speedArrowUp", &C::speedArrowUp)
      .field("arrowUp_Float", &C::arrowUp_Float)
      .field("pisC1", &C::pisC1)
      .field("pisC2", &C::pisC2)
      .field("displayArrow", &C::displayArrow)
      .field("speedArrowDislpay", &C::speedArrowDislpay)
      .field("upArrowCabin", &C::upArrowCabin)
      .field("downArrowCabin", &C::downArrowCabin)
      .field("AB_UpEndDownCabin", &C::AB_UpEndDownCabin)
      .field("arrowCabin", &C::arrowCabin)
      .field("minValuearrowCabin", &C::minValuearrowCabin)
      .field("maxValuearrowCabin", &C::maxValuearrowCabin)
      .field("speedArrowCabin", &C::speedArrowCabin)
      .field("arrowCabinForKey", &C::arrowCabinForKey)
      .field("arrowCabinBackKey", &C::arrowCabinBackKey)
      .field("AB_CabinFor", &C::AB_CabinFor)
      .field("arrowCabinFor", &C::arrowCabinFor)
      .field("AF_min", &C::AF_min)
      .field("AF_max", &C::AF_max)
      .field("speedArrowCabinFor", &C::speedArrowCabinFor)
      .field("cabin", &C::cabin)
      .field("pisA1", &C::pisA1)
      .field("pisA2", &C::pisA2)
      .field("pisB1", &C::pisB1)
      .field("pisB2", &C::pisB2)
      .field("lightCrane", &C::lightCrane)
      .field("speedLight", &C::speedLight)
      .field("panelCrane", &C::panelCrane)
      .field("panelRot", &C::panelRot)
      .field("aR", &C::aR)
      .field("aF", &C::aF)
      .field("aU", &C::aU)
      .field("hD", &C::hD)
      .field("cargoA", &C::cargoA)
      .field("cargoB", &C::cargoB)
      .field("displayRot", &C::displayRot)
      .field("distanceArrow", &C::distanceArrow)
      .field("powerCrane", &C::powerCrane)
      .field("arrowUpIm", &C::arrowUpIm)
      .field("panelInfo", &C::panelInfo)
      .field("panelInfoText", &C::panelInfoText)
      .field("minPanelInfo", &C::minPanelInfo)
      .field("maxPanelInfo", &C::maxPanelInfo)
      .field("speedOpenPanel", &C::speedOpenPanel)
      .field("scriptC", &C::scriptC)
      .field("hookC1", &C::hookC1)
      .field("govdesol", &C::govdesol)
      .field("govdesag", &C::govdesag)
      .field("anakolindir", &C::anakolindir)
      .field("anakolkaldir", &C::anakolkaldir)
      .field("koluzat", &C::koluzat)
      .field("kolkisalt", &C::kolkisalt)
      .field("startCraneBool", &C::startCraneBool)
      .field("startCrane_S1", &C::startCrane_S1)
      .field("rotationImage", &C::rotationImage)
      .field("disArrowFloat", &C::disArrowFloat)
      .field("endPos1", &C::endPos1)
      .field("endPos2", &C::endPos2)
      .field("endPos3", &C::endPos3)
      .field("arrow_FloatCabin", &C::arrow_FloatCabin)
      .field("arrowRot_S1", &C::arrowRot_S1)
      .field("arrowFor_S1", &C::arrowFor_S1)
      .field("p_min", &C::p_min)
      .field("p_max", &C::p_max)
      .field("panelInfo_Bool", &C::panelInfo_Bool)
      .field("detSupport_S1", &C::detSupport_S1)
      .field("hook_S1", &C::hook_S1);
  t.op("butongovdesol", &C::butongovdesol)
      .op("butongovdesoldur", &C::butongovdesoldur)
      .op("butongovdesag", &C::butongovdesag)
      .op("butongovdesagdur", &C::butongovdesagdur)
      .op("butonanakolindir", &C::butonanakolindir)
      .op("butonanakolindirdur", &C::butonanakolindirdur)
      .op("butonanakolkaldir", &C::butonanakolkaldir)
      .op("butonanakolkaldirdur", &C::butonanakolkaldirdur)
      .op("butonkoluzat", &C::butonkoluzat)
      .op("butonkoluzatdur", &C::butonkoluzatdur)
      .op("butonkolkisalt", &C::butonkolkisalt)
      .op("butonkolkisaltdur", &C::butonkolkisaltdur)
      .op("kod_sol", &C::kod_sol)
      .op("kod_sag", &C::kod_sag)
      .op("kod_kolindir", &C::kod_kolindir)
      .op("kod_kolkaldir", &C::kod_kolkaldir)
      .op("kod_koduzat", &C::kod_koduzat)
      .op("kod_kodukisalt", &C::kod_kodukisalt)
      .op("RotationCrane", &C::RotationCrane)
      .op("ArrowForward", &C::ArrowForward)
      .op("ArrowCabin", &C::ArrowCabin)
      .op("ArrowUp", &C::ArrowUp)
      .op("ArrowCabinFor", &C::ArrowCabinFor)
      .op("SoundPitchCrane", &C::SoundPitchCrane)
      .op("PowerCrane", &C::PowerCrane)
      .op("sistemgel", &C::sistemgel)
      .op("PanelInfo", &C::PanelInfo);
}

}  // namespace gw
