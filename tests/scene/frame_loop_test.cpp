/*
 * Drives an Engine by hand, one frame at a time, and checks which component callbacks run, in
 * which order and in which frame. Probe components and a coroutine write lines into one global
 * journal, and a test compares the lines gathered since its last look with an exact list. Because
 * the journal outlives each Engine, whose teardown may still write to it, the tests that read it
 * empty it first. Later tests change the node tree from inside callbacks, tear an engine down,
 * swap scenes and look nodes up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {
namespace {

// Every callback appends "name:event" to one shared journal.
std::vector<std::string> journal;

// Records each lifecycle and per-frame hook it receives under the name of its node. Two probes on
// one node therefore write identical lines, which the scene entry test below relies on when it
// counts starts.
class Probe : public Component {
 public:
  void note(const std::string& e) { journal.push_back(node().name() + ":" + e); }
  void on_create() override { note("create"); }
  void on_enable() override { note("enable"); }
  void on_disable() override { note("disable"); }
  void on_start() override { note("start"); }
  void on_destroy() override { note("destroy"); }
  void on_fixed_step() override { note("fixed"); }
  void on_frame() override { note("frame"); }
  void on_after_frame() override { note("after"); }
};

// A component with no frame hooks is in no per-frame list.
class Quiet : public Component {};

// Passes through three kinds of wait and leaves a line after each, so the journal shows where in a
// frame each wait resumes. The name is taken by value: the coroutine keeps its own copy across
// suspensions, where a reference to the caller's temporary string would dangle.
StagedRoutine waits(std::string who) {
  journal.push_back(who + ":routine-begin");
  co_await next_frame();
  journal.push_back(who + ":routine-next");
  co_await end_of_frame();
  journal.push_back(who + ":routine-end-of-frame");
  co_await wait_seconds(0.05f);
  journal.push_back(who + ":routine-seconds");
}

// Gives each test a new engine that has already entered an empty scene. The engine must be
// declared before the scene reference, since members are initialised in that order and the
// reference comes from a call on the engine.
class Fixture : public testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  Engine engine;
  Scene& scene = engine.enter_scene(std::make_unique<Scene>("test"));
  Probe* probe(const std::string& tag, Node* parent = nullptr) {
    return scene.create_node(tag, parent)->add<Probe>();
  }
  // Returns the lines written since the last call and empties the journal, so an expectation
  // covers only the step just before it. Calling it without using the result discards setup lines.
  std::vector<std::string> take() {
    auto j = journal;
    journal.clear();
    return j;
  }
};

using Lines = std::vector<std::string>;

TEST_F(Fixture, ComponentsRunInFrameOrderAndSceneOrder) {
  probe("a");
  probe("b");
  EXPECT_EQ(take(), (Lines{"a:create", "a:enable", "b:create", "b:enable"}));
  engine.frame(0.02f);
  // Each hook runs on every probe before the next hook begins, so "b:start" precedes "a:fixed". A
  // frame of 0.02 s yields exactly one fixed step.
  EXPECT_EQ(take(), (Lines{"a:start", "b:start", "a:fixed", "b:fixed", "a:frame", "b:frame",
                           "a:after", "b:after"}));
  // Only components that override a hook are in its list.
  scene.create_node("q")->add<Quiet>();
  EXPECT_TRUE(scene.with_hook(kHookFrame).size() == 2);
}

TEST_F(Fixture, FixedStepsFollowAccumulatedTime) {
  probe("a");
  take();
  struct Case {
    float dt;
    int fixed;
  } cases[] = {{0.01f, 0}, {0.01f, 1}, {0.05f, 2}, {0.011f, 1}, {1.0f, 16}};  // 1 s capped at 1/3
  for (auto c : cases) {
    engine.frame(c.dt);
    auto lines = take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a:fixed"), c.fixed) << c.dt;
  }
}

TEST_F(Fixture, RoutinesResumeAtTheirStepsOfTheFrame) {
  Probe* a = probe("a");
  take();
  engine.frame(0.02f);  // start
  take();
  a->start_routine("R", waits("a"));
  EXPECT_EQ(take(), (Lines{"a:routine-begin"}));  // runs at once up to the first wait
  engine.frame(0.02f);
  // next frame: after frame callbacks, before after-frame; end of frame: after render.
  EXPECT_EQ(take(),
            (Lines{"a:fixed", "a:frame", "a:routine-next", "a:after", "a:routine-end-of-frame"}));
  engine.frame(0.02f);
  EXPECT_EQ(take(), (Lines{"a:fixed", "a:frame", "a:after"}));
  engine.frame(0.02f);  // 0.04 s after the wait began: not yet
  take();
  // The wait of 0.05 s began at the end of an earlier frame. Three frames of 0.02 s have now
  // passed, 0.06 s in all, so this is the first frame that can resume it.
  engine.frame(0.02f);
  EXPECT_EQ(take(), (Lines{"a:fixed", "a:frame", "a:routine-seconds", "a:after"}));
}

// Disabling the component leaves its routine running, whereas deactivating the node ends it. Code
// that must survive a temporary switch-off can therefore depend on the first but not on the
// second.
TEST_F(Fixture, RoutinesOutliveDisableButNotDeactivation) {
  Probe* a = probe("a");
  engine.frame(0.02f);
  a->start_routine("R", waits("a"));
  a->set_enabled(false);
  EXPECT_TRUE(a->routine_running("R"));
  a->set_enabled(true);
  a->node().set_active(false);
  EXPECT_FALSE(a->routine_running("R"));
  a->start_routine("R", waits("a"));
  a->stop_routine("R");
  EXPECT_FALSE(a->routine_running("R"));
}

TEST_F(Fixture, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoEmpty) {
  Probe* a = probe("a");
  Probe* b = probe("b");
  engine.frame(0.02f);
  take();
  Ref<Probe> ra(a);
  // The handles are what can be tested after the destroy: they turn false once their target is
  // gone, while the raw pointer b must not be used from then on.
  Ref<Node> node_b(&b->node());

  class Killer : public Component {
   public:
    Ref<Node> victim;
    void on_frame() override {
      if (victim) engine().destroy(*victim);
    }
  };
  auto* k = scene.create_node("k")->add<Killer>();
  engine.frame(0.02f);  // k starts
  // Set only after k has started. Until then the handle is empty and on_frame does nothing, so the
  // destroy request falls in the one frame whose lines are examined.
  k->victim = node_b;
  take();
  engine.frame(0.02f);
  auto lines = take();
  // b still runs its after-frame in the frame its destroy was asked for, then goes.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "b:after"), lines.end());
  // Disable comes before destroy, and both are the last lines of the frame, after all its other
  // callbacks.
  EXPECT_EQ(lines[lines.size() - 2], "b:disable");
  EXPECT_EQ(lines.back(), "b:destroy");
  EXPECT_FALSE(node_b);
  EXPECT_TRUE(ra);
  engine.destroy(*a);  // outside a frame: at once
  EXPECT_FALSE(ra);
  EXPECT_EQ(scene.find_path("b"), nullptr);
}

// Creation waits until the node is first active in the hierarchy, here through its parent, and is
// not repeated when the parent is switched off and on again. Only the enable and disable pair
// repeats.
TEST_F(Fixture, ActivationRunsCreateOnceAndEnableEveryTime) {
  Node* parent = scene.create_node("parent");
  parent->set_active(false);
  Probe* c = probe("c", parent);
  EXPECT_TRUE(take().empty());  // created on an inactive node: nothing yet
  parent->set_active(true);
  EXPECT_EQ(take(), (Lines{"c:create", "c:enable"}));
  parent->set_active(false);
  parent->set_active(true);
  EXPECT_EQ(take(), (Lines{"c:disable", "c:enable"}));
  c->set_enabled(false);
  engine.frame(0.02f);
  EXPECT_EQ(take(), (Lines{"c:disable"}));  // a disabled component does not start
  c->set_enabled(true);
  engine.frame(0.02f);
  EXPECT_EQ(take()[0], "c:enable");
}

// on_create and on_enable callbacks that change the hierarchy while the engine walks it.
class Keeper : public Probe {
 public:
  // Writes its journal line first and then moves its own node to the kept scene, while the entry
  // walk is still visiting that node's components.
  void on_create() override {
    Probe::on_create();
    engine().keep_across_loads(node());
  }
};
class SelfDestroyer : public Probe {
 public:
  void on_create() override {
    Probe::on_create();
    engine().destroy(node());
  }
};
class SiblingMaker : public Probe {
 public:
  // Adds eight nodes to the parent's child list from within the enable callback, so the list
  // changes under a walk that may be in progress.
  void on_enable() override {
    Probe::on_enable();
    for (int i = 0; i < 8; ++i) scene().create_node("sibling", node().parent())->add<Quiet>();
  }
};

TEST(SceneEntry, CallbacksThatKeepOrDestroyNodesLeaveTheOtherComponentsCreated) {
  journal.clear();
  Engine engine;
  auto built = std::make_unique<Scene>("t");
  Node* kept = built->create_node("kept");
  kept->add<Keeper>();
  kept->add<Probe>();  // after the keeper, on the node it moves away
  built->create_node("child", kept)->add<Probe>();
  built->create_node("doomed")->add<SelfDestroyer>();  // outside a frame: gone once entered
  built->create_node("after")->add<Probe>();
  engine.enter_scene(std::move(built));
  // The doomed node still gets its enable although it asked to be destroyed in its create. The
  // request is held until the walk has reached "after", which is why its disable and destroy close
  // the list.
  EXPECT_EQ(journal, (Lines{"kept:create", "kept:enable", "kept:create", "kept:enable",
                            "child:create", "child:enable", "doomed:create", "doomed:enable",
                            "after:create", "after:enable", "doomed:disable", "doomed:destroy"}));
  // The kept node moves with its whole subtree, and the pointer obtained before the scene was
  // entered still refers to it.
  EXPECT_EQ(kept->scene(), &engine.kept());
  EXPECT_EQ(engine.kept().find_path("kept/child"), kept->find("child"));
  EXPECT_EQ(engine.active_scene()->find_path("doomed"), nullptr);
  journal.clear();
  engine.frame(0.02f);
  // Two starts, one for the Keeper and one for the plain Probe on the same node. The child writes
  // "child:start" and is not counted.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "kept:start"), 2);
}

TEST_F(Fixture, AnEnableThatAddsSiblingsWhileTheParentActivates) {
  Node* root = scene.create_node("root");
  scene.create_node("a", root)->add<SiblingMaker>();
  scene.create_node("b", root)->add<Probe>();
  root->set_active(false);
  take();
  root->set_active(true);  // the sibling list grows while the activation walks it
  EXPECT_EQ(take(), (Lines{"a:enable", "b:enable"}));
  // The maker runs twice, once when it is added under the active root and once on reactivation, so
  // the root has a and b plus 2 x 8 siblings, 18 in all.
  EXPECT_EQ(root->child_count(), 18u);
  for (Node* c : root->children()) EXPECT_TRUE(c->active_in_hierarchy());
}

TEST(EngineEnd, ComponentsThatWereNeverCreatedGetNoDestroy) {
  journal.clear();
  {
    Engine engine;
    Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
    for (Scene* where : {&s, &engine.kept()}) {
      Node* asleep = where->create_node("asleep");
      asleep->set_active(false);
      asleep->add<Probe>();
    }
  }
  EXPECT_TRUE(journal.empty()) << journal.size() << " callbacks";
}

TEST(SceneLoads, TakeEffectAtStepTwoOfTheNextFrameAndKeepKeptObjects) {
  journal.clear();
  Engine engine;
  int built = 0;
  // Builds a scene with one probe named after the scene itself, so journal lines tell which scene
  // they came from. A null result stands for an unknown name.
  engine.set_scene_source([&](Engine&, std::string_view name) -> std::unique_ptr<Scene> {
    if (name == "missing") return nullptr;
    auto s = std::make_unique<Scene>(std::string(name));
    s->create_node(std::string(name))->add<Probe>();
    ++built;
    return s;
  });
  engine.load_scene_now("one");
  auto* kept = engine.active_scene()->create_node("kept")->add<Probe>();
  engine.keep_across_loads(kept->node());
  engine.frame(0.02f);
  journal.clear();

  engine.load_scene("two");
  EXPECT_EQ(engine.active_scene_name(), "one");  // the operation finishes in the old scene
  engine.frame(0.02f);
  EXPECT_EQ(engine.active_scene_name(), "two");
  Lines expected{"one:disable", "one:destroy", "two:create",
                 "two:enable",  "two:start",   "kept:fixed"};
  // Compares only the first six lines, since the frame goes on to write more. The kept probe had
  // already started in an earlier frame, so its first line here is a fixed step.
  Lines got(journal.begin(), journal.begin() + 6);
  EXPECT_EQ(got, expected);  // the kept probe is untouched by the load

  // An unknown scene leaves the current one running and says so.
  EXPECT_TRUE(engine.load_failure().empty());
  engine.load_scene("missing");
  engine.frame(0.02f);
  EXPECT_EQ(engine.active_scene_name(), "two");
  EXPECT_NE(engine.load_failure().find("scene \"missing\" not found"), std::string::npos);

  // Background loads are ready one frame later.
  const auto& progress = engine.load_scene_in_background("three");
  // The first frame after the request leaves the load unfinished and the second one completes it
  // and switches the active scene. The kept node is still found by name afterwards.
  engine.frame(0.02f);
  EXPECT_FALSE(progress.done);
  engine.frame(0.02f);
  EXPECT_TRUE(progress.done);
  EXPECT_EQ(engine.active_scene_name(), "three");
  EXPECT_EQ(engine.find_name("kept"), &kept->node());
}

TEST(Lookups, ByNameTagPathAndType) {
  Engine engine;
  Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
  Node* site = s.create_node("Site");
  Node* crane = s.create_node("Crane", site);
  crane->set_tag("Player");
  Node* boom = s.create_node("Boom", crane);
  boom->add<Probe>();
  EXPECT_EQ(s.find_path("Site/Crane/Boom"), boom);
  EXPECT_EQ(site->find("Crane/Boom"), boom);
  EXPECT_EQ(engine.find_tag("Player"), crane);
  EXPECT_EQ(engine.find_name("Boom"), boom);
  EXPECT_NE(engine.find_component<Probe>(), nullptr);
  // The probe sits on Boom, below Crane, so switching Crane off hides it from the type lookup as
  // well.
  crane->set_active(false);  // inactive objects are not found by name, tag or type
  EXPECT_EQ(engine.find_tag("Player"), nullptr);
  EXPECT_EQ(engine.find_component<Probe>(), nullptr);
  EXPECT_EQ(s.find_path("Site/Crane/Boom"), boom);  // paths still resolve
  EXPECT_EQ(s.find_path("Site/Nope"), nullptr);
}

}  // namespace
}  // namespace gw
