#pragma once
// Shared by the fuzz targets: a broken promise stops the run with a message (libFuzzer keeps the
// input that did it), and the log stays off the console so that runs go at full speed.
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace fuzz {

inline void Check(bool ok, const char* promise) {
  if (ok) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

inline void QuietLog() { eng::logging::SetConsoleMuted(true); }

}  // namespace fuzz
