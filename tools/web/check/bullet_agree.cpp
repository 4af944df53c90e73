// Twelve boxes stacked, slightly turned, and a ball rolled into them: ten seconds of a world
// step. Built both with emscripten against the browser's Bullet and natively against Debian's,
// the two runs print where each body ends; check-deps.sh compares them.
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <memory>
#include <vector>

int main() {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  btBoxShape ground_shape(btVector3(50, 1, 50));
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ground_shape));
  ground.getWorldTransform().setOrigin(btVector3(0, -1, 0));
  world.addRigidBody(&ground);

  btBoxShape box(btVector3(0.5f, 0.25f, 0.5f));
  btSphereShape ball(0.4f);
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto add = [&](btCollisionShape& shape, btScalar mass, const btTransform& at) {
    btVector3 inertia;
    shape.calculateLocalInertia(mass, inertia);
    motions.push_back(std::make_unique<btDefaultMotionState>(at));
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, motions.back().get(), &shape, inertia)));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  };
  for (int i = 0; i < 12; ++i)
    add(box, 2,
        btTransform(btQuaternion(btVector3(0, 1, 0), 0.1f * i),
                    btVector3(0.03f * i, 0.25f + 0.5f * i, 0)));
  add(ball, 5, btTransform(btQuaternion::getIdentity(), btVector3(-6, 1.5f, 0.2f)))
      ->setLinearVelocity(btVector3(8, 0, 0));

  for (int step = 0; step < 600; ++step) world.stepSimulation(1.0f / 60, 4, 1.0f / 240);
  for (const auto& body : bodies) {
    const btVector3& p = body->getWorldTransform().getOrigin();
    std::printf("%.9g %.9g %.9g\n", p.x(), p.y(), p.z());
  }
  for (const auto& body : bodies) world.removeRigidBody(body.get());
  world.removeRigidBody(&ground);
  return 0;
}
