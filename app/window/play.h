#pragma once
// `groundwork play [SCENE] [--timeline FILE] [--seconds S] [--screenshot FILE.png] [--store DIR]`:
// the scenes in a window, played with the keyboard, the mouse and touch, with sound.
#include <string>
#include <vector>

namespace gw {

// Takes the words after `play`. Returns the exit status; throws std::runtime_error with a one-line
// reason for a bad argument or when no window can be opened.
int play_main(const std::vector<std::string>& args);

}  // namespace gw
