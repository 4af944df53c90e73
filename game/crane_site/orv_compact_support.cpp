#include "game/crane_site/orv_compact_support.h"

#include "game/crane_site/orv_compact_crane.h"

namespace gw {

void OrvCompactSupport::on_start() {}
void OrvCompactSupport::on_frame() {}
void OrvCompactSupport::butonac() {}
void OrvCompactSupport::butonacdur() {}
void OrvCompactSupport::butonkapat() {}
void OrvCompactSupport::butonkapatdur() {}
void OrvCompactSupport::kodac() {}
void OrvCompactSupport::kodkapat() {}
void OrvCompactSupport::SupportMoveForward() {}
void OrvCompactSupport::SupportMoveLift() {}
void OrvCompactSupport::ButtonFL() {}
void OrvCompactSupport::ButtonFR() {}
void OrvCompactSupport::ButtonBL() {}
void OrvCompactSupport::ButtonBR() {}
void OrvCompactSupport::DetalsSupport() {}

void OrvCompactSupport::describe(TypeBuilder<OrvCompactSupport>& t) {
  using S = OrvCompactSupport;
  t.field("stand", &S::stand)
      .field("lightFL", &S::lightFL)
      .field("lightFR", &S::lightFR)
      .field("lightBL", &S::lightBL)
      .field("lightBR", &S::lightBR)
      .field("FL", &S::FL)
      .field("FL_Bool", &S::FL_Bool)
      .field("FR", &S::FR)
      .field("FR_Bool", &S::FR_Bool)
      .field("BL", &S::BL)
      .field("BL_Bool", &S::BL_Bool)
      .field("BR", &S::BR)
      .field("BR_Bool", &S::BR_Bool)
      .field("forKey", &S::forKey)
      .field("backKey", &S::backKey)
      .field("supportForward", &S::supportForward)
      .field("supportLift", &S::supportLift)
      .field("speedSupport", &S::speedSupport)
      .field("supportEndLift", &S::supportEndLift)
      .field("supportFL", &S::supportFL)
      .field("minSupportFL", &S::minSupportFL)
      .field("maxSupportFL", &S::maxSupportFL)
      .field("FL_min1", &S::FL_min1)
      .field("FL_max1", &S::FL_max1)
      .field("block_FL", &S::block_FL)
      .field("liftFL", &S::liftFL)
      .field("minLiftFL", &S::minLiftFL)
      .field("maxLiftFL", &S::maxLiftFL)
      .field("FL_lift_min1", &S::FL_lift_min1)
      .field("FL_lift_max1", &S::FL_lift_max1)
      .field("supportDetFL", &S::supportDetFL)
      .field("pointCraneFL", &S::pointCraneFL)
      .field("pointLiftFL", &S::pointLiftFL)
      .field("disSupport_FL", &S::disSupport_FL)
      .field("disFloat_FL", &S::disFloat_FL)
      .field("supportFR", &S::supportFR)
      .field("minSupportFR", &S::minSupportFR)
      .field("maxSupportFR", &S::maxSupportFR)
      .field("FR_min1", &S::FR_min1)
      .field("FR_max1", &S::FR_max1)
      .field("block_FR", &S::block_FR)
      .field("liftFR", &S::liftFR)
      .field("minLiftFR", &S::minLiftFR)
      .field("maxLiftFR", &S::maxLiftFR)
      .field("FR_lift_min1", &S::FR_lift_min1)
      .field("FR_lift_max1", &S::FR_lift_max1)
      .field("supportDetFR", &S::supportDetFR)
      .field("pointCraneFR", &S::pointCraneFR)
      .field("pointLiftFR", &S::pointLiftFR)
      .field("disSupport_FR", &S::disSupport_FR)
      .field("disFloat_FR", &S::disFloat_FR)
      .field("supportBL", &S::supportBL)
      .field("minSupportBL", &S::minSupportBL)
      .field("maxSupportBL", &S::maxSupportBL)
      .field("BL_min1", &S::BL_min1)
      .field("BL_max1", &S::BL_max1)
      .field("block_BL", &S::block_BL)
      .field("liftBL", &S::liftBL)
      .field("minLiftBL", &S::minLiftBL)
      .field("maxLiftBL", &S::maxLiftBL)
      .field("BL_lift_min1", &S::BL_lift_min1)
      .field("BL_lift_max1", &S::BL_lift_max1)
      .field("block_BR", &S::block_BR)
      .field("supportDetBL", &S::supportDetBL)
      .field("pointCraneBL", &S::pointCraneBL)
      .field("pointLiftBL", &S::pointLiftBL)
      .field("disSupport_BL", &S::disSupport_BL)
      .field("disFloat_BL", &S::disFloat_BL)
      .field("supportBR", &S::supportBR)
      .field("minSupportBR", &S::minSupportBR)
      .field("maxSupportBR", &S::maxSupportBR)
      .field("BR_min1", &S::BR_min1)
      .field("BR_max1", &S::BR_max1)
      .field("liftBR", &S::liftBR)
      .field("minLiftBR", &S::minLiftBR)
      .field("maxLiftBR", &S::maxLiftBR)
      .field("BR_lift_min1", &S::BR_lift_min1)
      .field("BR_lift_max1", &S::BR_lift_max1)
      .field("supportDetBR", &S::supportDetBR)
      .field("pointCraneBR", &S::pointCraneBR)
      .field("pointLiftBR", &S::pointLiftBR)
      .field("disSupport_BR", &S::disSupport_BR)
      .field("disFloat_BR", &S::disFloat_BR)
      .field("detalsSupport", &S::detalsSupport)
      .field("ac", &S::ac)
      .field("kapat", &S::kapat);
  t.op("butonac", &S::butonac)
      .op("butonacdur", &S::butonacdur)
      .op("butonkapat", &S::butonkapat)
      .op("butonkapatdur", &S::butonkapatdur)
      .op("kodac", &S::kodac)
      .op("kodkapat", &S::kodkapat)
      .op("SupportMoveForward", &S::SupportMoveForward)
      .op("SupportMoveLift", &S::SupportMoveLift)
      .op("ButtonFL", &S::ButtonFL)
      .op("ButtonFR", &S::ButtonFR)
      .op("ButtonBL", &S::ButtonBL)
      .op("ButtonBR", &S::ButtonBR)
      .op("DetalsSupport", &S::DetalsSupport);
}

}  // namespace gw
