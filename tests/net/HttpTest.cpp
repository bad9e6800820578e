/*
 * Sends real HTTP requests to a local server and checks what the engine hands back. The server
 * answers on its own thread, while a request turns done only as the test thread runs frames, so
 * nearly every test starts a request, pumps Frame() until done() or a deadline, then reads the
 * result. Routes are registered before the server starts, and an Engine must exist when a request
 * is made, or the request fails at once. The TLS tests set up their own HTTPS servers and are
 * built only when a certificate folder is defined.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/Picture.h"
#include "tests/net/TestServer.h"

using namespace eng;
using testing_net::TestServer;

namespace {

using Clock = std::chrono::steady_clock;

// Runs frames (with a short real pause each) until the request is done or `seconds` pass.
int FramesUntilDone(Engine& engine, const HttpRequest& req, double seconds = 10) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  int frames = 0;
  // Running out of time is not reported, so callers check done() or the result themselves. A
  // request that is already done runs no frame and gives 0.
  while (!req.done() && Clock::now() < until) {
    engine.Frame();
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return frames;
}

// The handlers capture nothing, so the same table can serve the fixture's server and the one a
// test makes for itself.
void Routes(httplib::Server& s) {
  s.Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello world", "text/plain"); });
  s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
    r.status = 404;
    r.set_content("nope", "text/plain");
  });
  // 1500 ms is longer than both the 0.3 s time-out and the 1 s wait after an abort used below, so
  // neither test can end because the answer came.
  s.Get("/hang", [](const httplib::Request&, httplib::Response& r) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    r.set_content("late", "text/plain");
  });
  // set_content announces the length, so 5000 bytes can be held against a 4096 byte cap before the
  // body is read.
  s.Get("/big", [](const httplib::Request&, httplib::Response& r) { r.set_content(std::string(5000, 'x'), "text/plain"); });
  // No length announced: the cap has to catch the body while it streams.
  s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& r) {
    // Four pieces make 4000 bytes, still under the 4096 cap; the fifth makes 5000 and crosses it.
    r.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      const std::string piece(1000, 'y');
      for (int i = 0; i < 5; ++i)
        if (!sink.write(piece.data(), piece.size())) return false;
      // Ends the chunked body; without it the provider would be called again for more.
      sink.done();
      return true;
    });
  });
  // Six pieces, 60 ms apart.
  s.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
    r.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        const std::string piece = "part" + std::to_string(i) + ";";
        // A failed write means the client has gone, so the remaining pauses are skipped.
        if (!sink.write(piece.data(), piece.size())) return false;
      }
      sink.done();
      return true;
    });
  });
  // /redirect/n takes n + 1 redirects to reach /hello, as /redirect/0 is itself a redirect.
  s.Get(R"(/redirect/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
    const int n = std::stoi(q.matches[1]);
    r.set_redirect(n > 0 ? "/redirect/" + std::to_string(n - 1) : "/hello");
  });
}

// Runs a request inside a routine and keeps the outcome in fields, because the request itself
// lives in the coroutine where the test can't reach it.
struct Recorder : Component {
  std::string text;
  // -1 differs from 0, which a request without any response reports.
  long status = -1;
  bool resumed = false;
  // The URL is taken by value so that the coroutine frame owns it and does not depend on the
  // caller's temporary.
  Routine Fetch(std::string url) {
    HttpRequest req = HttpRequest::Get(std::move(url));
    co_await req.Wait();
    // No co_await follows, so a test that sees this flag between frames finds text and status
    // filled in as well.
    resumed = true;
    text = req.text();
    status = req.status();
  }
};

class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    Routes(server_.server());
    server_.Start();
    // A fatal failure in SetUp keeps the test body from running against a server that has no port.
    ASSERT_GT(server_.port(), 0);
  }
  // Declared before the engine, so it is destroyed after it: the engine shuts down while the
  // server still runs.
  TestServer server_;
  Engine engine_;
};

}  // namespace

TEST_F(Http, SuccessArrivesOnTheMainThreadAtAFrameStart) {
  HttpRequest req = HttpRequest::Get(server_.Url("/hello"));
  EXPECT_FALSE(req.done());  // only a frame hands results back
  // A default id matches no running thread, so the comparison below fails if the callback never
  // ran.
  std::thread::id callbackThread;
  int callbacks = 0;
  req.OnDone([&](const HttpRequest& r) {
    callbackThread = std::this_thread::get_id();
    ++callbacks;
    EXPECT_EQ(r.text(), "hello world");
  });
  FramesUntilDone(engine_, req);
  ASSERT_TRUE(req.done());
  EXPECT_TRUE(req.succeeded());
  EXPECT_EQ(req.errorKind(), HttpError::none);
  EXPECT_EQ(req.error(), "");
  EXPECT_EQ(req.status(), 200);
  EXPECT_EQ(req.text(), "hello world");
  EXPECT_EQ(std::string(req.bytes().begin(), req.bytes().end()), "hello world");
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  // The finished request no longer counts as open, although the test still holds its handle.
  EXPECT_EQ(HttpClient::Get().openRequests(), 0u);
  // A callback added after completion runs at once.
  req.OnDone([&](const HttpRequest&) { ++callbacks; });
  EXPECT_EQ(callbacks, 2);
}

// An HTTP error resumes the routine just as a success does, with status and body readable.
TEST_F(Http, RoutineResumesWhenTheRequestIsDone) {
  auto& rec = CreateObject("rec").AddComponent<Recorder>();
  rec.StartRoutine(rec.Fetch(server_.Url("/missing")));
  EXPECT_FALSE(rec.resumed);
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (!rec.resumed && Clock::now() < until) {
    engine_.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(rec.resumed);
  EXPECT_EQ(rec.status, 404);
  EXPECT_EQ(rec.text, "nope");
}

TEST_F(Http, FailuresAreReportedByKind) {
  struct Case {
    const char* name;
    std::string url;
    HttpSettings settings;
    HttpError kind;
    // The status of the last response received, or 0 when none arrived.
    long status;
  };
  HttpSettings quick;
  quick.timeoutSeconds = 0.3;
  HttpSettings capped;
  capped.maxBodyBytes = 4096;
  HttpSettings twoRedirects;
  // /redirect/3 would need four redirects; the client stops at the third and keeps that response's
  // 302.
  twoRedirects.maxRedirects = 2;
  const std::string refused = "http://127.0.0.1:" + std::to_string(testing_net::ClosedPort()) + "/hello";
  const std::vector<Case> cases = {
      {"status 404", server_.Url("/missing"), {}, HttpError::httpStatus, 404},
      {"connection refused", refused, {}, HttpError::connect, 0},
      {"time-out", server_.Url("/hang"), quick, HttpError::timeout, 0},
      {"announced body over the cap", server_.Url("/big"), capped, HttpError::tooLarge, 200},
      {"streamed body over the cap", server_.Url("/big-chunked"), capped, HttpError::tooLarge, 200},
      {"too many redirects", server_.Url("/redirect/3"), twoRedirects, HttpError::tooManyRedirects, 302},
      {"a local file", "file:///etc/hostname", {}, HttpError::refused, 0},
      {"another scheme", "ftp://127.0.0.1/x", {}, HttpError::refused, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest req = HttpRequest::Get(c.url, c.settings);
    FramesUntilDone(engine_, req);
    ASSERT_TRUE(req.done());
    EXPECT_FALSE(req.succeeded());
    EXPECT_EQ(req.errorKind(), c.kind) << req.error();
    EXPECT_FALSE(req.error().empty());
    EXPECT_EQ(req.status(), c.status);
    // Only an HTTP error keeps its body. The other kinds give empty text, even when part of the
    // body had already arrived.
    if (c.kind != HttpError::httpStatus) {
      EXPECT_EQ(req.text(), "");
    }
  }
  // A handle is valid from the moment the request is made, before any frame has run.
  EXPECT_EQ(HttpRequest::Get(server_.Url("/missing")).valid(), true);
}

TEST_F(Http, RedirectsWithinTheLimitAreFollowed) {
  HttpSettings s;
  // Exactly three redirects, so this also shows that the limit itself is still allowed.
  s.maxRedirects = 3;  // /redirect/2 -> /redirect/1 -> /redirect/0 -> /hello
  HttpRequest req = HttpRequest::Get(server_.Url("/redirect/2"), s);
  FramesUntilDone(engine_, req);
  EXPECT_TRUE(req.succeeded()) << req.error();
  EXPECT_EQ(req.text(), "hello world");
}

TEST_F(Http, SlowBodyArrivesWholeWhileFramesGoOn) {
  HttpRequest req = HttpRequest::Get(server_.Url("/slow"));
  const int frames = FramesUntilDone(engine_, req);
  EXPECT_TRUE(req.succeeded()) << req.error();
  EXPECT_EQ(req.text(), "part0;part1;part2;part3;part4;part5;");
  // The body takes about 360 ms; frames of about 1 ms ran meanwhile.
  EXPECT_GT(frames, 20);
}

TEST_F(Http, SlowBodyPastTheTimeoutFails) {
  HttpSettings s;
  // Pieces come at about 60, 120 and 180 ms, so the limit falls after the second. Each gap is
  // shorter than 150 ms, which shows that the time-out covers the whole transfer and not just
  // silence.
  s.timeoutSeconds = 0.15;
  HttpRequest req = HttpRequest::Get(server_.Url("/slow"), s);
  FramesUntilDone(engine_, req);
  EXPECT_EQ(req.errorKind(), HttpError::timeout);
  EXPECT_EQ(req.text(), "");
}

TEST_F(Http, AbortEndsAHangingRequest) {
  HttpRequest req = HttpRequest::Get(server_.Url("/hang"));
  engine_.Frame();
  req.Abort();
  // An aborted request still becomes done, so code waiting on it is released.
  FramesUntilDone(engine_, req, 1.0);
  ASSERT_TRUE(req.done());
  EXPECT_EQ(req.errorKind(), HttpError::aborted);
}

TEST(HttpLifetime, EngineEndingWithOpenRequestsDropsThem) {
  TestServer server;
  Routes(server.server());
  server.Start();
  // Declared outside the engine's scope so that the handle can be read after the engine has ended.
  HttpRequest req;
  {
    Engine engine;
    req = HttpRequest::Get(server.Url("/hang"));
    engine.Frame();
  }
  EXPECT_FALSE(req.done());  // never handed back: its engine is gone
  // An empty handle counts as done but not as succeeded, so a loop waiting on one ends at once.
  EXPECT_TRUE(HttpRequest().done());
  EXPECT_FALSE(HttpRequest().succeeded());
}

TEST(HttpLifetime, WithoutAnEngineARequestFailsAtOnce) {
  HttpRequest req = HttpRequest::Get("http://127.0.0.1:1/");
  // No frame could ever deliver a result here, so the failure is set during Get() and the address
  // plays no part.
  EXPECT_TRUE(req.done());
  EXPECT_EQ(req.errorKind(), HttpError::other);
}

#ifdef SH_TEST_TLS_DIR
// SH_TEST_TLS_DIR must be a string literal, since it is joined to the file names at compile time.
TEST(HttpTls, PeersAreVerified) {
  httplib::SSLServer server(SH_TEST_TLS_DIR "/cert.pem", SH_TEST_TLS_DIR "/key.pem");
  ASSERT_TRUE(server.is_valid());
  server.Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("secret", "text/plain"); });
  // Binding before the thread starts makes the port known here, so the URL can be built without
  // waiting.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/hello";
  {
    Engine engine;
    // A certificate nobody vouches for is refused ...
    HttpRequest untrusted = HttpRequest::Get(url);
    FramesUntilDone(engine, untrusted);
    EXPECT_EQ(untrusted.errorKind(), HttpError::tls) << untrusted.error();
    EXPECT_EQ(untrusted.text(), "");
    // ... and accepted once it is the trusted authority.
    HttpSettings s;
    // The server's own certificate doubles as the authority. The setting belongs to this request
    // alone.
    s.caFile = SH_TEST_TLS_DIR "/cert.pem";
    HttpRequest trusted = HttpRequest::Get(url, s);
    FramesUntilDone(engine, trusted);
    EXPECT_TRUE(trusted.succeeded()) << trusted.error();
    EXPECT_EQ(trusted.text(), "secret");
  }
  // stop() makes listen_after_bind() return; joining first would wait forever.
  server.stop();
  thread.join();
}

// A redirect from HTTPS to plain HTTP is refused before the target is contacted, which plainHit
// shows, while one that stays on HTTPS is followed.
TEST(HttpTls, RedirectsNeverLeaveHttps) {
  testing_net::TestServer plain;
  bool plainHit = false;
  plain.server().Get("/hello", [&](const httplib::Request&, httplib::Response& r) {
    plainHit = true;
    r.set_content("in the clear", "text/plain");
  });
  plain.Start();
  httplib::SSLServer server(SH_TEST_TLS_DIR "/cert.pem", SH_TEST_TLS_DIR "/key.pem");
  ASSERT_TRUE(server.is_valid());
  server.Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("secret", "text/plain"); });
  server.Get("/down", [&](const httplib::Request&, httplib::Response& r) { r.set_redirect(plain.Url("/hello")); });
  // A relative target keeps the scheme of the page it came from, here HTTPS.
  server.Get("/again", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/hello"); });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  const std::string base = "https://127.0.0.1:" + std::to_string(port);
  {
    Engine engine;
    HttpSettings s;
    s.caFile = SH_TEST_TLS_DIR "/cert.pem";
    HttpRequest down = HttpRequest::Get(base + "/down", s);
    FramesUntilDone(engine, down);
    EXPECT_EQ(down.errorKind(), HttpError::refused) << down.error();
    EXPECT_FALSE(plainHit);
    HttpRequest again = HttpRequest::Get(base + "/again", s);
    FramesUntilDone(engine, again);
    EXPECT_TRUE(again.succeeded()) << again.error();
    EXPECT_EQ(again.text(), "secret");
  }
  server.stop();
  thread.join();
}
#endif
