// Registration of the engine's own component types.
#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/audio/cues.h"
#include "engine/render/follow_camera.h"
#include "engine/render/render.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

// Position in the list is the value: Codec reads "DepthOnly" and 2 alike, and writes 2 back as
// "DepthOnly". The order must therefore follow ClearMode, and a new value needs its name at the
// same position; with four names, the integer 4 is refused as out of range.
template <>
struct EnumNames<ClearMode> {
  static constexpr const char* names[] = {"Skybox", "SolidColor", "DepthOnly", "Nothing"};
};
// Same rule as above: "Point" and 1 both read as value 1, and 3 is out of range.
template <>
struct EnumNames<LightType> {
  static constexpr const char* names[] = {"Directional", "Point", "Spot"};
};

// Material settings in scene files: {"color": [...], "texture": "checker", "emission": [...],
// "offset": [u, v], "colors": {"_Prop": [...]}, "floats": {"_Prop": 1}, "keywords": ["K"]}.
static void read_material(RenderMaterial& m, const nlohmann::json& j, const LoadContext& ctx) {
  static const std::string kPropertiesWanted = "expected an object of shader properties, got ";
  // null is refused here as well. Codec<RenderMaterial>::read returns on null before it calls
  // this.
  if (!j.is_object()) throw FieldError("expected a material object, got " + json_kind(j));
  // nlohmann::json keeps object keys sorted, so settings apply in that order and not in the order
  // of the file: "colors" before "emission", for example, so that "emission" wins over an
  // "_EmissionColor" given in "colors". Each setting goes straight into `m`; when a later one
  // throws, the earlier ones stay applied.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    try {
      if (k == "color") {
        // Read into a local first, so that a value that cannot be read throws before `m` is
        // touched.
        Color c;
        Codec<Color>::read(*it, c, ctx);
        m.set_main_color(c);
      } else if (k == "emission") {
        Color c;
        Codec<Color>::read(*it, c, ctx);
        // One setting stands for two changes, the colour property and its keyword. The keyword is
        // enabled whatever the colour is, black included. write_material has no "emission" key and
        // deals only in "colors" and "keywords".
        m.set_color("_EmissionColor", c);
        m.enable_keyword("_EMISSION");
      } else if (k == "texture") {
        TextureRef t;
        Codec<TextureRef>::read(*it, t, ctx);
        m.set_main_texture(t);
      } else if (k == "offset") {
        Vec2 o;
        Codec<Vec2>::read(*it, o, ctx);
        m.set_main_texture_offset(o);
      } else if (k == "tiling") {
        Vec2 o;
        Codec<Vec2>::read(*it, o, ctx);
        m.set_main_texture_scale(o);
      } else if (k == "shader") {
        Codec<std::string>::read(*it, m.shader, ctx);
      } else if (k == "colors") {
        if (!it->is_object()) throw FieldError(kPropertiesWanted + json_kind(*it));
        // Properties are set one at a time, so those ahead of a bad one are already in `m` when it
        // throws. The message names "colors" but not the property.
        for (auto c = it->begin(); c != it->end(); ++c) {
          Color col;
          Codec<Color>::read(*c, col, ctx);
          m.set_color(c.key(), col);
        }
      } else if (k == "floats") {
        if (!it->is_object()) throw FieldError(kPropertiesWanted + json_kind(*it));
        for (auto c = it->begin(); c != it->end(); ++c) {
          float f = 0;
          Codec<float>::read(*c, f, ctx);
          m.set_float(c.key(), f);
        }
      } else if (k == "textures") {
        // {"_Prop": "name"}; null declares the property without a texture (a mirror's
        // "_ReflectionTex" before its first reflection).
        if (!it->is_object()) throw FieldError(kPropertiesWanted + json_kind(*it));
        for (auto c = it->begin(); c != it->end(); ++c) {
          TextureRef t;
          Codec<TextureRef>::read(*c, t, ctx);
          m.set_texture(c.key(), t);
        }
      } else if (k == "keywords") {
        // The whole list is read before the first keyword is enabled: ["A", 5] throws at item 1
        // and "A" stays out of `m`. Keywords are only added here; leaving one out of the list does
        // not turn it off.
        std::vector<std::string> kws;
        Codec<std::vector<std::string>>::read(*it, kws, ctx);
        for (auto& kw : kws) m.enable_keyword(kw);
      } else {
        // Thrown inside the try, so the catch below puts the unknown key in front. A misspelt
        // setting thus stops the load instead of being ignored.
        throw FieldError(
            "unknown material setting (color, emission, texture, offset, tiling, "
            "shader, colors, floats, textures, keywords)");
      }
    } catch (const FieldError& e) {
      // Each level adds its own place to the message: a number as the second keyword ends up as
      // "keywords": item 1: expected a string, got a number.
      throw FieldError("\"" + k + "\": " + e.what());
    }
  }
}

// Textures are written by name, the form read_material takes. "color" and "offset" are always
// present; the other keys appear only when the material has something for them.
static nlohmann::json write_material(const RenderMaterial& m) {
  nlohmann::json j = nlohmann::json::object();
  j["color"] = Codec<Color>::write(m.main_color());
  j["offset"] = Codec<Vec2>::write(m.main_texture_offset());
  if (auto t = m.main_texture()) j["texture"] = t->name;
  // "_Color" is left out because "color" above stands for it. Indexing j["colors"] creates the
  // object on the first property written, so a material with no other colours gets no empty
  // "colors".
  for (const auto& [name, c] : m.colors())
    if (name != "_Color") j["colors"][name] = Codec<Color>::write(c);
  for (const auto& [name, f] : m.floats()) j["floats"][name] = write_float(f);
  // A property without a texture is written as null and not dropped, so that reading the dump
  // declares it again.
  for (const auto& [name, t] : m.textures())
    if (name != "_MainTex") j["textures"][name] = t ? nlohmann::json(t->name) : nlohmann::json();
  if (!m.keywords().empty()) j["keywords"] = m.keywords();
  return j;
}

static void register_render_types(Registry& r) {
  {
    auto b = r.add<MeshRenderer>("MeshRenderer");
    b.field("mesh", &MeshRenderer::mesh)
        .field("cast_shadows", &MeshRenderer::cast_shadows)
        .custom(
            "material",
            [](MeshRenderer& m, const nlohmann::json& j, const LoadContext& ctx) {
              // Reads into the component's own material, so settings the file does not name keep
              // their values. Codec<RenderMaterial>::read, by contrast, starts from a new
              // material.
              read_material(m.material(), j, ctx);
            },
            [](const MeshRenderer& m) { return write_material(m.material()); });
  }
  {
    auto b = r.add<LineStrip>("LineStrip");
    b.field("points", &LineStrip::points)
        .field("start_width", &LineStrip::start_width)
        .field("end_width", &LineStrip::end_width)
        .custom(
            "material",
            [](LineStrip& m, const nlohmann::json& j, const LoadContext& ctx) {
              read_material(m.material(), j, ctx);
            },
            [](const LineStrip& m) { return write_material(m.material()); });
  }
  {
    auto b = r.add<TrailRenderer>("TrailRenderer");
    b.field("width", &TrailRenderer::width)
        .field("min_distance", &TrailRenderer::min_distance)
        .field("lifetime", &TrailRenderer::lifetime)
        .field("lift", &TrailRenderer::lift)
        .field("capacity", &TrailRenderer::capacity)
        .field("emitting", &TrailRenderer::emitting)
        .custom(
            "material",
            [](TrailRenderer& m, const nlohmann::json& j, const LoadContext& ctx) {
              read_material(m.material(), j, ctx);
            },
            [](const TrailRenderer& m) { return write_material(m.material()); })
        .state("point_count", [](const TrailRenderer& t) { return t.point_count(); });
  }
  r.add<Camera>("Camera")
      .field("field_of_view", &Camera::field_of_view)
      .field("near_clip", &Camera::near_clip)
      .field("far_clip", &Camera::far_clip)
      .field("aspect", &Camera::aspect)
      .field("orthographic", &Camera::orthographic)
      .field("orthographic_size", &Camera::orthographic_size)
      .field("clear", &Camera::clear)
      .field("background", &Camera::background)
      .field("culling_mask", &Camera::culling_mask)
      .field("depth", &Camera::depth)
      .field("viewport", &Camera::viewport);
  // "light_type" is the one name here that differs from its member; scene files must use the
  // registered name.
  r.add<LightSource>("LightSource")
      .field("light_type", &LightSource::type)
      .field("color", &LightSource::color)
      .field("intensity", &LightSource::intensity)
      .field("range", &LightSource::range)
      .field("spot_angle", &LightSource::spot_angle);
  // Fields are given as member pointers, which serve both reading and writing. The states are
  // given as getters alone, so they report a value without offering a way to set it.
  r.add<SoundSource>("SoundSource")
      .field("clip", &SoundSource::clip)
      .field("volume", &SoundSource::volume)
      .field("pitch", &SoundSource::pitch)
      .field("loop", &SoundSource::loop)
      .field("play_on_awake", &SoundSource::play_on_awake)
      .field("mute", &SoundSource::mute)
      .state("playing", [](const SoundSource& s) { return s.playing(); })
      .state("plays", [](const SoundSource& s) { return s.plays(); })
      .state("one_shots", [](const SoundSource& s) { return s.one_shot_count(); })
      .op("play", &SoundSource::play)
      .op("stop", &SoundSource::stop);
  r.add<MotionSound>("MotionSound")
      .field("watch", &MotionSound::watch)
      .field("level", &MotionSound::level)
      .field("fade", &MotionSound::fade)
      .field("pump", &MotionSound::pump)
      .state("moving", [](const MotionSound& m) { return m.moving(); });
  r.add<SoundCue>("SoundCue")
      .field("clip", &SoundCue::clip)
      .field("volume", &SoundCue::volume)
      .field("text", &SoundCue::text)
      .field("shown", &SoundCue::shown)
      .field("buttons", &SoundCue::buttons)
      .state("cues", [](const SoundCue& c) { return c.cues(); });
}

// Gives code outside this file access to the static read_material, with the same behaviour: it
// changes `m` in place and refuses null.
void read_material_field(RenderMaterial& m, const nlohmann::json& j, const LoadContext& ctx) {
  read_material(m, j, ctx);
}

void Codec<RenderMaterial>::read(const nlohmann::json& j, RenderMaterial& v,
                                 const LoadContext& ctx) {
  if (j.is_null()) return;
  // Built from a default material and moved into `v` only at the end: settings that are not named
  // fall back to defaults, and a fault leaves `v` as it was.
  RenderMaterial m;
  read_material(m, j, ctx);
  v = std::move(m);
}

nlohmann::json Codec<RenderMaterial>::write(const RenderMaterial& v) {
  return write_material(v);
}

Registry& registry() {
  // Built once, on the first call; C++ makes other threads wait until that is done. The object is
  // never deleted, so references to it stay valid even while static objects are destroyed at exit.
  static Registry* r = [] {
    auto* reg = new Registry();
    // The registration functions take the Registry as a parameter and must not call registry()
    // themselves: entering it again while `r` is being initialised is undefined behaviour.
    register_render_types(*reg);
    register_ui_types(*reg);
    register_anim_types(*reg);
    register_follow_camera(*reg);
    return reg;
  }();
  return *r;
}

}  // namespace gw
