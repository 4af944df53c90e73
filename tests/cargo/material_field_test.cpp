// A material as a component field: its scene-file form (the form of a node's "material"), the
// dump, and a bad value refused with its location while the field keeps its old value.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"

namespace gw {
namespace {

// Minimal component whose one material is exposed under the key "paint". Scene loading, the dump
// and the direct field read in the tests below all reach the material through this description.
class Painted : public Component {
 public:
  RenderMaterial paint;
  static void describe(TypeBuilder<Painted>& t) { t.field("paint", &Painted::paint); }
};

// Registration happens in the constructor, so that defining one object at namespace scope is
// enough to run it.
struct Registered {
  Registered() { registry().add<Painted>("Painted"); }
};
// Constructed during static initialisation, so "Painted" is already in the registry when a test
// body loads a scene or looks the type up.
const Registered registered;

TEST(MaterialField, a_scene_file_sets_a_material_field_as_it_sets_a_node_material) {
  Engine engine;
  auto scene = load_scene_json(engine, "t", R"({"nodes": [{"name": "A", "components": [
      {"type": "Painted", "paint": {"color": [0.2, 0.4, 0.6, 1], "texture": "checker",
       "emission": [1, 0.5, 0, 1], "floats": {"_Glossiness": 0.3}, "keywords": ["_FADE"]}}]}]})",
                               "t.json");
  const auto* p = scene->find_path("A")->get<Painted>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->paint.main_color(), (Color{0.2f, 0.4f, 0.6f, 1}));
  ASSERT_NE(p->paint.main_texture(), nullptr);
  EXPECT_EQ(p->paint.main_texture()->name, "checker");
  EXPECT_EQ(p->paint.color("_EmissionColor"), (Color{1, 0.5f, 0, 1}));
  // The scene's keyword list holds only "_FADE"; giving an emission colour is what turns this
  // keyword on.
  EXPECT_TRUE(p->paint.keyword_enabled("_EMISSION"));
  EXPECT_TRUE(p->paint.keyword_enabled("_FADE"));
  EXPECT_FLOAT_EQ(p->paint.get_float("_Glossiness"), 0.3f);
  // The dump writes it back in the same form.
  const auto j = dump_component(*p);
  EXPECT_EQ(j["paint"]["texture"], "checker");
  // Two, though the scene listed one: "_FADE" plus the "_EMISSION" that came with the emission
  // colour.
  EXPECT_EQ(j["paint"]["keywords"].size(), 2u);
  EXPECT_FLOAT_EQ(j["paint"]["color"][1].template get<float>(), 0.4f);
}

TEST(MaterialField, a_bad_material_value_is_refused_with_its_place_and_reason) {
  struct Case {
    const char* paint;
    const char* expected;
  };
  // In order: a value that is no object, an unknown key, a wrong type for a known key, and a wrong
  // type one level down in "floats".
  const Case cases[] = {
      {R"("red")", "field \"paint\": expected a material object, got \"red\""},
      {R"({"colour": [1, 0, 0]})", "unknown material setting"},
      {R"({"color": "x"})", "\"color\""},
      {R"({"floats": {"_A": "x"}})", "\"floats\""},
  };
  for (const Case& c : cases) {
    Engine engine;
    const std::string text =
        std::string(R"({"nodes": [{"name": "A", "components": [{"type": "Painted", "paint": )") +
        c.paint + "}]}]}";
    try {
      load_scene_json(engine, "t", text, "t.json");
      // Reached only if the load did not throw; it is non-fatal, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.paint;
    } catch (const SceneError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
      // The path counts from zero: first node, first component, then the field.
      EXPECT_NE(msg.find("/nodes/0/components/0/paint"), std::string::npos) << msg;
      EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
    }
  }
}

TEST(MaterialField, a_material_read_that_fails_leaves_the_field_as_it_was) {
  Painted p;
  p.paint.set_main_color(Color{0, 1, 0, 1});
  const auto* info = registry().find("Painted");
  ASSERT_NE(info, nullptr);
  const FieldInfo* f = info->field("paint");
  ASSERT_NE(f, nullptr);
  // The valid red comes before the unknown key, so a reader that wrote settings straight into the
  // field would leave it red; it must still be green afterwards.
  EXPECT_THROW(
      f->read(p, nlohmann::json::parse(R"({"color": [1, 0, 0, 1], "nope": 1})"), LoadContext{}),
      FieldError);
  EXPECT_EQ(p.paint.main_color(), (Color{0, 1, 0, 1}));
  f->read(p, nlohmann::json(nullptr), LoadContext{});  // null leaves it as it is
  EXPECT_EQ(p.paint.main_color(), (Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace gw
