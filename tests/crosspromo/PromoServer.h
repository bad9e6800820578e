#pragma once
// A local server for the settings and promotion tests: answers are set per path while it runs,
// and a few paths fail on purpose (404, 500, slow past the time-out, truncated).
#include <map>
#include <mutex>
#include <string>

#include "tests/net/TestServer.h"

namespace testing_promo {

enum class Fault { none, slow, truncated };

class PromoServer {
 public:
  PromoServer();
  void Serve(const std::string& path, std::string body, int status = 200, Fault fault = Fault::none);
  std::string Url(const std::string& path) const { return server_.Url(path); }
  int Hits(const std::string& path) const;

 private:
  struct Answer {
    std::string body;
    int status = 200;
    Fault fault = Fault::none;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, int> hits_;
  testing_net::TestServer server_;
};

// Points the build's promotion settings at `base` for the application `bundle`, with an HTTP
// time-out of `timeoutSeconds`, and clears what an earlier test left in the loader's process-wide
// state.
void UsePromotionServer(const std::string& base, const std::string& bundle, double timeoutSeconds);

// A w x h PNG of one colour.
std::string SolidPng(int w, int h, unsigned char r, unsigned char g, unsigned char b);

}  // namespace testing_promo
