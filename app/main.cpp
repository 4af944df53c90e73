/*
 * Registers the window player where the build has one, then hands the arguments to run_cli.
 */
#include <string>
#include <vector>

#include "app/cli.h"
#ifdef GW_HAVE_WINDOW
#include "app/window/play.h"
#endif

int main(int argc, char** argv) {
#ifdef GW_HAVE_WINDOW
  gw::set_play_command(&gw::play_main);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  return gw::run_cli(args);
}
