// A GET against a local server, from start to the result on the main thread, and what a frame
// costs while requests are open (it must not wait for them). The body is served as octet-stream
// so that the test server spends no time compressing it.
#include <benchmark/benchmark.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/HttpRequest.h"
#include "tests/net/TestServer.h"

static void BM_HttpGetRoundTrip(benchmark::State& state) {
  testing_net::TestServer server;
  const std::string body(static_cast<size_t>(state.range(0)), 'x');
  server.server().Get("/b", [&](const httplib::Request&, httplib::Response& r) { r.set_content(body, "application/octet-stream"); });
  server.Start();
  eng::Engine engine;
  const std::string url = server.Url("/b");
  for (auto _ : state) {
    eng::HttpRequest req = eng::HttpRequest::Get(url);
    while (!req.done()) engine.Frame();
    if (!req.succeeded()) state.SkipWithError(req.error().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_HttpGetRoundTrip)->Arg(1 << 10)->Arg(1 << 20)->UseRealTime();

static void BM_FrameWithOpenRequests(benchmark::State& state) {
  testing_net::TestServer server;
  server.server().Get("/hang", [](const httplib::Request&, httplib::Response& r) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    r.set_content("late", "text/plain");
  });
  server.Start();
  eng::Engine engine;
  std::vector<eng::HttpRequest> open;
  for (int i = 0; i < state.range(0); ++i) open.push_back(eng::HttpRequest::Get(server.Url("/hang")));
  for (auto _ : state) engine.Frame();
  for (auto& r : open) r.Abort();
  while (!open.empty() && !open.back().done()) engine.Frame();
}
BENCHMARK(BM_FrameWithOpenRequests)->Arg(0)->Arg(8)->UseRealTime();
