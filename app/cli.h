#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace gw {

// `groundwork run | play | store | scenes`, with the arguments after the program name.
int run_cli(const std::vector<std::string>& args);

// The window player, when the build has one (set by the window library at start-up).
using PlayCommand = int (*)(const std::vector<std::string>& args);
void set_play_command(PlayCommand command);

}  // namespace gw
