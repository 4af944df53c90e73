/*
 * Turns a scene's JSON text into a live Scene, and turns live nodes and components back into JSON
 * for inspection. Loading goes from a name through a size-limited read and a small cache of parsed
 * documents to a Builder, which first makes nodes and components and only then reads their fields.
 * The Builder keeps pointers into the parsed document, so the document must outlive it; the
 * scene's template factory shares ownership for that reason. Faults in the text surface as
 * SceneError with a JSON pointer or a line and column. Dumping relies on the same type registry as
 * loading.
 */
#include "engine/serial/scene_file.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>

#include "engine/core/files.h"
#include "engine/core/log.h"

#include "engine/scene/scene.h"
#include "engine/serial/field_ranges.h"
#include "engine/serial/json_text.h"
#include "engine/serial/registry.h"

namespace gw {

using nlohmann::json;

// The name becomes part of a file path in load_scene_file, so separators and control characters
// are refused. ".." is refused anywhere, so "a..b" fails too, and the limit of 128 counts bytes,
// not characters.
bool valid_scene_name(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as below 0x20;
    // the cast lets them through.
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

namespace {

// A key as a JSON pointer token: '~' and '/' written ~0 and ~1.
std::string pointer_token(std::string_view key) {
  std::string out;
  // One pass over the key, so the '~' of an escape just written is not escaped again: "a/b~c"
  // gives "a~1b~0c".
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// A message on one line: names and texts from the file may hold line breaks ("\n" in JSON).
std::string one_line(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return text;
}

// A JSON pointer for a message; a deep one keeps its two ends.
std::string short_pointer(const std::string& where) {
  // The empty pointer means the whole document, which would leave a gap in the message.
  if (where.empty()) return "/";
  if (where.size() <= 160) return where;
  // Anything over 160 bytes shrinks to 80 + 5 + 60 = 145; the cuts go by bytes and may fall inside
  // a key.
  return where.substr(0, 80) + "/.../" + where.substr(where.size() - 60);
}

// Nodes nest at most this deep in a file: far beyond any real scene, and short of what the
// recursive walks over a hierarchy can take.
constexpr int kMaxNodeDepth = 100;

// One Builder serves the scene's nodes, or one template. Its lists hold plain pointers to JSON
// values and to components owned by their nodes, so both must stay alive until read_fields
// returns. The lists are not cleared, so a second read_fields would set everything again.
class Builder {
 public:
  Builder(Scene& scene, std::string origin) : scene_(scene), origin_(std::move(origin)) {}

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw SceneError(one_line(origin_ + ": at " + short_pointer(where) + ": " + what));
  }

  // Pass 1: nodes, transforms and components made with their types; fields wait for pass 2 so
  // that references to any node of the file resolve. `where` is the node's JSON pointer.
  Node* build_node(const json& j, Node* parent, const std::string& where, bool detached) {
    // A top node carries its pointer spelt out and no parent; nodes below it store only an index,
    // which keeps loading free of string building.
    places_.push_back(Place{-1, 0, where});
    return build(j, parent, static_cast<int>(places_.size()) - 1, detached, 0);
  }

  // Pass 2: every field of every component, and the materials.
  void read_fields(const LoadContext& ctx) {
    for (auto& m : materials_) {
      try {
        read_material_field(m.renderer->material(), *m.spec, ctx);
      } catch (const FieldError& e) {
        fail(pointer(m.place) + "/material",
             "node \"" + m.renderer->node().path() + "\": material: " + e.what());
      }
    }
    for (auto& p : pending_) {
      // Relies on build having set the type info of each component before queueing it.
      const TypeInfo& info = *p.component->type_info();
      // The place and the name of the component, made only for a message.
      auto where = [&] { return pointer(p.place) + "/components/" + std::to_string(p.index); };
      auto who = [&] {
        return "node \"" + p.component->node().path() + "\": component " + info.name;
      };
      // The library's default object is sorted by key, so fields are set in key order, not in file
      // order. "enabled" takes its turn among them: a field "alpha" is set before it, "speed"
      // after it. The value is known to be an object because build checked it.
      for (const auto& member : p.spec->get_ref<const json::object_t&>()) {
        const std::string& k = member.first;
        const json& value = member.second;
        if (k == "type") continue;
        if (k == "enabled") {
          bool e = true;
          try {
            Codec<bool>::read(value, e, ctx);
          } catch (const FieldError& err) {
            fail(where() + "/enabled", who() + ": \"enabled\": " + err.what());
          }
          p.component->set_enabled(e);
          continue;
        }
        const FieldInfo* f = info.field(k);
        auto field_at = [&] { return where() + "/" + pointer_token(k); };
        // Dump-only state is reported like a misspelt field, so its throwing reader is not reached
        // from here.
        if (!f || !f->settable) fail(field_at(), who() + ": unknown field \"" + k + "\"");
        try {
          // The range is checked on the JSON value first, so a refused number never reaches the
          // component.
          check_field_range(f->range, value);
          f->read(*p.component, value, ctx);
        } catch (const FieldError& e) {
          fail(field_at(), who() + ": field \"" + k + "\": " + e.what());
        } catch (const std::exception& e) {
          // Gives a place in the file to other errors too, such as a type error the JSON library
          // throws inside a custom reader.
          fail(field_at(), who() + ": field \"" + k + "\": " + e.what());
        }
      }
      // Runs once this component's own fields are all set. Components later in the list still hold
      // their defaults, so a check must not depend on the settings of others.
      if (info.check) {
        try {
          info.check(*p.component);
        } catch (const FieldError& e) {
          fail(where(), who() + ": " + e.what());
        }
      }
    }
  }

  // Hands over the template tree and leaves the Builder without it. Call it after read_fields,
  // whose lists point into the tree; a tree that is not taken is destroyed with the Builder.
  std::unique_ptr<Node> take_detached() { return std::move(detached_root_); }

 private:
  // Where a node stands in the file: the `index`th of its parent's "children", or at the top
  // (parent -1) the pointer `root`. Its JSON pointer is spelt out only for a message.
  struct Place {
    // An index into places_, not a pointer, because the vector may move its elements as it grows.
    int parent;
    std::size_t index;
    std::string root;
  };
  struct PendingComponent {
    Component* component;
    const json* spec;
    int place;          // of its node
    std::size_t index;  // in the node's "components"
  };
  struct PendingMaterial {
    MeshRenderer* renderer;
    const json* spec;
    int place;  // of its node
  };

  // Climbs to the top node and appends on the way back: index 3 under a top place "/nodes/2" gives
  // "/nodes/2/children/3". A parent is stored before its children, so the climb ends.
  std::string pointer(int place) const {
    const Place& at = places_[static_cast<std::size_t>(place)];
    if (at.parent < 0) return at.root;
    return pointer(at.parent) + "/children/" + std::to_string(at.index);
  }

  // Makes the node, applies its own settings, adds the renderer and the components, and descends
  // into the children last, so a child always finds its parent complete but for the fields of pass
  // 2.
  Node* build(const json& j, Node* parent, int place, bool detached, int depth) {
    if (!j.is_object()) fail(pointer(place), "a node must be an object, got " + json_kind(j));
    // Depth starts at 0, so depths 0 to 99 pass, which is 100 levels, and the next one is refused.
    if (depth >= kMaxNodeDepth)
      fail(pointer(place), "nodes nest more than " + std::to_string(kMaxNodeDepth) + " deep");
    const json::object_t& settings = j.get_ref<const json::object_t&>();
    auto at = [&](std::string_view key) { return pointer(place) + "/" + pointer_token(key); };
    std::string name = "Node";
    // Read ahead of the other settings because the node is constructed with its name; without one
    // it is called "Node".
    if (auto it = settings.find("name"); it != settings.end()) {
      if (!it->second.is_string())
        fail(at("name"), "expected a string, got " + json_kind(it->second));
      name = it->second.get_ref<const std::string&>();
      // find_component_path splits at the first '#', so a node with that character in its name
      // could not be addressed.
      if (name.empty() || name.find('/') != std::string::npos ||
          name.find('#') != std::string::npos)
        fail(at("name"), "a node name must be non-empty without '/' or '#'");
    }
    Node* node;
    // A template's root belongs to no scene parent, so the Builder owns it until take_detached.
    if (detached && !parent) {
      detached_root_ = std::make_unique<Node>(std::move(name));
      node = detached_root_.get();
    } else if (detached) {
      auto child = std::make_unique<Node>(std::move(name));
      // The plain pointer is taken before the move, which leaves `child` empty.
      node = child.get();
      parent->attach_child(std::move(child));
      node->refresh_active_in_hierarchy();  // below an inactive template node it starts inactive
    } else {
      node = scene_.create_node(std::move(name), parent);
    }
    // The loop only remembers these four. They are handled after it in a fixed order, so the order
    // of keys does not decide whether a component is added before the node's transform is set.
    const json* mesh = nullptr;
    const json* material = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;
    // Settings read in this pass get an empty context, since the nodes a reference might name may
    // not exist yet.
    LoadContext none{};
    // Keys come sorted, so when a node gives both "euler" and "rotation", the rotation is applied
    // last.
    for (const auto& [key, value] : settings) {
      const std::string_view k = key;
      try {
        if (k == "name") {
          continue;
        } else if (k == "children") {
          children = &value;
        } else if (k == "components") {
          components = &value;
        } else if (k == "mesh") {
          mesh = &value;
        } else if (k == "material") {
          material = &value;
        } else if (k == "tag") {
          std::string tag;
          Codec<std::string>::read(value, tag, none);
          node->set_tag(tag);
        } else if (k == "layer") {
          int layer = 0;
          Codec<int>::read(value, layer, none);
          if (layer < 0 || layer > 31) throw FieldError("a layer is 0 to 31");
          node->set_layer(layer);
        } else if (k == "active") {
          bool a = true;
          Codec<bool>::read(value, a, none);
          node->set_active(a);
        } else if (k == "position") {
          Vec3 p;
          Codec<Vec3>::read(value, p, none);
          check_field_range("", k, value);
          node->set_local_position(p);
        } else if (k == "euler") {
          Vec3 e;
          Codec<Vec3>::read(value, e, none);
          node->set_local_euler_angles(e);
        } else if (k == "rotation") {
          Quat q;
          Codec<Quat>::read(value, q, none);
          node->set_local_rotation(q);
        } else if (k == "scale") {
          Vec3 s;
          Codec<Vec3>::read(value, s, none);
          check_field_range("", k, value);
          node->set_local_scale(s);
        } else {
          throw FieldError(
              "unknown node setting (name, tag, layer, active, position, euler, "
              "rotation, scale, mesh, material, components, children)");
        }
      } catch (const FieldError& e) {
        fail(at(k), "node \"" + node->path() + "\": \"" + key + "\": " + e.what());
      }
    }
    // A material alone also brings a renderer, whose mesh then keeps its default. The mesh is read
    // now, while the material waits for pass 2 and the full context.
    if (mesh || material) {
      auto* r = node->add<MeshRenderer>();
      // This component does not come from the registry's `make`, so its type info is set by hand.
      r->set_type_info(registry().find("MeshRenderer"));
      if (mesh) {
        try {
          Codec<MeshShape>::read(*mesh, r->mesh, none);
        } catch (const FieldError& e) {
          fail(at("mesh"), "node \"" + node->path() + "\": " + e.what());
        }
      }
      if (material) materials_.push_back({r, material, place});
    }
    if (components) {
      if (!components->is_array()) fail(at("components"), "expected a list of components");
      const json::array_t& list = components->get_ref<const json::array_t&>();
      for (std::size_t i = 0; i < list.size(); ++i) {
        auto cw = [&] { return at("components") + "/" + std::to_string(i); };
        const json& c = list[i];
        // get_ptr gives null for a value that is not an object, where get_ref would throw the
        // library's own error without a place in the file.
        const json::object_t* spec = c.get_ptr<const json::object_t*>();
        auto type_it = spec ? spec->find("type") : json::object_t::const_iterator{};
        // The test of `spec` must come first: without an object `type_it` is only a placeholder
        // and must not be compared or followed.
        if (!spec || type_it == spec->end() || !type_it->second.is_string())
          fail(cw(), "node \"" + node->path() + "\": a component needs a \"type\" string");
        const std::string& type = type_it->second.get_ref<const std::string&>();
        const TypeInfo* info = registry().find(type);
        if (!info)
          fail(cw() + "/type",
               "node \"" + node->path() + "\": unknown component type \"" + type + "\"");
        // The registry leaves `make` empty for a type that is abstract or has no default
        // constructor.
        if (!info->make)
          fail(cw() + "/type",
               "node \"" + node->path() + "\": type \"" + type + "\" cannot be made from a file");
        std::unique_ptr<Component> made = info->make();
        made->set_type_info(info);
        Component* comp = node->add_component(std::move(made));
        // Queued before the children are built, so a node's component fields are read before those
        // of its descendants. `&c` points into the document, not at a copy.
        pending_.push_back({comp, &c, place, i});
      }
    }
    if (children) {
      if (!children->is_array()) fail(at("children"), "expected a list of nodes");
      const json::array_t& kids = children->get_ref<const json::array_t&>();
      for (std::size_t i = 0; i < kids.size(); ++i) {
        // The child's place is stored before the descent and passed on as an index, because deeper
        // calls append to the same vector.
        places_.push_back(Place{place, i, {}});
        build(kids[i], node, static_cast<int>(places_.size()) - 1, detached, depth + 1);
      }
    }
    return node;
  }

  Scene& scene_;
  std::string origin_;
  std::vector<Place> places_;
  std::vector<PendingComponent> pending_;
  std::vector<PendingMaterial> materials_;
  std::unique_ptr<Node> detached_root_;
};

// JSON nests at most this deep: nodes nest 100 deep, two levels each, with room for their
// settings. Checked while parsing, so that a file of brackets is refused before it takes memory.
constexpr int kMaxJsonDepth = 512;

json parse_json(const std::string& text, const std::string& origin) {
  try {
    return parse_json_text(text, kMaxJsonDepth);
  } catch (const JsonTextError& e) {
    if (e.kind == JsonTextError::Kind::Structure)
      throw SceneError(one_line(origin + ": at " + short_pointer(e.pointer) + ": " + e.what()));
    throw SceneError(
        one_line(origin + ": " + text_line_column(text, e.offset) + ": invalid JSON: " + e.what()));
  }
}

// The parsed form of the scene texts read lately: a scene entered again with the same text (a
// level restarted, the next level of the same site) is not parsed again. Only a text that parsed
// is kept; the parsed form is only read.
struct ParsedText {
  std::string text;
  std::string where;
  // Shared, so a scene whose template factory still uses the document keeps it after the cache has
  // dropped it.
  std::shared_ptr<const json> doc;
};
// The mutex guards `recent`; hold it for every access to the list.
struct ParsedTexts {
  std::mutex mutex;
  std::vector<ParsedText> recent;  // the latest last
};
ParsedTexts& parsed_texts() {
  static ParsedTexts kept;
  return kept;
}

// Looks for an entry with the same origin and the same full text, and parses only when there is
// none. The lock is released while parsing, so a long parse does not hold up other callers; two
// that miss at once each parse and each store an entry.
std::shared_ptr<const json> parse_scene_text(const std::string& text, const std::string& where) {
  static constexpr std::size_t kKept = 4;
  auto& [mutex, recent] = parsed_texts();
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = recent.begin(); it != recent.end(); ++it)
      if (it->where == where && it->text == text) {
        // Copied before the rotation, after which `it` refers to a different entry.
        std::shared_ptr<const json> doc = it->doc;
        // Moves the hit to the end and keeps the order of the rest: with A B C D held, a hit on B
        // leaves A C D B.
        std::rotate(it, it + 1, recent.end());
        return doc;
      }
  }
  auto doc = std::make_shared<const json>(parse_json(text, where));
  std::lock_guard<std::mutex> lock(mutex);
  // The front is the entry unused for longest. Dropping it before the push keeps the list at four
  // at most.
  if (recent.size() >= kKept) recent.erase(recent.begin());
  recent.push_back(ParsedText{text, where, doc});
  return doc;
}

}  // namespace

// Lets go of the cache's own references only; documents still shared by a scene's template factory
// live on.
void forget_parsed_scene_texts() {
  auto& [mutex, recent] = parsed_texts();
  std::lock_guard<std::mutex> lock(mutex);
  recent.clear();
}

// Returns a complete scene or throws; on an exception the half-built scene is destroyed with its
// unique_ptr. The nodes and their fields come before the templates, so template fields are read
// against a scene that is already filled.
std::unique_ptr<Scene> load_scene_json(Engine& engine, std::string_view scene_name,
                                       const std::string& text, const std::string& origin) {
  std::string where = "scene \"" + std::string(scene_name) + "\" (" + origin + ")";
  std::shared_ptr<const json> doc = parse_scene_text(text, where);
  if (!doc->is_object()) throw SceneError(where + ": the file must hold a JSON object");
  // A misspelt key is refused rather than silently ignored. "about" is accepted but not read here.
  for (auto it = doc->begin(); it != doc->end(); ++it)
    if (it.key() != "nodes" && it.key() != "templates" && it.key() != "about" &&
        it.key() != "floor_depth")
      throw SceneError(one_line(where + ": at /" + pointer_token(it.key()) +
                                ": unknown top-level key (nodes, templates, floor_depth)"));
  auto scene = std::make_unique<Scene>(std::string(scene_name));
  if (doc->contains("floor_depth")) {
    float depth = 0;
    try {
      Codec<float>::read(doc->at("floor_depth"), depth, LoadContext{});
      check_field_range("", "floor_depth", doc->at("floor_depth"));
    } catch (const FieldError& e) {
      throw SceneError(one_line(where + ": at /floor_depth: " + e.what()));
    }
    scene->set_floor_depth(depth);
  }
  // Set before any node is built; the template factory also gets the engine from the scene.
  scene->set_engine(&engine);
  Builder builder(*scene, where);
  if (doc->contains("nodes")) {
    const json& nodes = doc->at("nodes");
    if (!nodes.is_array()) throw SceneError(where + ": at /nodes: expected a list of nodes");
    for (std::size_t i = 0; i < nodes.size(); ++i)
      builder.build_node(nodes[i], nullptr, "/nodes/" + std::to_string(i), false);
  }
  // Called once after all top nodes are built, so a field in the first node can refer to the last
  // one.
  builder.read_fields(LoadContext{scene.get(), &engine, nullptr});

  if (doc->contains("templates")) {
    const json& templates = doc->at("templates");
    if (!templates.is_object())
      throw SceneError(where + ": at /templates: expected an object of named nodes");
    // Check every template once now, so that a fault shows at load and not mid-game.
    for (auto it = templates.begin(); it != templates.end(); ++it) {
      // A fresh Builder for each template keeps its pending lists apart from the others, and its
      // trial tree is destroyed at the end of the round.
      Builder check(*scene, where);
      Node* root = check.build_node(*it, nullptr, "/templates/" + pointer_token(it.key()), true);
      check.read_fields(LoadContext{scene.get(), &engine, root});
    }
    // The factory runs after this function has returned, so it captures the document by shared
    // pointer and `where` by value. It is set only when "templates" exists, which the at() inside
    // depends on.
    scene->set_template_factory(
        [doc, where](Scene& s, std::string_view name) -> std::unique_ptr<Node> {
          const json& all = doc->at("templates");
          auto it = all.find(std::string(name));
          // An unknown template name gives null, while a fault in a template throws.
          if (it == all.end()) return nullptr;
          Engine& e = *s.engine();
          Builder b(s, where);
          Node* root = b.build_node(*it, nullptr, "/templates/" + pointer_token(it.key()), true);
          b.read_fields(LoadContext{&s, &e, root});
          return b.take_detached();
        });
  }
  return scene;
}

// Null means the file is not there or cannot be opened. A refused name, a file that fails the
// input check and bad content throw SceneError, so a caller can tell a missing scene from a broken
// one.
std::unique_ptr<Scene> load_scene_file(Engine& engine, const std::filesystem::path& dir,
                                       std::string_view name) {
  if (!valid_scene_name(name))
    throw SceneError("scene name \"" + escape_control(name) +
                     "\" is not allowed (no path separators, no \"..\")");
  std::filesystem::path file = dir / (std::string(name) + ".json");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  if (std::string error = check_input_file(file, kMaxInputFileBytes); !error.empty())
    throw SceneError(
        one_line("scene \"" + std::string(name) + "\" (" + file.string() + "): " + error));
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  // Read in blocks straight into the text, its size known beforehand; a file that grows past the
  // limit while it is read is refused all the same.
  std::string text;
  // Only spares reallocations while reading; if the size cannot be had, the text simply grows as
  // it goes.
  if (auto size = std::filesystem::file_size(file, ec); !ec && size <= kMaxInputFileBytes)
    text.reserve(static_cast<std::size_t>(size));
  char block[1 << 16];
  // The last, short block puts the stream in a failed state but still counts its bytes, so the
  // loop tests gcount and not the stream. A file of 100000 bytes gives 65536, then 34464, then 0,
  // which ends it.
  while (in.read(block, sizeof block), in.gcount() > 0) {
    text.append(block, static_cast<std::size_t>(in.gcount()));
    // Tested after each block, so the text passes the limit by one block at most before it is
    // refused.
    if (text.size() > kMaxInputFileBytes)
      throw SceneError(one_line("scene \"" + std::string(name) + "\" (" + file.string() +
                                "): is more than the limit of " +
                                std::to_string(kMaxInputFileBytes >> 20) + " MB"));
  }
  return load_scene_json(engine, name, text, file.string());
}

// The source owns its copy of the directory, since it is called long after this function returns.
Engine::SceneSource scene_directory_source(std::filesystem::path dir) {
  return [dir = std::move(dir)](Engine& e, std::string_view name) {
    return load_scene_file(e, dir, name);
  };
}

std::vector<std::string> list_scenes(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, a directory that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
  // Directory iteration has no fixed order; sorting makes the list repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// --- dump ---------------------------------------------------------------------------------------

json dump_node(const Node& n) {
  // Meant for reading, not for loading again: keys such as "path" and "local_euler" are ones the
  // scene loader refuses.
  json j;
  j["path"] = n.path();
  j["active"] = n.active_in_hierarchy();
  j["local_position"] = Codec<Vec3>::write(n.local_position());
  j["position"] = Codec<Vec3>::write(n.position());
  j["local_euler"] = Codec<Vec3>::write(n.local_euler_angles());
  j["euler"] = Codec<Vec3>::write(n.euler_angles());
  j["rotation"] = Codec<Quat>::write(n.rotation());
  return j;
}

// Writes the registered fields, read-only state included. A component without type info of its own
// is looked up by its dynamic type; if that fails too, only its node and enabled flag are given.
json dump_component(const Component& c) {
  json j;
  j["node"] = c.node().path();
  j["enabled"] = c.enabled();
  const TypeInfo* info = c.type_info() ? c.type_info() : registry().find(typeid(c));
  if (!info) return j;
  j["type"] = info->name;
  for (const auto& f : info->fields) {
    // A field with one of these names would overwrite the entries written above.
    if (f.name == "type" || f.name == "node" || f.name == "enabled") continue;
    j[f.name] = f.write(c);
  }
  // Comes last, so the extra state can add to the fields or replace them.
  if (info->dump_extra) info->dump_extra(c, j);
  return j;
}

// Splits at the first '#': "A/B#Door" is the component Door on node A/B, while "#Door" takes the
// first match in the active scene and then among the kept nodes. No '#' or no match gives null; an
// unknown type throws.
Component* find_component_path(Engine& engine, std::string_view path) {
  auto hash = path.find('#');
  if (hash == std::string_view::npos) return nullptr;
  std::string node_path(path.substr(0, hash));
  std::string type(path.substr(hash + 1));
  const TypeInfo* info = registry().find(type);
  if (!info)
    throw SceneError("unknown component type \"" + type + "\" in \"" + std::string(path) + "\"");
  // Compares the exact dynamic type, so a component of a derived class does not match its base's
  // name.
  auto matches = [&](const Component& c) { return std::type_index(typeid(c)) == info->type; };
  if (node_path.empty()) {
    Component* found = nullptr;
    auto visit = [&](Scene& s) {
      if (found) return;
      s.each_node([&](Node& n) {
        // The walk is not stopped at a hit; the remaining visits just return at once, which keeps
        // the first match.
        if (found) return;
        for (const auto& c : n.components())
          if (matches(*c) && c->handles_valid()) {
            found = c.get();
            return;
          }
      });
    };
    if (engine.active_scene()) visit(*engine.active_scene());
    visit(engine.kept());
    return found;
  }
  Node* n = engine.find_path(node_path);
  if (!n) return nullptr;
  for (const auto& c : n->components())
    if (matches(*c) && c->handles_valid()) return c.get();
  return nullptr;
}

// A '#' in the path selects a component, otherwise a node is meant. The null results of the
// lookups become SceneError here, so a caller gets either JSON or a message.
json dump_path(Engine& engine, std::string_view path) {
  if (path.find('#') != std::string_view::npos) {
    Component* c = find_component_path(engine, path);
    if (!c) throw SceneError("nothing to dump at \"" + std::string(path) + "\"");
    return dump_component(*c);
  }
  Node* n = engine.find_path(path);
  if (!n) throw SceneError("no node at \"" + std::string(path) + "\" to dump");
  return dump_node(*n);
}

}  // namespace gw
