/*
 * Drives the holographic banner and sign, and the two animators that step them, in quarter-second
 * frames. The rigs build the node tree the components work on, fill their texture lists and run
 * the first frame, so most tests start from a shown state. A test then sets public fields, runs
 * frames and reads the result from the parts' materials, or from registered state where a value is
 * not otherwise visible. The animator tests look one stage earlier, at the fields AnimateIt and
 * AnimateIt2 write on their targets. Exact frame counts matter throughout, since the timers step
 * only when strictly more than their period has passed.
 */
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "game/effects/animate_it.h"
#include "game/effects/holo_banner.h"
#include "game/effects/holo_sign.h"
#include "tests/effects/effects_rig.h"

namespace gw::test {
namespace {

struct BannerRig : EffectsRig {
  // The base rig is constructed before these members, so node() already has a scene to create in.
  Node* root = node("Banner");
  HoloBanner* banner = nullptr;
  Node* picture = nullptr;
  std::vector<TextureRef> pictures = texture_list("banner", 16);

  // With `start` false the first frame is left to the caller, who can still replace fields that
  // the banner reads when it starts.
  explicit BannerRig(bool start = true) {
    picture = part("holo_frame", node("HoloBanner", root));
    stands(root);
    banner = root->add<HoloBanner>();
    banner->banners = pictures;
    banner->standColor = Color{0.5f, 0.25f, 1, 1};
    banner->bannerColor = Color{1, 0, 0, 1};
    banner->blinksPerSecond = 1;
    banner->blinkIntensity = 2;
    if (start) frame();
  }
  Node* at(const char* path) { return root->find(path); }
  Color emission(const char* path) { return material(at(path)).color("_EmissionColor"); }
  // Gives -1 when the picture on show is not one of the rig's own textures.
  int shown() { return index_in(pictures, material(picture).main_texture()); }
};

// The factor goes from blinkIntensity (2) to 0 and back within one second, which is four frames at
// one blink per second. Red of standColor is 0.5, so it reads 1, 0.5, 0, 0.5, 1. Values above 1
// are not clamped: blue and alpha start at 2.
TEST(HoloBanner, StandLampsPulseBetweenTwiceTheirColourAndDarkOncePerBlink) {
  // Frames of 0.25 s from the first frame (the pulse's origin): the lamps swing 2 -> 0 -> 2.
  BannerRig r;
  struct Case {
    int frame;
    float factor;
  };
  const std::vector<Case> cases = {{0, 2}, {1, 1}, {2, 0}, {3, 1}, {4, 2}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The table holds absolute frame numbers, so only the difference is run; case 0 was already
    // reached by the rig's first frame.
    if (i > 0) r.frames(cases[i].frame - cases[i - 1].frame);
    for (const char* lamp : {"StandLeft/Top", "StandLeft/Bottom", "StandRight/Top"}) {
      const Color c = r.emission(lamp);
      EXPECT_NEAR(c.r, 0.5f * cases[i].factor, 1e-5f) << lamp << " frame " << cases[i].frame;
      EXPECT_NEAR(c.b, 1.0f * cases[i].factor, 1e-5f) << lamp;
      EXPECT_NEAR(c.a, 1.0f * cases[i].factor, 1e-5f) << "all four channels scale";
    }
    // The main parts take the banner colour, unpulsed.
    EXPECT_EQ(r.emission("StandLeft/Main"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(r.emission("StandRight/Main"), (Color{1, 0, 0, 1}));
  }
  EXPECT_EQ(r.material(r.picture).main_color(), (Color{1, 0, 0, 1}));
}

TEST(HoloBanner, ClearingAStandHidesItsGroupOnTheNextFrameAndSettingItShowsIt) {
  BannerRig r;
  r.banner->leftStand = false;
  // Setting the field does nothing by itself; the group is switched when the banner next runs.
  EXPECT_TRUE(r.at("StandLeft")->active_self());
  r.frame();
  EXPECT_FALSE(r.at("StandLeft")->active_self());
  EXPECT_TRUE(r.at("StandRight")->active_self());
  r.banner->rightStand = false;
  r.banner->leftStand = true;
  r.frame();
  EXPECT_TRUE(r.at("StandLeft")->active_self());
  EXPECT_FALSE(r.at("StandRight")->active_self());
}

TEST(HoloBanner, PicturesFollowTheTableAndAreSetOnlyWhenTheValueChanges) {
  // Every value of the table, set after start, shows its texture on the next frame.
  for (int v = 0; v < 16; ++v) {
    // A fresh rig for each value, so each change starts from Barrier01 and no earlier picture can
    // carry over.
    BannerRig r;
    r.banner->banner = static_cast<HoloBanner::Banner>(v);
    r.frame();
    EXPECT_EQ(r.shown(), HoloBanner::kTextureIndex[v]) << "value " << v;
  }
  BannerRig r;
  EXPECT_EQ(r.shown(), 4) << "Barrier01 when first enabled";
  r.banner->banner = HoloBanner::Banner::Stop;
  r.frame();
  EXPECT_EQ(r.shown(), 12);
  // While the value stays, the picture is not set again.
  r.material(r.picture).set_main_texture(r.pictures[0]);
  r.frames(3);
  // Index 0 is the texture planted by hand above; had the banner written its picture again, this
  // would read 12.
  EXPECT_EQ(r.shown(), 0);
  EXPECT_EQ(state(*r.banner, "oldFrame"), "Stop");
  EXPECT_EQ(r.material(r.picture).get_float("_HScrollSpeed"), 0);
  r.banner->bannerSpeed = 5;
  r.frame();
  EXPECT_EQ(r.material(r.picture).get_float("_HScrollSpeed"), 5);
}

TEST(HoloBanner, AShortListOrAValueOutsideTheTableChangesNothingAndIsLoggedOnce) {
  // The warnings are counted over the whole log at the end, so lines from earlier tests must go
  // first.
  log().clear();
  BannerRig r(false);
  r.banner->banners = texture_list("short", 5);  // Barrier01 wants index 4: present
  r.frame();
  // Looks in the banner's own list, because shown() searches the rig's sixteen pictures and would
  // give -1 for these.
  EXPECT_EQ(index_in(r.banner->banners, r.material(r.picture).main_texture()), 4);
  r.banner->banner = HoloBanner::Banner::Stop;  // index 12: past the end
  r.frame();
  r.banner->banner = HoloBanner::Banner::CrimeScene;  // 11: also past it
  r.frame();
  EXPECT_EQ(index_in(r.banner->banners, r.material(r.picture).main_texture()), 4);
  r.banner->banner = static_cast<HoloBanner::Banner>(40);  // no such value
  r.frame();
  EXPECT_EQ(index_in(r.banner->banners, r.material(r.picture).main_texture()), 4);
  int warnings = 0;
  for (const auto& line : log().lines())
    if (line.find("HoloBanner") != std::string::npos) ++warnings;
  // Three changes failed (indices 12 and 11, then value 40), yet they share a single warning.
  EXPECT_EQ(warnings, 1);
}

struct SignRig : EffectsRig {
  Node* root = node("Sign");
  HoloSign* sign = nullptr;
  Node* sign_part = nullptr;
  Node* frame_part = nullptr;
  std::vector<TextureRef> signs = texture_list("sign", 25);
  // Not called `frames`, which would hide the rig's frames() method that the tests call on this
  // type.
  std::vector<TextureRef> frames_list = texture_list("frame", 12);
  std::vector<TextureRef> patterns = texture_list("pattern", 3);

  // Sign, frame and pattern are set before the first frame, so the tests see how the component
  // starts with them, not how it reacts to a later change.
  SignRig(HoloSign::Sign s, HoloSign::Frame f) {
    Node* holo = node("HoloSign", root);
    sign_part = part("holo_sign", holo);
    frame_part = part("holo_frame", holo);
    stands(root);
    sign = root->add<HoloSign>();
    sign->signs = signs;
    sign->frames = frames_list;
    sign->patterns = patterns;
    sign->sign = s;
    sign->frame = f;
    sign->pattern = HoloSign::Pattern::lines;
    frame();
  }
  TextureRef sign_picture() { return material(sign_part).main_texture(); }
  TextureRef frame_picture() { return material(frame_part).main_texture(); }
};

// NoSign has two meanings: at start it shows signs[0], but when switched to from another sign it
// shows entry 10 of the frame list on the sign part. The step through Explosives is needed to make
// the second case a change.
TEST(HoloSign, NoSignShowsTheFirstSignAtStartAndFrameTenWhenChosenLater) {
  SignRig r(HoloSign::Sign::NoSign, HoloSign::Frame::Reticle);
  EXPECT_EQ(r.sign_picture(), r.signs[0]);
  EXPECT_EQ(r.frame_picture(), r.frames_list[11]);
  EXPECT_EQ(r.material(r.sign_part).texture("_AlphaTexture"), r.patterns[1]);
  r.sign->sign = HoloSign::Sign::Explosives;
  r.sign->frame = HoloSign::Frame::Barrier01;
  r.sign->pattern = HoloSign::Pattern::squares;
  r.frame();
  EXPECT_EQ(r.sign_picture(), r.signs[24]);
  EXPECT_EQ(r.frame_picture(), r.frames_list[0]);
  EXPECT_EQ(r.material(r.sign_part).texture("_AlphaTexture"), r.patterns[2]);
  r.sign->sign = HoloSign::Sign::NoSign;
  r.frame();
  EXPECT_EQ(r.sign_picture(), r.frames_list[10]);
}

TEST(HoloSign, ShaderValuesGoToTheirPartsEveryFrame) {
  SignRig r(HoloSign::Sign::Radiation, HoloSign::Frame::Danger);
  HoloSign& s = *r.sign;
  s.signColor = Color{0.1f, 0.2f, 0.3f, 1};
  s.frameColor = Color{0.9f, 0.8f, 0.7f, 1};
  // Set after the rig's first frame, so values copied only at start would fail the checks below.
  s.scrollSpeed = 3, s.patternScale = 2, s.glowIntensity = 4, s.frameSpeed = 6;
  r.frame();
  const RenderMaterial& sm = r.material(r.sign_part);
  const RenderMaterial& fm = r.material(r.frame_part);
  EXPECT_EQ(sm.main_color(), s.signColor);
  EXPECT_EQ(fm.main_color(), s.frameColor);
  EXPECT_EQ(sm.get_float("_ScrollSpeed"), 3);
  EXPECT_EQ(sm.get_float("_Scale"), 2);
  EXPECT_EQ(sm.get_float("_GlowIntensity"), 4);
  EXPECT_EQ(fm.get_float("_HScrollSpeed"), 6);
  EXPECT_FALSE(fm.has("_ScrollSpeed"));
  // The stands' main parts take the frame colour.
  EXPECT_EQ(r.material(r.root->find("StandLeft/Main")).color("_EmissionColor"), s.frameColor);
  EXPECT_EQ(r.sign_picture(), r.signs[6]);
  EXPECT_EQ(r.frame_picture(), r.frames_list[4]);
}

TEST(AnimateIt, StepsAllBannersEveryChangeSignSecondsThroughSixteenPictures) {
  EffectsRig r;
  std::vector<HoloBanner*> banners;
  Node* animator = r.node("Animator");
  AnimateIt* a = animator->add<AnimateIt>();
  for (const char* name : {"A", "B"}) {
    Node* n = r.node(name);
    r.part("holo_frame", r.node("HoloBanner", n));
    HoloBanner* b = n->add<HoloBanner>();
    // Starts away from Barrier01, so the check after the first frame proves that the animator sets
    // the banner itself.
    b->banner = HoloBanner::Banner::Police;
    b->banners = texture_list("b", 16);
    banners.push_back(b);
    a->banners.push_back(b);
  }
  // A step needs strictly more than 2 s. Eight frames make exactly 2 s, so each step takes nine
  // frames, or 2.25 s.
  a->changeSign = 2;
  r.frame();  // t = 0.25: the timers start
  for (HoloBanner* b : banners) {
    EXPECT_EQ(b->banner, HoloBanner::Banner::Barrier01);
    EXPECT_EQ(b->bannerSpeed, 5);
  }
  r.frames(8);  // t = 2.25: exactly 2 s since the start, not more
  EXPECT_EQ(banners[0]->banner, HoloBanner::Banner::Barrier01);
  r.frame();  // 2.5: more than 2 s
  for (HoloBanner* b : banners) EXPECT_EQ(b->banner, HoloBanner::Banner::Barrier02);
  r.frames(8);
  EXPECT_EQ(banners[1]->banner, HoloBanner::Banner::Barrier02) << "no step at exactly 2 s again";
  r.frame();
  EXPECT_EQ(banners[1]->banner, HoloBanner::Banner::Quarantine01);
  // Steps 3 .. 16: back to 0 after sixteen steps.
  r.frames(9 * 14);
  // Two steps are done before these 126 frames, which add fourteen more; the sixteenth wraps the
  // count to 0.
  EXPECT_EQ(banners[0]->banner, HoloBanner::Banner::Barrier01);
  EXPECT_EQ(state(*a, "deltaSign"), 0);
}

// Each gradient runs from black to a colour of its own, so the lit channel tells which gradient is
// in use and its value tells how far along it is. The frame counts add up: the last check comes
// after 13 frames, where s = 12 / 4 = 3 wraps to 0.
TEST(AnimateIt, ColourRunsThroughTheThreeGradientsInTurn) {
  EffectsRig r;
  Node* bn = r.node("Banner");
  HoloBanner* b = bn->add<HoloBanner>();
  AnimateIt* a = r.node("Animator")->add<AnimateIt>();
  a->banners.push_back(b);
  a->duration = 1;  // one segment a second: s = 0, 0.25, ...
  a->changeSign = 1000;
  a->gradient1 = ColorGradient({{0, {0, 0, 0, 1}}, {1, {1, 0, 0, 1}}});
  a->gradient2 = ColorGradient({{0, {0, 0, 0, 1}}, {1, {0, 1, 0, 1}}});
  a->gradient3 = ColorGradient({{0, {0, 0, 0, 1}}, {1, {0, 0, 1, 1}}});
  struct Case {
    int frames;  // frames run before the check
    Color expected;
  };
  // s is taken before the clock advances: frame n shows s = (n - 1) / 4.
  const std::vector<Case> cases = {
      {1, {0, 0, 0, 1}},      // s = 0: gradient1 at 0
      {3, {0.75f, 0, 0, 1}},  // s = 0.75
      {1, {1, 0, 0, 1}},      // s = 1: still gradient1 (s <= 1)
      {1, {0, 0.25f, 0, 1}},  // s = 1.25: gradient2 at 0.25
      {4, {0, 0, 0.25f, 1}},  // s = 2.25: gradient3 at 0.25
      {3, {0, 0, 0, 1}},      // s = 3 mod 3 = 0
  };
  for (const Case& c : cases) {
    r.frames(c.frames);
    EXPECT_NEAR(b->bannerColor.r, c.expected.r, 1e-5f) << "at " << r.now();
    EXPECT_NEAR(b->bannerColor.g, c.expected.g, 1e-5f) << "at " << r.now();
    EXPECT_NEAR(b->bannerColor.b, c.expected.b, 1e-5f) << "at " << r.now();
  }
}

TEST(AnimateIt, AZeroDurationOrCountChangesNothingAndIsLoggedOnce) {
  log().clear();
  EffectsRig r;
  HoloBanner* b = r.node("Banner")->add<HoloBanner>();
  AnimateIt* a = r.node("Animator")->add<AnimateIt>();
  a->banners.push_back(b);
  a->duration = 0;
  // Twelve frames are 3 s, so the half-second sign timer falls due more than once, while the zero
  // count must still be logged only once.
  a->changeSign = 0.5f;
  set_field(*a, "totalSign", 0);
  r.frames(12);
  EXPECT_EQ(state(*a, "t"), 0);
  EXPECT_EQ(state(*a, "deltaSign"), 0);
  EXPECT_EQ(b->banner, HoloBanner::Banner::Barrier01);
  AnimateIt2* a2 = r.node("Animator2")->add<AnimateIt2>();
  a2->hs = r.node("Sign")->add<HoloSign>();
  set_field(*a2, "totalFrame", 0);
  r.frames(12);
  int warnings = 0;
  // The search text also matches "AnimateIt2", so one count covers both animators.
  for (const auto& line : log().lines())
    if (line.find("AnimateIt") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 3) << "the duration and the count of one, the count of the other";
}

TEST(AnimateIt2, SignAndFrameStepOnTheirOwnTimersAndScrollingFramesScroll) {
  SignRig s(HoloSign::Sign::Danger, HoloSign::Frame::Danger);
  AnimateIt2* a = s.node("Animator")->add<AnimateIt2>();
  a->hs = s.sign;
  a->changeSign = 1;
  a->changeFrame = 1.5f;
  // The rig has already run one frame, so the animator starts at 0.5 and not at 0.25. Starting
  // replaces the Danger sign and frame given to the rig.
  s.frame();  // starts at 0.5
  EXPECT_EQ(s.sign->frame, HoloSign::Frame::Reticle);
  EXPECT_EQ(s.sign->sign, HoloSign::Sign::NoSign);
  EXPECT_EQ(s.sign->frameSpeed, 0);
  // Sign steps after 1.25 s (first frame more than 1 s on), frame after 1.75 s.
  s.frames(5);  // 1.75: 1.25 s since the start
  EXPECT_EQ(s.sign->sign, HoloSign::Sign::BioHazard);
  EXPECT_EQ(s.sign->frame, HoloSign::Frame::Reticle);
  s.frames(1);  // 2.0: 1.5 s, not more
  // The frame is Reticle both before and after the first step, so only the counter shows when that
  // step happens.
  EXPECT_EQ(state(*a, "deltaFrame"), 0);
  s.frames(1);  // 2.25: 1.75 s since the start; the first step is frame 1, Reticle
  EXPECT_EQ(state(*a, "deltaFrame"), 1);
  EXPECT_EQ(s.sign->frame, HoloSign::Frame::Reticle);
  EXPECT_EQ(s.sign->frameSpeed, 0);
  // A step every 1.75 s (7 frames): frames 2 to 7 scroll, the others do not.
  std::vector<int> seen;
  // 84 frames hold twelve steps of seven. With the frame already on show that makes thirteen
  // entries, from 1 round to 1 again.
  for (int i = 0; i < 7 * 12; ++i) {
    s.frame();
    const int f = static_cast<int>(s.sign->frame);
    if (seen.empty() || seen.back() != f) {
      seen.push_back(f);
      EXPECT_EQ(s.sign->frameSpeed, f >= 2 && f <= 7 ? 5 : 0) << "frame " << f;
    }
  }
  const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1};
  EXPECT_EQ(seen, expected) << "twelve frames, then round again";
}

// At s the frame takes the colour found at 3 - s on the same three-gradient run. For s = 0.25 that
// is 2.75, so gradient3 at 0.75, while the sign shows gradient1 at 0.25.
TEST(AnimateIt2, TheFrameColourRunsBackwardWhileTheSignRunsForward) {
  SignRig s(HoloSign::Sign::Danger, HoloSign::Frame::Danger);
  AnimateIt2* a = s.node("Animator")->add<AnimateIt2>();
  a->hs = s.sign;
  a->duration = 1;
  a->gradient1 = ColorGradient({{0, {0, 0, 0, 1}}, {1, {1, 0, 0, 1}}});
  a->gradient2 = ColorGradient({{0, {0, 0, 0, 1}}, {1, {0, 1, 0, 1}}});
  a->gradient3 = ColorGradient({{0, {0, 0, 0, 1}}, {1, {0, 0, 1, 1}}});
  // The animator was added after the rig's own frame, so its first frame shows s = 0 and its
  // second 0.25.
  s.frames(2);  // s = 0.25 on this frame
  EXPECT_NEAR(s.sign->signColor.r, 0.25f, 1e-5f);
  EXPECT_NEAR(s.sign->frameColor.b, 0.75f, 1e-5f) << "gradient3 at 1 - s";
  s.frames(4);  // s = 1.25
  EXPECT_NEAR(s.sign->signColor.g, 0.25f, 1e-5f);
  EXPECT_NEAR(s.sign->frameColor.g, 0.75f, 1e-5f) << "gradient2 at 2 - s";
  s.frames(4);  // s = 2.25
  EXPECT_NEAR(s.sign->signColor.b, 0.25f, 1e-5f);
  EXPECT_NEAR(s.sign->frameColor.r, 0.75f, 1e-5f) << "gradient1 at 3 - s";
}

}  // namespace
}  // namespace gw::test
