// The coroutine library's names in the engine: from <coroutine>, or from
// <experimental/coroutine> where an older standard library has only that (the
// browser build's), which declares the same names.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#define KOVRA_COROUTINE_NAMESPACE std
#else
#include <experimental/coroutine>
#define KOVRA_COROUTINE_NAMESPACE std::experimental
#endif

namespace engine {

using KOVRA_COROUTINE_NAMESPACE::coroutine_handle;
using KOVRA_COROUTINE_NAMESPACE::suspend_always;
using KOVRA_COROUTINE_NAMESPACE::suspend_never;

}  // namespace engine

#undef KOVRA_COROUTINE_NAMESPACE
