// Whether the build can start threads: a browser build without -pthread cannot,
// and runs what would go to a worker on the screen thread instead.
#pragma once

namespace platform {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace platform
