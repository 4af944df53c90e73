#pragma once
// What one of our two C++ libraries lacks, in one place. The browser build's libc++ has the
// coroutine support only under std::experimental and no floating-point std::from_chars; the
// desktop build's libstdc++ has both, and uses them unchanged.
#include <charconv>

#if __has_include(<coroutine>)
#include <coroutine>
namespace gw::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace gw::coro
#else
#include <experimental/coroutine>
namespace gw::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace gw::coro
#endif

namespace gw {

// std::from_chars for a decimal real (the general format): no leading space or '+', no hex,
// "inf" and "nan" accepted; out is left alone unless the whole result is a value in range.
std::from_chars_result real_from_chars(const char* first, const char* last, double& out);
std::from_chars_result real_from_chars(const char* first, const char* last, float& out);

// The same by strtod, for a library without the real one; the bridge's own tests compare the
// two wherever both exist.
std::from_chars_result strtod_from_chars(const char* first, const char* last, double& out);
std::from_chars_result strtod_from_chars(const char* first, const char* last, float& out);

// std::to_chars for a float, shortest form: the fewest digits that read back as the same value,
// fixed or scientific, whichever is shorter (fixed on a tie), as std::to_chars writes it.
std::to_chars_result real_to_chars(char* first, char* last, float value);
// The same by snprintf, for a library without the real one.
std::to_chars_result snprintf_to_chars(char* first, char* last, float value);

}  // namespace gw
