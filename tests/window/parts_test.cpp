// The window player's parts that need no display: the primitive meshes, the PNG writer, the key
// table and the way SDL's events reach the engine's input.
#include <gtest/gtest.h>

#include <set>

#include "app/bindings.h"
#include "app/window/meshes.h"
#include "app/window/png.h"
#include "app/window/sdl_input.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "png_reader.h"

namespace gw {
namespace {

// Builds each shape in both details and checks bounds, unit normals and winding from the raw
// triangles, so a wrong index order or a scaled normal shows without drawing anything.
TEST(WindowMeshes, ShapesFillTheirBoundsAndTurnEveryFaceOutward) {
  struct Case {
    MeshShape shape;
    // Both details are held to the same box, so a coarse mesh may lose triangles but not size.
    Vec3 lo, hi;  // the box the mesh must exactly fill
  } cases[] = {
      {MeshShape::Box, Vec3(-0.5f), Vec3(0.5f)},
      {MeshShape::Sphere, Vec3(-0.5f), Vec3(0.5f)},
      {MeshShape::Cylinder, Vec3(-0.5f), Vec3(0.5f)},
      {MeshShape::Capsule, Vec3(-0.25f, -0.5f, -0.25f), Vec3(0.25f, 0.5f, 0.25f)},
      {MeshShape::Plane, Vec3(-5, 0, -5), Vec3(5, 0, 5)},
      {MeshShape::Quad, Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0)},
  };
  for (const Case& c : cases)
    for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse}) {
      SCOPED_TRACE(std::string(mesh_shape_name(c.shape)) +
                   (detail == MeshDetail::Full ? " full" : " coarse"));
      MeshData m = build_mesh(c.shape, detail);
      ASSERT_FALSE(m.indices.empty());
      // A round shape's coarse mesh has fewer triangles; the others have one form.
      const bool round = c.shape == MeshShape::Sphere || c.shape == MeshShape::Cylinder ||
                         c.shape == MeshShape::Capsule;
      // The full mesh is the yardstick: a coarse round shape must have under half its indices, a
      // box, plane or quad exactly as many.
      const std::size_t full = build_mesh(c.shape).indices.size();
      if (detail == MeshDetail::Coarse && round) {
        EXPECT_LT(m.indices.size(), full / 2);
      } else {
        EXPECT_EQ(m.indices.size(), full);
      }
      ASSERT_EQ(m.indices.size() % 3, 0u);
      // The bounds start inside out, so the first vertex replaces both.
      Vec3 lo(1e9f), hi(-1e9f);
      for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      }
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], c.lo[axis], 1e-4f);
        EXPECT_NEAR(hi[axis], c.hi[axis], 1e-4f);
      }
      int faces = 0;
      for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &d = m.vertices[m.indices[i + 2]];
        // The cross product of two edges follows the order of the corners, so swapping two indices
        // flips it against the stored normal.
        const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        // The length is twice the triangle's area; near zero the direction means nothing and the
        // winding cannot be judged.
        if (glm::length(face) < 1e-7f) continue;  // the poles' slivers
        ++faces;
        EXPECT_GT(glm::dot(face, a.normal), 0) << "triangle " << i / 3 << " turns inward";
        // Closed shapes: normals point away from the centre.
        if (c.shape != MeshShape::Plane && c.shape != MeshShape::Quad) {
          // The shapes are centred on the origin, so a position is also the direction out from the
          // centre.
          EXPECT_GE(glm::dot(a.normal, a.position), 0);
        }
      }
      // Slivers are skipped above, so a mesh made only of them would otherwise pass with no face
      // checked.
      EXPECT_GT(faces, 0);
    }
  EXPECT_TRUE(build_mesh(MeshShape::None).vertices.empty());
}

TEST(WindowMeshes, TheQuadFacesMinusZAndThePlanePlusY) {
  // The comparison is exact, with no tolerance as for the normals above.
  for (const MeshVertex& v : build_mesh(MeshShape::Quad).vertices)
    EXPECT_EQ(v.normal, Vec3(0, 0, -1));
  for (const MeshVertex& v : build_mesh(MeshShape::Plane).vertices)
    EXPECT_EQ(v.normal, Vec3(0, 1, 0));
}

TEST(WindowPng, AnImageComesBackPixelForPixel) {
  // A row is 37 * 3 = 111 bytes; rounding it up to a multiple of 4 would add a byte and shift
  // every later row.
  const int w = 37, h = 5;  // odd sizes: rows are not padded
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w * h * 3));
  // Neighbouring bytes differ, so swapped channels, pixels or rows show up: pixel 0 is 0, 7, 14,
  // pixel 1 is 22, 29, 36, and row 1 starts at 814 mod 256 = 46.
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7 + i / 3);
  RgbImage back;
  std::string error;
  ASSERT_TRUE(decode_png_rgb(encode_png_rgb(rgb.data(), w, h), back, error)) << error;
  EXPECT_EQ(back.width, w);
  EXPECT_EQ(back.height, h);
  EXPECT_EQ(back.rgb, rgb);
}

TEST(WindowPng, AnUnwritablePathIsReported) {
  const std::uint8_t pixel[3] = {1, 2, 3};
  std::string error;
  // The directory does not exist, so the file cannot be opened; the message has to name the path
  // for the player to act on it.
  EXPECT_FALSE(write_png_rgb("/nonexistent-dir/shot.png", pixel, 1, 1, error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
}

TEST(WindowKeys, EverySdlKeyStandsForOneEngineKey) {
  std::size_t n = 0;
  const SdlKeyName* names = sdl_key_names(n);
  std::set<std::string> seen;
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_TRUE(key_from_name(names[i].name).has_value()) << names[i].name;
    // insert gives false for a name already in the set, which would mean two SDL keys standing for
    // one engine key.
    EXPECT_TRUE(seen.insert(names[i].name).second) << names[i].name << " twice";
  }
  // The keys the machines use are all there.
  for (const char* k :
       {"W", "A", "S", "D", "Q", "E", "F", "Tab", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
        "Space", "RightShift", "KeypadMultiply", "Minus", "Equals"})
    EXPECT_TRUE(seen.count(k)) << k;
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

// x and y are SDL's: window points counted from the top left, y downward.
SDL_Event mouse_button_event(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Only the scancode says which key it is; the keysym's sym is not filled in.
SDL_Event key_event(bool down, SDL_Scancode code) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as points.
SDL_Event finger_event(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// One frame of the player's loop: this frame's events, then the engine's input edges.
void frame_with(SdlInput& devices, Input& in, std::initializer_list<SDL_Event> events) {
  // The order matters: begin_frame comes after the events, so the edges a test reads next already
  // include them.
  devices.start_frame_events(in);
  for (const SDL_Event& e : events) devices.handle(e, in);
  in.begin_frame(1.0f / 60);
}

// Runs the same steps for a mouse button and a key. A press and release handed over together must
// still show as down for one frame, or a quick tap would be lost on code that polls once a frame.
TEST(WindowEvents, AClickOrAKeyTapWithinOneFrameIsDownOneFrameAndUpTheNext) {
  struct Case {
    const char* name;
    SDL_Event down, up;
    // Plain function pointers are enough because the lambdas capture nothing.
    bool (*is_down)(const Input&), (*is_held)(const Input&), (*is_up)(const Input&);
  } cases[] = {
      {"mouse click", mouse_button_event(true, 100, 20), mouse_button_event(false, 100, 20),
       [](const Input& in) { return in.mouse_button_down(0); },
       [](const Input& in) { return in.mouse_button(0); },
       [](const Input& in) { return in.mouse_button_up(0); }},
      {"key tap", key_event(true, SDL_SCANCODE_TAB), key_event(false, SDL_SCANCODE_TAB),
       [](const Input& in) { return in.key_down(keys::named("Tab")); },
       [](const Input& in) { return in.key(keys::named("Tab")); },
       [](const Input& in) { return in.key_up(keys::named("Tab")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Devices and input are new for each case, so nothing held by one reaches the next.
    SdlInput devices(nullptr);
    Input in;
    frame_with(devices, in, {c.down, c.up});
    EXPECT_TRUE(c.is_down(in));
    EXPECT_TRUE(c.is_held(in));
    // No events arrive in this frame: the release seen here is the one handed over in the frame
    // before.
    frame_with(devices, in, {});
    EXPECT_TRUE(c.is_up(in));
    EXPECT_FALSE(c.is_held(in));
    // Down and up in frames of their own: released in the frame of the up.
    frame_with(devices, in, {c.down});
    EXPECT_TRUE(c.is_down(in));
    frame_with(devices, in, {c.up});
    EXPECT_TRUE(c.is_up(in));
  }
}

TEST(WindowEvents, TheMouseIsReadInPixelsFromTheBottomLeft) {
  SdlInput devices(nullptr);  // no window: 1280 x 720, one pixel a point
  Input in;
  frame_with(devices, in, {mouse_button_event(true, 100, 20)});
  // The height less SDL's y: 720 - 20 = 700.
  EXPECT_EQ(in.mouse_position(), Vec2(100, 700));
  EXPECT_TRUE(in.key(keys::named("Mouse0")));
}

// SDL may reuse a finger's id at once, so the engine's touch ids cannot simply follow it: the
// lifted finger and the new one are both 71 within one frame.
TEST(WindowEvents, FingersGetTouchesOfTheirOwnEvenWhenOneLiftsAsAnotherLands) {
  SdlInput devices(nullptr);
  Input in;
  frame_with(devices, in,
             {finger_event(SDL_FINGERDOWN, 71, 0.25f, 0.5f),
              finger_event(SDL_FINGERDOWN, 72, 0.75f, 0.5f)});
  ASSERT_EQ(in.touches().size(), 2u);
  EXPECT_NE(in.touches()[0].id, in.touches()[1].id);
  // 0.25 * 1280 = 320 across and (1 - 0.5) * 720 = 360 up.
  EXPECT_EQ(in.touches()[0].position, Vec2(320, 360));
  // The first finger lifts and a third lands in the same frame, under SDL's id of the first.
  frame_with(
      devices, in,
      {finger_event(SDL_FINGERUP, 71, 0.25f, 0.5f), finger_event(SDL_FINGERDOWN, 71, 0.5f, 0.25f)});
  // The ended 71, the resting 72 and the new 71 are all listed in this frame.
  ASSERT_EQ(in.touches().size(), 3u);
  int ended = 0, began = 0;
  // The touches are told apart by phase, so the test does not depend on their order in the list.
  for (const Touch& t : in.touches()) {
    if (t.phase == TouchPhase::Ended) {
      ++ended;
      EXPECT_EQ(t.position, Vec2(320, 360)) << "the lifted finger ends where it was";
    }
    if (t.phase == TouchPhase::Began) {
      ++began;
      // 0.5 * 1280 = 640 across and (1 - 0.25) * 720 = 540 up.
      EXPECT_EQ(t.position, Vec2(640, 540));
    }
  }
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(began, 1);
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

// A binding maps the scene's key to the key pressed for it: "Q": "U" makes U hold Q, and Q itself,
// bound to nothing else, goes dead. E and D name each other, so both stay live.
TEST(WindowEvents, BoundKeysStandForTheScenesKeysAndTheKeysTheyLeaveDoNothing) {
  // The excavator's right track keys on U and J, its left ones swapped between E and D.
  const KeyBindings b =
      parse_bindings(R"({"excavator": {"Q": "U", "A": "J", "E": "D", "D": "E"}})", "bindings.json");
  SdlInput devices(nullptr);
  devices.set_key_remaps(b.of("excavator"));
  struct Case {
    SDL_Scancode pressed;
    const char* holds;  // nullptr: nothing
  } cases[] = {{SDL_SCANCODE_U, "Q"},     {SDL_SCANCODE_J, "A"}, {SDL_SCANCODE_Q, nullptr},
               {SDL_SCANCODE_A, nullptr}, {SDL_SCANCODE_E, "D"}, {SDL_SCANCODE_D, "E"},
               {SDL_SCANCODE_W, "W"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.pressed));
    // The input is new for each case while the devices, which carry the remaps, are shared.
    Input in;
    devices.start_frame_events(in);
    devices.handle(key_event(true, c.pressed), in);
    in.begin_frame(1.0f / 60);
    // An empty Key is what a dead key translates to.
    EXPECT_EQ(devices.key(c.pressed), c.holds ? keys::named(c.holds) : Key{});
    if (c.holds) {
      EXPECT_TRUE(in.key(keys::named(c.holds)));
    } else {
      // Asks for any key at all, so a dead key that leaked through under another name would be
      // caught too.
      EXPECT_FALSE(in.any_key());
    }
    // Lets the key go before the next case, since the shared devices saw it pressed.
    devices.handle(key_event(false, c.pressed), in);
  }
  // Another scene, or no bindings: every key is itself again.
  devices.set_key_remaps(b.of("backhoe"));
  // The new set replaces the excavator's instead of adding to it: Q is no longer dead and U no
  // longer holds Q.
  EXPECT_EQ(devices.key(SDL_SCANCODE_Q), keys::named("Q"));
  EXPECT_EQ(devices.key(SDL_SCANCODE_U), keys::named("U"));
}

}  // namespace
}  // namespace gw
