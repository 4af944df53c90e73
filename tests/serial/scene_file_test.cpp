/*
 * Loads scene texts written in JSON and checks the scenes they build, the messages they are
 * refused with, and the copies made from their templates. A static object registers two component
 * types before the tests run, so a text can name them by type. In the tests that build a scene,
 * the text goes through load() to a Scene, enter_scene() hands that to the Engine, and nodes are
 * then looked up by path. Refused texts throw SceneError from the load itself, so those tests
 * never enter a scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/ui.h"

namespace gw {
namespace {

enum class Mode { Slow, Fast };
}  // namespace
template <>
struct EnumNames<Mode> {
  // The position in this list must match the enumerator's value: "Fast" stands at index 1, as
  // Mode::Fast is 1. The "unknown value" message lists the names in this same order.
  static constexpr const char* names[] = {"Slow", "Fast"};
};
namespace {

// Holds one field for each kind of value the tests read from JSON: number, integer, boolean,
// vector, key, enum, node reference, component reference and list of references.
class Sample : public Component {
 public:
  float speedRot = 1;
  int count = 0;
  bool flag = false;
  Vec3 offset{0, 0, 0};
  Key key = keys::named("W");
  Mode mode = Mode::Slow;
  // In JSON a Ref is written as a path. A node is "Site/Crane", and a component adds its type
  // after a hash, as in "Site/Other#Sample".
  Ref<Node> target;
  Ref<Sample> peer;
  std::vector<Ref<Node>> list;
  // Raised by press() alone, so its value tells how often a button's on_press reached this
  // component.
  int pressed = 0;
  void press() { ++pressed; }
  void add(int n) { count += n; }
  // The strings given here are the names a scene text must use. A key that is not described, such
  // as "bogus", is refused as an unknown field, and an operation missing from the list, such as
  // "fly", cannot be bound to a button.
  static void describe(TypeBuilder<Sample>& t) {
    t.field("speedRot", &Sample::speedRot)
        .field("count", &Sample::count)
        .field("flag", &Sample::flag)
        .field("offset", &Sample::offset)
        .field("key", &Sample::key)
        .field("mode", &Sample::mode)
        .field("target", &Sample::target)
        .field("peer", &Sample::peer)
        .field("list", &Sample::list)
        .field("pressed", &Sample::pressed)
        .op("press", &Sample::press)
        .op("add", &Sample::add);
  }
};

// Notes where its node stands when it is created.
class Placed : public Component {
 public:
  int creates = 0;
  // Starts at a point that no test expects, so a component that was never created cannot pass for
  // one created at the origin.
  Vec3 created_at{-1, -1, -1};
  // Records the position at the moment of creation. Reading it later from the node would not show
  // whether the pose was set before or after this call.
  void on_create() override {
    ++creates;
    created_at = node().position();
  }
};

struct Registered {
  Registered() {
    registry().add<Sample>("Sample");
    registry().add<Placed>("Placed");
  }
};
// Its constructor runs during static initialisation, ahead of main, so both types are known to the
// registry before the first text is loaded.
const Registered registered;

// The scene name "t" and origin "t.json" are the same for each text, and the fault tests look for
// both at the start of the message.
std::unique_ptr<Scene> load(Engine& e, const std::string& text) {
  return load_scene_json(e, "t", text, "t.json");
}

TEST(SceneFiles, BuildNodesComponentsAndReferences) {
  Engine engine;
  // Crane's "peer" names Other, which comes later in the text, so a reference cannot depend on its
  // target having been read already. The button under Canvas likewise points across to another
  // root's subtree.
  auto scene = load(engine, R"({"nodes": [
    {"name": "Site", "position": [1, 2, 3], "euler": [0, 90, 0], "tag": "Player", "layer": 8,
     "children": [
       {"name": "Crane", "mesh": "box", "material": {"color": [1, 0, 0, 1], "texture": "tread"},
        "components": [{"type": "Sample", "speedRot": 2.5, "count": 3, "flag": true,
                        "offset": [1, 0, 0], "key": "Tab", "mode": "Fast",
                        "target": "Site", "peer": "Site/Other#Sample", "list": ["Site", "Site/Crane"]}]},
       {"name": "Other", "active": false, "components": [{"type": "Sample", "enabled": false}]}
     ]},
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "Up", "components": [{"type": "UiButton", "label": "Up",
        "on_press": ["Site/Crane#Sample.press"], "on_click": [{"op": "Site/Crane#Sample.add", "arg": 5}]}]}]}
  ]})");
  // The move leaves the local pointer empty, so everything below goes through the returned
  // reference.
  Scene& s = engine.enter_scene(std::move(scene));
  Node* crane = s.find_path("Site/Crane");
  // ASSERT ends the test here on null, where EXPECT would carry on into the dereference below.
  ASSERT_NE(crane, nullptr);
  auto* c = crane->get<Sample>();
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->speedRot, 2.5f);
  EXPECT_EQ(c->count, 3);
  EXPECT_TRUE(c->flag);
  EXPECT_EQ(c->key, keys::named("Tab"));
  EXPECT_EQ(c->mode, Mode::Fast);
  EXPECT_EQ(c->target.get(), s.find_path("Site"));
  EXPECT_EQ(c->peer.get(), s.find_path("Site/Other")->get<Sample>());
  EXPECT_EQ(c->list.size(), 2u);
  EXPECT_EQ(s.find_path("Site")->layer(), 8);
  EXPECT_FALSE(s.find_path("Site/Other")->active_self());
  EXPECT_EQ(crane->get<MeshRenderer>()->material().main_color(), (Color{1, 0, 0, 1}));

  // press() must run the on_press list and click() the on_click list. The first raises pressed
  // from 0 to 1; the second passes 5 to add(), taking count from the loaded 3 to 8.
  auto* button = s.find_path("Canvas/Up")->get<UiButton>();
  button->press();
  button->click();
  EXPECT_EQ(c->pressed, 1);
  EXPECT_EQ(c->count, 8);

  // Dumping is the way back: references, keys and enum values come out in the same text form the
  // scene was written in.
  nlohmann::json d = dump_path(engine, "Site/Crane#Sample");
  EXPECT_EQ(d["node"], "Site/Crane");
  EXPECT_EQ(d["peer"], "Site/Other#Sample");
  EXPECT_EQ(d["key"], "Tab");
  EXPECT_EQ(d["mode"], "Fast");
  nlohmann::json n = dump_path(engine, "Site/Crane");
  EXPECT_EQ(n["position"], nlohmann::json::parse("[1, 2, 3]"));  // the child sits at its parent
  // With no path before the hash the type alone is searched for. Both Crane and Other carry a
  // Sample, and the answer is Crane, which is written first and is active.
  EXPECT_EQ(dump_path(engine, "#Sample")["node"], "Site/Crane");
  EXPECT_THROW(dump_path(engine, "Nowhere"), SceneError);
}

TEST(SceneFiles, FaultsAreRefusedWithFileLocationAndReason) {
  struct Case {
    const char* text;
    const char* expected;  // a part of the message
  } cases[] = {
      {"{\"nodes\": [\n  {\"name\": \"A\",,}\n]}", "t.json): line 2, column 16: invalid JSON"},
      // A number too large for a double is refused with its place like any other fault.
      {R"({"nodes": [{"name": "A", "position": [1e999, 0, 0]}]})",
       "t.json): line 1, column 39: invalid JSON: the number 1e999 is too large"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "at /nodes/0/components/0/type: node \"A\": unknown component type \"Nope\""},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Sample", "speedRot": "fast"}]}]})",
       "at /nodes/0/components/0/speedRot: node \"A\": component Sample: field \"speedRot\": "
       "expected a number, got \"fast\""},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Sample", "bogus": 1}]}]})",
       "unknown field \"bogus\""},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Sample", "target": "B/C"}]}]})",
       "field \"target\": no node at \"B/C\""},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Sample", "key": "Hyper"}]}]})",
       "unknown key \"Hyper\""},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Sample", "key": "Up\nArrow"}]}]})",
       "unknown key \"Up Arrow\""},  // a line break in the file stays out of the message
      {R"({"nodes": [{"name": "A", "components": [{"type": "Sample", "count": 3000000000}]}]})",
       "out of range"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Sample", "mode": "Warp"}]}]})",
       "unknown value \"Warp\" (one of: Slow, Fast)"},
      {R"({"nodes": [{"name": "A", "position": [1, 2]}]})",
       "at /nodes/0/position: node \"A\": \"position\": expected [x, y, z], got a list of 2"},
      {R"({"nodes": [{"name": "A", "position": [1, "up", 0]}]})", "got \"up\" at item 1"},
      {R"({"nodes": [{"name": "A", "mesh": "box", "material": {"colors": 3}}]})",
       "material: \"colors\": expected an object of shader properties, got 3"},
      {R"({"nodes": [{"name": "A", "layer": 40}]})", "a layer is 0 to 31"},
      {R"({"nodes": [{"name": "A/B"}]})", "at /nodes/0/name"},
      {R"({"nodes": [{"name": "A", "mesh": "teapot"}]})", "expected a mesh"},
      {R"({"nodes": [{"name": "C", "components": [{"type": "UiButton", "on_press": ["C#Sample.fly"]}]}]})",
       "no operation \"fly\""},
      {R"({"nodes": {}})", "at /nodes: expected a list"},
      {R"({"templates": {"T": {"name": "T", "components": [{"type": "Sample", "count": "x"}]}}})",
       "at /templates/T/components/0/count"},
      {"[]", "must hold a JSON object"},
      {R"({"scenery": []})", "unknown top-level key"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Sample", "count": 18446744073709551615}]}]})",
       "integer 18446744073709551615 is out of range"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Sample", "speedRot": 1e300}]}]})",
       "field \"speedRot\": expected a finite number"},
      {R"({"nodes": [{"name": "A", "position": [1e39, 0, 0]}]})", "of finite numbers, got 1e+39"},
      {R"({"templates": {"a/b": {"name": "T", "components": [{"type": "Sample", "count": "x"}]}}})",
       "at /templates/a~1b/components/0/count"},
      // Deeper down, the pointer and the node's path name the very place.
      {R"({"nodes": [{"name": "A"}, {"name": "B", "children": [{"name": "C"}, {"name": "D",
          "components": [{"type": "Sample"}, {"type": "Sample", "count": "x"}]}]}]})",
       "at /nodes/1/children/1/components/1/count: node \"B/D\": component Sample: field "
       "\"count\""},
      {R"({"nodes": [{"name": "A", "children": [{"name": "L", "layer": -1}]}]})",
       "at /nodes/0/children/0/layer: node \"A/L\": \"layer\": a layer is 0 to 31"},
      {R"({"nodes": [{"name": "A", "children": [{"name": "M", "material": {"colors": 3}}]}]})",
       "at /nodes/0/children/0/material: node \"A/M\": material: "},
      {R"({"templates": {"T": {"name": "T", "children": [{"name": "U", "components": [
          {"type": "Sample", "enabled": 2}]}]}}})",
       "at /templates/T/children/0/components/0/enabled: node \"T/U\": component Sample: "
       "\"enabled\": expected true or false"},
  };
  for (const auto& c : cases) {
    // A new engine for each case keeps one refused text from affecting the next.
    Engine engine;
    try {
      load(engine, c.text);
      // Reached only if the load did not throw. ADD_FAILURE records the fault without leaving the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const SceneError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
      EXPECT_EQ(msg.find('\n'), std::string::npos) << "one line: " << msg;
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      EXPECT_EQ(msg.rfind("scene \"t\" (t.json)", 0), 0u) << msg;
    }
  }
}

TEST(SceneFiles, NodesNestingTooDeepAreRefusedNotFollowed) {
  // Nodes past 100 levels are refused by the loader; JSON past 512 levels already by the parser,
  // before the document takes memory.
  struct Case {
    // Each node level adds two JSON levels, its object and its children list, and the document
    // adds two more. A depth of 150 gives 302 levels, which the parser accepts and the node limit
    // then refuses; 30000 gives 60002, which stops at the parser.
    int depth;
    const char* expected;
  } cases[] = {{150, "nodes nest more than 100 deep"}, {30000, "JSON nests more than 512 deep"}};
  for (const auto& c : cases) {
    std::string deep = R"({"nodes": [)";
    for (int i = 0; i < c.depth; ++i) deep += R"({"name": "n", "children": [)";
    // Closes the children list and object of each node opened above; the last pair after the loop
    // closes the nodes list and the document.
    for (int i = 0; i < c.depth; ++i) deep += "]}";
    deep += "]}";
    Engine engine;
    try {
      load(engine, deep);
      ADD_FAILURE() << "accepted " << c.depth;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      // A pointer spelled out in full would grow by the 11 characters of "/children/0" per level,
      // over 1000 by level 100, so the message has to shorten the place to stay under this bound.
      EXPECT_LT(std::string(e.what()).size(), 400u) << e.what();
    }
  }
}

TEST(SceneFiles, SceneNamesCannotLeaveTheSceneFolder) {
  // Covers both kinds of slash, the parent folder, the empty name and a line break. Spaces and
  // capitals are allowed, as the next list shows.
  for (const char* bad : {"../etc/passwd", "a/b", "..", "", "a\\b", "x\ny"})
    EXPECT_FALSE(valid_scene_name(bad)) << bad;
  for (const char* good : {"giris", "insaat 1", "Garage"}) EXPECT_TRUE(valid_scene_name(good));
  Engine engine;
  EXPECT_THROW(load_scene_file(engine, "/tmp", "../x"), SceneError);
}

TEST(SceneFiles, ATextEnteredAgainBuildsItsSceneAgainAndAChangedTextIsReadAfresh) {
  // The same origin each time; only the text tells the scenes apart.
  const std::string a =
      R"({"nodes": [{"name": "A", "components": [{"type": "Sample", "count": 1}]}],
    "templates": {"T": {"name": "T", "children": [{"name": "Inner"}]}}})";
  const std::string b =
      R"({"nodes": [{"name": "A", "components": [{"type": "Sample", "count": 2}]}],
    "templates": {"T": {"name": "T", "children": [{"name": "Other"}]}}})";
  Engine engine;
  // The order matters: b follows a, a returns after b, and a then comes twice in a row. This
  // catches a scene kept from the last load as well as one kept under its origin only.
  for (const std::string* text : {&a, &b, &a, &a, &b}) {
    // Compares addresses, which is enough because the loop runs over pointers to these two
    // strings.
    const bool is_a = text == &a;
    SCOPED_TRACE(is_a ? "a" : "b");
    Scene& s = engine.enter_scene(load(engine, *text));
    Node* node = s.find_path("A");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->get<Sample>(), nullptr);
    EXPECT_EQ(node->get<Sample>()->count, is_a ? 1 : 2);
    // The templates must change with the text too, not just the nodes. Each text's T has a
    // differently named child, and the checks below want one present and the other absent.
    Node* t = s.instantiate("T", Vec3(0), identity_quat());
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->find(is_a ? "Inner" : "Other"), nullptr);
    EXPECT_EQ(t->find(is_a ? "Other" : "Inner"), nullptr);
  }
  // A fault in a text is found every time it is read.
  const std::string bad =
      R"({"nodes": [{"name": "A", "components": [{"type": "Sample", "count": "x"}]}]})";
  EXPECT_THROW(load(engine, bad), SceneError);
  // The second load is the one that matters: a text remembered before it was found faulty would
  // get through here.
  EXPECT_THROW(load(engine, bad), SceneError);
}

TEST(SceneFiles, TemplatesInstantiateWithTheirOwnReferences) {
  Engine engine;
  // The target path starts at the template's own name, and the scene has no node at "Load/Hook".
  // It must therefore resolve inside each copy.
  Scene& s = engine.enter_scene(load(engine, R"({"nodes": [{"name": "Root"}],
    "templates": {"Load": {"name": "Load", "children": [{"name": "Hook"}],
                           "components": [{"type": "Sample", "target": "Load/Hook"}]}}})"));
  // One copy is placed under a parent and the other by pose without a parent, so both forms of
  // instantiate() have to bind the references.
  Node* a = s.instantiate("Load", s.find_path("Root"));
  Node* b = s.instantiate("Load", Vec3(5, 0, 0), identity_quat());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->get<Sample>()->target.get(), a->find("Hook"));
  EXPECT_EQ(b->get<Sample>()->target.get(), b->find("Hook"));
  EXPECT_TRUE(a->get<Sample>()->created());
  EXPECT_FLOAT_EQ(b->position().x, 5.0f);
  // An unknown template name gives null, not an exception, so callers have to check the result.
  EXPECT_EQ(s.instantiate("Nope"), nullptr);
}

TEST(SceneFiles, TemplatesJoinTheSceneAtTheirPoseAndActiveState) {
  Engine engine;
  Scene& s = engine.enter_scene(load(engine, R"({"nodes": [{"name": "Root", "position": [0, 1, 0]}],
    "templates": {
      "Load": {"name": "Load", "components": [{"type": "Placed"}]},
      "Off": {"name": "Off", "active": false,
              "children": [{"name": "Part", "children": [{"name": "Bolt", "components": [{"type": "Placed"}]}]}]}}})"));
  Node* root = s.find_path("Root");
  struct Case {
    Node* parent;
    bool posed;
    // Without a pose the copy sits at its parent, so under Root it is created at (0, 1, 0). A
    // given pose is in world space: under Root, (5, 0, 0) stays (5, 0, 0) and does not become (5,
    // 1, 0).
    Vec3 created_at;  // a pose given is in place before the copy's components are created
  } cases[] = {{nullptr, false, {0, 0, 0}},
               {nullptr, true, {5, 0, 0}},
               {root, false, {0, 1, 0}},
               {root, true, {5, 0, 0}}};
  for (const auto& c : cases) {
    Node* n = c.posed ? s.instantiate("Load", Vec3(5, 0, 0), identity_quat(), c.parent)
                      : s.instantiate("Load", c.parent);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->scene(), &s);
    EXPECT_EQ(n->parent(), c.parent);
    auto* placed = n->get<Placed>();
    // Exactly one creation, so joining a parent or taking a pose must not create the component a
    // second time.
    EXPECT_EQ(placed->creates, 1) << "parent " << c.parent << " posed " << c.posed;
    EXPECT_EQ(placed->created_at, c.created_at) << "parent " << c.parent << " posed " << c.posed;
    // The copy's components must also be in the scene's own list, not merely reachable through the
    // node.
    EXPECT_NE(std::find(s.all_components().begin(), s.all_components().end(), placed),
              s.all_components().end());
  }
  // Below an inactive template root every node starts inactive, and is created when activated.
  Node* off = s.instantiate("Off", root);
  Node* bolt = off->find("Part/Bolt");
  // Bolt and Part are not switched off themselves; the inactive root two levels up is what holds
  // Bolt back.
  EXPECT_FALSE(bolt->active_in_hierarchy());
  EXPECT_EQ(bolt->get<Placed>()->creates, 0);
  // Activating the root must reach down through Part to Bolt and run the creation that was put
  // off.
  off->set_active(true);
  EXPECT_EQ(bolt->get<Placed>()->creates, 1);
}

}  // namespace
}  // namespace gw
