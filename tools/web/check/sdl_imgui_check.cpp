// SDL's events and timers start under node; ImGui lays out and renders a frame with no GL. The
// window, GL context, audio device and the two ImGui back ends need a page: they are linked here
// (so a missing symbol fails the link) and called only when a page asks for them.
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <glm/glm.hpp>

static int window_path() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_AUDIO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_Window* window = SDL_CreateWindow("check", 0, 0, 320, 200, SDL_WINDOW_OPENGL);
  SDL_GLContext gl = SDL_GL_CreateContext(window);
  ImGui_ImplSDL2_InitForOpenGL(window, gl);
  ImGui_ImplOpenGL3_Init("#version 300 es");
  SDL_AudioSpec want{};
  SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  SDL_GameControllerOpen(0);
  SDL_GL_SwapWindow(window);
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 1 && SDL_strcmp(argv[1], "--window") == 0) return window_path();

  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_version linked;
  SDL_GetVersion(&linked);
  SDL_Event pushed{};
  pushed.type = SDL_USEREVENT;
  pushed.user.code = 7;
  SDL_PushEvent(&pushed);
  int got = 0;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (e.type == SDL_USEREVENT) got = e.user.code;
  const Uint64 ticks = SDL_GetTicks64();
  SDL_Quit();

  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(640, 360);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  int vertices = 0;
  for (int frame = 0; frame < 2; ++frame) {  // a new window is laid out, unseen, in its first
    ImGui::NewFrame();
    ImGui::Begin("check");
    ImGui::Button("Play");
    ImGui::End();
    ImGui::Render();
    vertices = ImGui::GetDrawData()->TotalVtxCount;
  }
  ImGui::DestroyContext();

  const auto json = nlohmann::json::parse(R"({"v": [1, 2]})");
  const float len = glm::length(glm::vec2(3, 4));

  std::printf(
      "sdl: %d.%d.%d, user event %d, ticks %llu; imgui %s: font %dx%d, %d vertices; "
      "json %zu, glm %.1f\n",
      linked.major, linked.minor, linked.patch, got, (unsigned long long)ticks, IMGUI_VERSION, w, h,
      vertices, json["v"].size(), len);
  return got == 7 && vertices > 0 && json["v"].size() == 2 && len == 5.0f ? 0 : 1;
}
