// Timelines: any bytes parse or are refused with a TimelineError of one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/timeline.h"
#include "game/register_all.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    gw::register_game_types();
    return true;
  }();
  (void)registered;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    gw::Timeline t = gw::Timeline::parse(text, "fuzz.txt");
    t.check_names();
    (void)t.end_time();
  } catch (const gw::TimelineError& e) {
    // A refusal is one line of printable text.
    for (const char* c = e.what(); *c != '\0'; ++c)
      if (static_cast<unsigned char>(*c) < 0x20) std::abort();
  }
  return 0;
}
