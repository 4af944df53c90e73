#pragma once
// Scene files (JSON) and the state dump.
//
//   { "nodes": [NODE, ...], "templates": {"Name": NODE, ...}, "floor_depth": -100 }
//   NODE = { "name": "Boom", "tag": "Player", "layer": 0, "active": true,
//            "position": [x, y, z], "euler": [x, y, z], "scale": [x, y, z],
//            "mesh": "box", "material": {"color": [r, g, b, a], ...},   (a MeshRenderer)
//            "components": [{"type": "ExcavatorScript", "enabled": true, "rotSpeed": 20, ...}],
//            "children": [NODE, ...] }
//
// A bad file is refused with a SceneError whose message names the file, the JSON location and
// the reason: also a key given twice in an object, JSON nested too deep, a file over 64 MB or not
// a regular file, and physically absurd values (engine/serial/field_ranges.h). "floor_depth" is
// the scene's edge below (Scene::floor_depth).
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/scene/engine.h"
#include "engine/serial/codec.h"

namespace gw {

struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// True for a name that may name a scene file: not empty, no path separators, no "..", no
// control characters.
bool valid_scene_name(std::string_view name);

// Builds a scene from JSON text. `origin` names the file in messages.
std::unique_ptr<Scene> load_scene_json(Engine& engine, std::string_view scene_name,
                                       const std::string& text, const std::string& origin);
// Forgets the parsed texts kept for scenes entered again, so that the next load of every scene
// parses its text afresh (the first load in a process, for measuring it).
void forget_parsed_scene_texts();
// Builds the scene `name` from DIR/name.json; nullptr when there is no such file.
std::unique_ptr<Scene> load_scene_file(Engine& engine, const std::filesystem::path& dir,
                                       std::string_view name);
// A scene source for Engine::set_scene_source that reads DIR/NAME.json.
Engine::SceneSource scene_directory_source(std::filesystem::path dir);
// The scene names in DIR (file names without .json), sorted.
std::vector<std::string> list_scenes(const std::filesystem::path& dir);

// Reads a material object into `m` (shared by mesh renderers, line strips and the "material"
// shorthand).
void read_material_field(RenderMaterial& m, const nlohmann::json& j, const LoadContext& ctx);

// The dump of a node: local and world position, Euler angles, world rotation, active flag.
nlohmann::json dump_node(const Node& node);
// The dump of a component: node path, enabled flag and every registered field.
nlohmann::json dump_component(const Component& c);
// Resolves "PATH", "PATH#Type" or "#Type" and dumps it; throws SceneError when nothing is there.
nlohmann::json dump_path(Engine& engine, std::string_view path);
// Resolves "PATH#Type" / "#Type" to a component (nullptr when absent; throws for an unknown type).
Component* find_component_path(Engine& engine, std::string_view path);

}  // namespace gw
