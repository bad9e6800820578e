/*
 * Answers HTTP GETs from a table of canned replies that tests fill while the server runs, and
 * counts the requests per path. One catch-all handler copies its answer out under the mutex, then
 * sleeps or cuts the body short after releasing it, so a slow reply doesn't hold up Serve or Hits.
 * Two helpers prepare a test: one points process-wide settings at the server, the other makes a
 * PNG in memory.
 */
#include "tests/crosspromo/PromoServer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <thread>
#include <vector>

#include "crosspromo/CrossPromoManager.h"
#include "engine/net/HttpSettings.h"
#include "foundation/BuildSettings.h"

namespace testing_promo {

PromoServer::PromoServer() {
  auto& s = server_.server();
  s.set_keep_alive_max_count(1);
  s.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    Answer a;
    {
      std::lock_guard lock(mutex_);
      // Counted before the lookup, so a path that answers 404 has hits too.
      ++hits_[request.path];
      auto it = answers_.find(request.path);
      if (it == answers_.end()) {
        response.status = 404;
        return;
      }
      a = it->second;
    }
    if (a.fault == Fault::slow) std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    response.status = a.status;
    if (a.fault == Fault::truncated) {
      const std::string part = a.body.substr(0, a.body.size() / 2);
      // The declared length is more than is ever sent: a 10-byte body promises 4010 bytes and
      // delivers 5. The next call comes with offset 5 and returns false, which ends the transfer
      // early.
      response.set_content_provider(a.body.size() + 4000, "application/octet-stream",
                                    [part](size_t offset, size_t, httplib::DataSink& sink) {
                                      if (offset > 0) return false;
                                      sink.write(part.data(), part.size());
                                      return true;
                                    });
      return;
    }
    response.set_content(a.body, "application/octet-stream");
  });
  server_.Start();
}

void PromoServer::Serve(const std::string& path, std::string body, int status, Fault fault) {
  std::lock_guard lock(mutex_);
  answers_[path] = Answer{std::move(body), status, fault};
}

int PromoServer::Hits(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

void UsePromotionServer(const std::string& base, const std::string& bundle, double timeoutSeconds) {
  eng::HttpSettings http = eng::Http::Settings();
  http.timeoutSeconds = timeoutSeconds;
  eng::Http::SetSettings(http);
  sh::CrossPromoManager::showRateLeft = 0;
  sh::CrossPromoManager::currentCrossPromoApp.reset();
  sh::BuildSettings s = sh::BuildSettings::Get();
  s.bundleId = bundle;
  s.crossPromoBaseUrl = base;
  sh::BuildSettings::Override(s);
}

std::string SolidPng(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  // The memory stream can't grow, so the buffer holds the raw pixels plus 4096 bytes to spare:
  // 69632 for 128 x 128.
  std::vector<char> buffer(static_cast<size_t>(w) * static_cast<size_t>(h) * 4 + 4096);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  IMG_SavePNG_RW(s, rw, 0);
  const auto size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return std::string(buffer.data(), static_cast<size_t>(size));
}

}  // namespace testing_promo
