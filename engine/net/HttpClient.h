#pragma once
// The engine module that owns the HTTP worker thread. It attaches itself to the running engine
// the first time a request starts; its destruction stops the worker and drops open transfers.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/HttpRequest.h"

namespace eng {

namespace detail { struct HttpResult; }

class HttpClient : public EngineModule {
 public:
  HttpClient();
  ~HttpClient() override;

  // The running engine's client (added when absent).
  static HttpClient& Get();

  HttpRequest Start(std::string url, const HttpSettings& settings);
  // Requests started and not yet handed back to the main thread.
  size_t openRequests() const;

 private:
  struct Worker;
  void Run();
  static void Deliver(const std::shared_ptr<detail::HttpState>& state, detail::HttpResult result);
  void Wake();

  Engine& engine_;
  std::unique_ptr<Worker> worker_;
  std::thread thread_;
};

}  // namespace eng
