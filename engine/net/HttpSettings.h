#pragma once
// Limits every HTTP request runs under. TLS peers are always verified.
#include <cstddef>
#include <string>

namespace eng {

struct HttpSettings {
  // Whole request, from connecting to the last byte of the body.
  double timeoutSeconds = 30.0;
  double connectTimeoutSeconds = 10.0;
  // Redirects followed before the request fails; 0 follows none.
  long maxRedirects = 5;
  // Largest body accepted; a bigger one fails the request.
  size_t maxBodyBytes = 32u << 20;
  // Certificate bundle for TLS; empty uses the system's.
  std::string caFile;
  // Empty: the running engine's configured user agent.
  std::string userAgent;
};

namespace Http {
// The settings new requests start with (a copy is taken when a request starts).
HttpSettings Settings();
void SetSettings(const HttpSettings& settings);
}  // namespace Http

}  // namespace eng
