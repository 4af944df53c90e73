// The ImGui OpenGL backend saves the GL state it changes before it draws and puts it back after.
// WebGL answers most of those queries from its own copy of the state, but not the scissor box or
// the blend settings: each of those waits for the GPU process to carry out every command before
// it, so the first one waits for the whole 3D pass to be drawn (about 15 ms a frame in headless
// Chromium, then a round trip each). In the browser build the backend asks here instead
// (app/web/CMakeLists.txt renames its glGetIntegerv), and those are answered without asking
// WebGL: the widgets draw last in a frame, and the renderer sets the scissor box and the blend
// function itself whenever it turns them on, and never changes the blend equation.
#include <GLES3/gl3.h>

extern "C" void gw_imgui_get_integerv(GLenum name, GLint* out) {
  switch (name) {
    case GL_SCISSOR_BOX:
      // Put back with the scissor test off; the renderer sets its own box before turning it on.
      glGetIntegerv(GL_VIEWPORT, out);
      return;
    case GL_BLEND_SRC_RGB:
    case GL_BLEND_SRC_ALPHA:
      *out = GL_SRC_ALPHA;
      return;
    case GL_BLEND_DST_RGB:
    case GL_BLEND_DST_ALPHA:
      *out = GL_ONE_MINUS_SRC_ALPHA;
      return;
    case GL_BLEND_EQUATION_RGB:
    case GL_BLEND_EQUATION_ALPHA:
      *out = GL_FUNC_ADD;
      return;
    default:
      glGetIntegerv(name, out);
      return;
  }
}
