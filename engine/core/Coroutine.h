#pragma once
// The standard coroutine types under one name, eng::coro. The web build's standard library
// (libc++ 13) has them only as the Coroutines TS, in <experimental/coroutine> under
// std::experimental, which its compiler (clang 14) still takes for C++20 coroutines; every other
// standard library the game builds with has <coroutine>.
#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::coro
#else
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::coro
#endif
