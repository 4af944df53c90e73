/*
 * Two small scenes, each built on its own engine without the shared fixture, print physics results
 * to be read by eye. The first casts a ray down at a scaled box; the second lets a car settle on
 * four wheels and sums their ground forces. Only the ray's hit is asserted, so the printed numbers
 * cannot fail a test.
 */
#include <gtest/gtest.h>
#include "engine/physics/physics_world.h"
#include "engine/physics/collider.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
using namespace gw;
TEST(Scratch, Ray) {
  Engine e;
  e.set_physics(make_physics_world());
  Scene& s = e.enter_scene(std::make_unique<Scene>("t"));
  Node* g = s.create_node("G");
  g->set_local_position(Vec3(0, -0.5f, 0));
  g->set_local_scale(Vec3(200, 1, 200));
  g->add<BoxCollider>();
  RayHit h;
  ASSERT_TRUE(PhysicsWorld::of(e)->raycast(Vec3(1, 1, 2), Vec3(0, -1, 0), 5, h));
  printf("dist %f point %f %f %f\n", h.distance, h.point.x, h.point.y, h.point.z);
}
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel.h"
TEST(Scratch, Load) {
  Engine e;
  e.set_physics(make_physics_world());
  Scene& s = e.enter_scene(std::make_unique<Scene>("t"));
  Node* g = s.create_node("G");
  g->set_local_position(Vec3(0, -0.5f, 0));
  g->set_local_scale(Vec3(200, 1, 200));
  g->add<BoxCollider>();
  Node* car = s.create_node("Car");
  car->set_local_position(Vec3(0, 1, 0));
  auto* rb = car->add<RigidBody>();
  rb->set_mass(1000);
  Node* box = s.create_node("Box", car);
  box->set_local_position(Vec3(0, 0.5f, 0));
  box->set_local_scale(Vec3(2, 0.5f, 4));
  box->add<BoxCollider>();
  Wheel* ws[4];
  int i = 0;
  for (float x : {-1.f, 1.f})
    for (float z : {-1.5f, 1.5f}) {
      Node* w = s.create_node("W", car);
      w->set_local_position(Vec3(x, 0, z));
      ws[i] = w->add<Wheel>();
      ws[i]->spring = 10000; ws[i]->damper = 2000; ws[i]->suspension_distance = 0.4f; ws[i]->radius = 0.4f;
      ++i;
    }
  // 300 frames of 1/60 s are 5 s, time for the car to drop and settle on its springs.
  for (int f = 0; f < 300; ++f) e.frame(1.0f / 60);
  WheelHit h; float sum = 0;
  for (auto* w : ws) { w->ground_hit(h); sum += h.force; printf("ext %f force %f\n", w->extension(), h.force); }
  // At rest the sum should come near mg, 9810 N, or about 2452 N a wheel. With a spring of 10000
  // that is some 0.245 m of compression, leaving an extension near 0.155 of the 0.4 travel.
  printf("sum %f mg %f y %f vy %f mass %f\n", sum, 1000 * 9.81, car->position().y, rb->velocity().y, rb->mass());
}
