// The frame loop's own cost: dispatching frame callbacks and keeping world poses current.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/alloc_counter.h"
#include "engine/scene/component.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace {

// Each benchmark gives one component to each of 10,000 nodes and times whole engine frames, so
// per-component figures divide by this count.
constexpr int kCount = 10000;
constexpr float kDt = 1.0f / 60;

class Counter : public gw::Component {
 public:
  // The body is a bare increment, so nearly all the measured time is the engine's dispatch.
  void on_frame() override { ++ticks; }
  std::uint64_t ticks = 0;
};

class Mover : public gw::Component {
 public:
  void on_frame() override {
    gw::Node& n = node();
    // Moving every frame changes the pose before the world-space read below, so a pose kept from
    // the last frame would be out of date.
    n.set_local_position(n.local_position() + gw::Vec3(0.001f, 0, 0.0005f));
    // The world pose read back.
    sum += n.position().x + n.rotation().w;
  }
  float sum = 0;
};

template <class C>
void run(benchmark::State& state, bool parented) {
  gw::Engine engine;
  gw::Scene& scene = engine.enter_scene(std::make_unique<gw::Scene>("bench"));
  gw::Node* parent = parented ? scene.create_node("Root") : nullptr;
  for (int i = 0; i < kCount; ++i) scene.create_node("N", parent)->add<C>();
  for (int i = 0; i < 10; ++i) engine.frame(kDt);  // warm up: starts, list capacity

  // Taken after the warm-up, so node creation and first-frame allocations stay out of the count.
  gw::bench::AllocationCount before = gw::bench::allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    engine.frame(kDt);
    ++frames;
  }
  gw::bench::AllocationCount allocs = gw::bench::allocations() - before;
  // Inverting the rate gives seconds per component: 100 frames in 0.05 s make 1,000,000 updates,
  // hence 5e-8, or 50 ns.
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(frames) * kCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}

void BM_FrameDispatch(benchmark::State& state) {
  run<Counter>(state, false);
}
void BM_NodeMotion(benchmark::State& state) {
  run<Mover>(state, false);
}
// Root itself never moves, so the difference from the unparented run is the cost of having a
// parent.
void BM_NodeMotionUnderParent(benchmark::State& state) {
  run<Mover>(state, true);
}

}  // namespace

BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NodeMotion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NodeMotionUnderParent)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
