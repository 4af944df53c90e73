// A kept per-frame lookup of a node's first component of a type answers as Node::get<T>() does,
// whatever the node's components went through since the last call.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {
namespace {

class Part : public Component {};
class Special : public Part {};
class Other : public Component {};

// Runs what it is given in the next frame's frame callbacks, so that a destroy is only asked for
// (carried out at the end of the frame).
class InFrame : public Component {
 public:
  std::function<void()> run;
  void on_frame() override {
    if (run) run();
    run = nullptr;
  }
};

TEST(FirstOnNode, answers_as_get_after_each_change) {
  Engine engine;
  Scene& scene = engine.enter_scene(std::make_unique<Scene>("test"));
  Node* a = scene.create_node("A");
  Node* b = scene.create_node("B");
  InFrame* in_frame = scene.create_node("Driver")->add<InFrame>();
  engine.frame(1.0 / 60);  // everything started

  FirstOnNode<Part> kept;
  Part *none = nullptr, *special = nullptr, *second = nullptr, *on_b = nullptr;
  struct Change {
    std::string what;
    Node* asked;
    std::function<void()> apply;
    bool during_frame;  // applied and asked inside a frame, before its destroys are carried out
    Part* const* want;  // what get<Part>() answers then
  };
  const std::vector<Change> changes = {
      {"nothing yet", a, [] {}, false, &none},
      {"a component of another type", a, [&] { a->add<Other>(); }, false, &none},
      {"a derived one added after none was found", a, [&] { special = a->add<Special>(); }, false,
       &special},
      {"a second one behind the first", a, [&] { second = a->add<Part>(); }, false, &special},
      {"another node, empty", b, [] {}, false, &none},
      {"another node, with one", b, [&] { on_b = b->add<Part>(); }, false, &on_b},
      {"back to the first node", a, [] {}, false, &special},
      {"the first one's destroy asked for", a, [&] { engine.destroy(*special); }, true, &second},
      {"that destroy carried out", a, [] {}, false, &second},
      {"the last one destroyed at once", a, [&] { engine.destroy_now(*second); }, false, &none},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    Part* answer = nullptr;
    Part* expected = nullptr;
    auto ask = [&] {
      c.apply();
      answer = kept.of(*c.asked);
      expected = c.asked->get<Part>();
    };
    if (c.during_frame) {
      in_frame->run = ask;
      engine.frame(1.0 / 60);
    } else {
      ask();
    }
    EXPECT_EQ(answer, expected);
    EXPECT_EQ(answer, *c.want);
  }
}

}  // namespace
}  // namespace gw
