#pragma once
// An HTTP GET running in the background. It starts at once, transfers on the HTTP worker thread
// and becomes done on the main thread at the start of a frame; a frame never waits for it.
//
//   Routine Fetch(std::string url) {
//     HttpRequest req = HttpRequest::Get(url);
//     co_await req.Wait();
//     if (req.succeeded()) Use(req.text());
//   }
//
// Copies share one request. Everything but Abort is for the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Routine.h"
#include "engine/net/HttpSettings.h"

namespace eng {

enum class HttpError {
  none,
  connect,          // no connection (refused, unknown host)
  timeout,          // connect or whole-request time-out
  tooLarge,         // body over the size cap
  tooManyRedirects,
  tls,              // certificate or handshake failure
  refused,          // not an http or https address
  httpStatus,       // the server answered with a status of 400 or above
  aborted,
  other,
};

namespace detail { struct HttpState; }

class HttpRequest {
 public:
  // Starts a GET of `url` with the current settings (or the given ones).
  static HttpRequest Get(std::string url);
  static HttpRequest Get(std::string url, const HttpSettings& settings);

  HttpRequest() = default;  // no request; reports done and failed
  bool valid() const { return static_cast<bool>(state_); }

  const std::string& url() const;
  // Finished, with or without success.
  bool done() const;
  // Done, transferred completely and answered with a 2xx status.
  bool succeeded() const;
  HttpError errorKind() const;
  // Why it failed ("" on success), e.g. "HTTP 404" or the transport's message.
  const std::string& error() const;
  // HTTP status of the answer; 0 when none arrived.
  long status() const;
  // The body (also for an error status); empty after a transport failure.
  const std::string& text() const;
  std::span<const uint8_t> bytes() const;

  // co_await request.Wait(): resumes in the first frame in which the request is done.
  WaitUntil Wait() const;
  // Runs on the main thread once done (at once if it is done already).
  void OnDone(std::function<void(const HttpRequest&)> callback);
  // Stops the transfer; the request becomes done with HttpError::aborted. Any thread.
  void Abort();

 private:
  explicit HttpRequest(std::shared_ptr<detail::HttpState> s) : state_(std::move(s)) {}
  friend class HttpClient;
  std::shared_ptr<detail::HttpState> state_;
};

}  // namespace eng
