// A sphere dropped on a static plane comes to rest on it.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

// Called from inside a world step; what it throws crosses Bullet's frames to main.
static void on_tick(btDynamicsWorld* world, btScalar) {
  // The world's user info is the second argument main gives setInternalTickCallback, so it is
  // non-null here and the throw happens.
  if (world->getWorldUserInfo() != nullptr) throw std::runtime_error("tick");
}

int main() {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  // Normal +y and constant 0 put the surface at y=0; mass 0 below makes the body static.
  btStaticPlaneShape ground_shape(btVector3(0, 1, 0), 0);
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ground_shape));
  world.addRigidBody(&ground);

  btSphereShape ball_shape(0.5f);
  btVector3 inertia;
  ball_shape.calculateLocalInertia(1, inertia);
  // The centre starts at y=3, so a radius of 0.5 leaves a 2.5 fall.
  btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 3, 0)));
  btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(1, &motion, &ball_shape, inertia));
  world.addRigidBody(&ball);

  // Each call advances two 1/120 substeps, within the cap of 4; 240 calls simulate 4 seconds.
  for (int i = 0; i < 240; ++i) world.stepSimulation(1.0f / 60, 4, 1.0f / 120);
  const float y = ball.getWorldTransform().getOrigin().y();

  bool caught = false;
  // Set only after the settling loop, whose substeps would otherwise throw.
  world.setInternalTickCallback(on_tick, &world);
  try {
    // A frame as long as the fixed step yields one substep, so on_tick runs.
    world.stepSimulation(1.0f / 60, 1, 1.0f / 60);
  } catch (const std::runtime_error&) {
    caught = true;
  }
  world.setInternalTickCallback(nullptr);
  std::printf(
      "bullet: sphere at rest at y=%.4f, sizeof(btScalar)=%zu, exception through a step %s\n", y,
      sizeof(btScalar), caught ? "caught" : "LOST");
  // Bodies are destroyed before the world, which must not keep pointers to them.
  world.removeRigidBody(&ball);
  world.removeRigidBody(&ground);
  // Rest means a centre one radius above the plane, between 0.48 and 0.52.
  return std::fabs(y - 0.5f) < 0.02f && sizeof(btScalar) == 4 && caught ? 0 : 1;
}
