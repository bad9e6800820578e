#pragma once
// Shared state of one request (internal to engine/net).
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace eng::detail {

struct HttpResult {
  HttpError kind = HttpError::other;
  std::string error;
  long status = 0;
  std::string body;
};

struct HttpState {
  std::string url;
  HttpSettings settings;
  std::atomic<bool> abortRequested{false};
  // Main thread only from here on.
  bool done = false;
  HttpResult result;
  std::vector<std::function<void(const HttpRequest&)>> callbacks;
};

}  // namespace eng::detail
