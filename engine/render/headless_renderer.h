#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render.h"

namespace gw {

// Visits, for every enabled camera in depth order, the mesh renderers it sees (on a layer of its
// culling mask and inside its view volume): first every visible renderer's node gets its
// before-render callbacks, then the draws are made and counted. Shared by the headless and the
// window renderer so that both call the same callbacks in the same order. A renderer out of view
// is neither drawn nor told it is about to be (a mirror out of view renders no reflection).
class RenderPass {
 public:
  template <class Draw>
  void run(Engine& engine, Draw&& draw);
  // One camera, now (Camera::render() from inside the pass): the before-render callbacks of what
  // it sees, then the draws; counted in stats.camera_renders.
  template <class Draw>
  void run_one(Camera& camera, Draw&& draw);
  RenderStats stats;

 private:
  // The camera's view volume, with the stamp it had last time when its planes did not change.
  const ViewVolume& volume_of(const Camera& camera);

  std::vector<Camera*> cameras_;
  std::vector<unsigned char> seen_;  // by renderer, for the camera being drawn
  struct CameraVolume {
    std::uint64_t camera = 0;   // the camera's id
    Camera::ViewInputs inputs;  // what the volume was made from
    ViewVolume volume{Mat4(1)};
  };
  std::vector<CameraVolume> volumes_;
};

std::unique_ptr<RenderBackend> make_headless_renderer();
// The record of the engine's headless renderer (nullptr when another renderer is installed).
const RenderStats* headless_render_stats(Engine& engine);

template <class Draw>
void RenderPass::run(Engine& engine, Draw&& draw) {
  // Whether any component has a before-render callback at all (most scenes have none).
  bool callbacks = false;
  engine.each_live_with_hook(kHookBeforeRender, [&](Component&) { callbacks = true; });
  cameras_.assign(Camera::all().begin(), Camera::all().end());
  // Insertion sort: stable like std::stable_sort, without its temporary buffer (no allocation
  // in a steady-state frame).
  for (std::size_t i = 1; i < cameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
      std::swap(cameras_[j], cameras_[j - 1]);
  stats.cameras = 0;
  stats.draws = 0;
  stats.before_render_calls = 0;
  stats.camera_renders = 0;
  for (Camera* cam : cameras_) {
    if (!cam->live()) continue;
    ++stats.cameras;
    const ViewVolume& volume = volume_of(*cam);
    // Every before-render callback of what the camera sees comes before its first draw, so that
    // a camera rendered from a callback (a mirror's reflection) is done before this one starts.
    const auto& renderers = MeshRenderer::all();
    // As much room as the list of renderers has: more of them live later allocates nothing.
    if (seen_.capacity() < renderers.capacity()) seen_.reserve(renderers.capacity());
    seen_.resize(renderers.size());
    const std::size_t calls_before = stats.before_render_calls;
    if (!callbacks) {
      // Nothing runs between the tests, so the list stays as it is: read once, kept in registers
      // (a store to the bytes of seen_ would otherwise make every value be read again).
      MeshRenderer* const* list = renderers.data();
      unsigned char* seen = seen_.data();
      const std::size_t count = renderers.size();
      const Camera& eye = *cam;
      for (std::size_t i = 0; i < count; ++i) {
        const MeshRenderer& r = *list[i];
        seen[i] = eye.sees_layer(r.node().layer()) && volume.sees(r) ? 1 : 0;
      }
    }
    for (std::size_t i = 0; callbacks && i < renderers.size(); ++i) {
      // A callback may have made renderers: room for their answers.
      if (seen_.size() < renderers.size()) seen_.resize(renderers.size());
      MeshRenderer* r = renderers[i];
      seen_[i] = cam->sees_layer(r->node().layer()) && volume.sees(*r);
      if (!seen_[i]) continue;
      for (const auto& c : r->node().components()) {
        if ((c->hooks() & kHookBeforeRender) && c->live() && c->started()) {
          c->on_before_render(*cam);
          ++stats.before_render_calls;
        }
      }
    }
    // What is seen is known from the first loop unless a callback ran (it may have moved
    // renderers, or made or removed some).
    const bool known =
        stats.before_render_calls == calls_before && seen_.size() == renderers.size();
    if (known) {
      // Counted apart from the draws, so that a draw that does nothing (headless) leaves no loop.
      std::size_t draws = 0;
      for (const unsigned char s : seen_) draws += s;
      stats.draws += draws;
      for (std::size_t i = 0; i < renderers.size(); ++i)
        if (seen_[i]) draw(*cam, *renderers[i]);
      continue;
    }
    for (std::size_t i = 0; i < renderers.size(); ++i) {
      MeshRenderer* r = renderers[i];
      if (!cam->sees_layer(r->node().layer()) || !volume.sees(*r)) continue;
      draw(*cam, *r);
      ++stats.draws;
    }
  }
  ++stats.frames;
}

template <class Draw>
void RenderPass::run_one(Camera& cam, Draw&& draw) {
  ++stats.camera_renders;
  const ViewVolume volume = ViewVolume::of(cam);
  const auto& renderers = MeshRenderer::all();
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    MeshRenderer* r = renderers[i];
    if (!cam.sees_layer(r->node().layer()) || !volume.sees(*r)) continue;
    for (const auto& c : r->node().components()) {
      if ((c->hooks() & kHookBeforeRender) && c->live() && c->started()) {
        c->on_before_render(cam);
        ++stats.before_render_calls;
      }
    }
    draw(cam, *r);
  }
}

}  // namespace gw
