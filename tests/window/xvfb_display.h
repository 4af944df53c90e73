// An X server (Xvfb), a window, an OpenGL 3.3 context and the widget painter of our own, for the
// window checks and benchmarks that draw without a person's display. `failure` says why there is
// none where it could not be made; the server is stopped when the display goes.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/window/ui_painter.h"

namespace gw {

struct XvfbDisplay {
  pid_t server = -1;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<UiPainter> ui;
  std::string failure;

  // A screen of `screen` ("WxH") with a window of width x height at its corner; `before_ui` runs
  // once the context is current, before the painter is made (to install allocators, say).
  XvfbDisplay(const char* screen, int width, int height, void (*before_ui)() = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) {
      failure = "no pipe";
      return;
    }
    server = fork();
    if (server == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const std::string depth = std::string(screen) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", depth.c_str(), "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      failure = "Xvfb could not be started (install xvfb to run this check)";
      return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      failure = std::string("no window: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("groundwork", 0, 0, width, height, SDL_WINDOW_OPENGL);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
      failure = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
      return;
    }
    if (before_ui) before_ui();
    ui = std::make_unique<UiPainter>(window, context);
  }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;
  ~XvfbDisplay() {
    ui.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
  }
};

}  // namespace gw
