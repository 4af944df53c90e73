#pragma once
// `groundwork store`: look at and change the save store from the command line.
#include <ostream>
#include <string>
#include <vector>

namespace gw {

// Runs `groundwork store [--store DIR] dump | get KEY | set KEY VALUE | reset` (or --help); `args`
// are the words after "store". Results go to `out`, warnings and errors to `err`, one line each.
// Returns the exit status: 0 on success, 1 when the store cannot be opened or written, 2 for a
// usage error (unknown verb, missing or extra words, a VALUE that is not a 32-bit integer).
int run_store_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace gw
