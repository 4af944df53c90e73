#pragma once
// The OpenGL the window draws with: 3.3 core through libepoxy on the desktop, OpenGL ES 3.0
// (WebGL 2) in the browser. The renderer keeps to what both have; its shaders are written for
// "#version 330 core", and shader_header() is what stands in for that line.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace gw {

// The first lines of every shader on this GL: its version and, on ES, the default precisions.
constexpr const char* kShaderHeader =
#ifdef __EMSCRIPTEN__
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
    "#version 330 core\n";
#endif

// What Dear ImGui's GL backend is told to write at the top of its shaders.
constexpr const char* kImGuiGlslVersion =
#ifdef __EMSCRIPTEN__
    "#version 300 es";
#else
    "#version 330 core";
#endif

}  // namespace gw
