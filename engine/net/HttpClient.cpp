/*
 * Runs HTTP GETs on one worker thread with a libcurl multi handle and brings the results back to
 * the main thread. Start queues a request and wakes the worker; Run turns it into a Transfer,
 * drives it, lets Finish sort the outcome and posts that to Deliver, which marks the request done
 * and calls the callbacks. The shared state is split by thread: the worker reads url, settings and
 * the abort flag, while done, result and callbacks belong to the main thread and need no lock.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string_view>
#include <map>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpState.h"

namespace eng {
namespace {

std::mutex& SettingsMutex() {
  static std::mutex m;
  return m;
}
HttpSettings& GlobalSettings() {
  static HttpSettings s;
  return s;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Curl reads 0 as no time-out set, so a tiny positive time is raised to 1: 0.0004 s would
// otherwise be cut to 0. 2.5 s gives 2500, and zero or less gives 0.
long Millis(double seconds) { return seconds <= 0 ? 0 : std::max(1L, static_cast<long>(seconds * 1000.0)); }

// One transfer on the worker thread.
struct Transfer {
  std::shared_ptr<detail::HttpState> state;
  CURL* easy = nullptr;
  std::string body;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // The cap is inclusive: with a cap of 10 and 8 bytes held, a piece of 2 is taken and a piece of
  // 3 ends the transfer. Checking before the append keeps the body within the cap.
  if (t->body.size() + n > t->state->settings.maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // stops the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// A non-zero return makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK, which Finish turns
// into HttpError::aborted.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->state->abortRequested.load() ? 1 : 0;
}

// The easy handle must still be open here, since the status is read from it. Success is tested
// first, so an abort that comes after the last byte does not undo a complete answer.
detail::HttpResult Finish(Transfer& t, CURLcode code) {
  detail::HttpResult r;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  if (code == CURLE_OK) {
    r.body = std::move(t.body);
    // An answer outside 200 to 299 fails but keeps its body: a 404 gives httpStatus, "HTTP 404"
    // and the page sent with it.
    if (r.status >= 200 && r.status < 300) {
      r.kind = HttpError::none;
    } else {
      r.kind = HttpError::httpStatus;
      r.error = "HTTP " + std::to_string(r.status);
    }
    return r;
  }
  const std::string detail = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
  // Tested before the curl codes, because a refusal by OnBody reaches curl as a plain write error
  // and would otherwise end up as other.
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r.kind = HttpError::tooLarge;
    r.error = "body larger than " + std::to_string(t.state->settings.maxBodyBytes) + " bytes";
  } else if (code == CURLE_ABORTED_BY_CALLBACK && t.state->abortRequested.load()) {
    r.kind = HttpError::aborted;
    r.error = "aborted";
  } else {
    switch (code) {
      case CURLE_COULDNT_CONNECT:
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
        r.kind = HttpError::connect;
        break;
      case CURLE_OPERATION_TIMEDOUT:
        r.kind = HttpError::timeout;
        break;
      case CURLE_TOO_MANY_REDIRECTS:
        r.kind = HttpError::tooManyRedirects;
        break;
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_URL_MALFORMAT:
        r.kind = HttpError::refused;
        break;
      case CURLE_PEER_FAILED_VERIFICATION:
      case CURLE_SSL_CONNECT_ERROR:
      case CURLE_SSL_CERTPROBLEM:
      case CURLE_SSL_CIPHER:
      case CURLE_SSL_CACERT_BADFILE:
        r.kind = HttpError::tls;
        break;
      default:
        r.kind = HttpError::other;
        break;
    }
    r.error = detail;
  }
  // After a refused redirect curl still holds the status of the redirecting answer, such as 302;
  // refused requests report 0 instead.
  r.status = r.kind == HttpError::refused ? 0 : r.status;
  return r;
}

bool IsHttps(const std::string& url) {
  static constexpr std::string_view kScheme = "https://";
  if (url.size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

// Curl copies the strings but keeps the pointers to t and its error buffer, so a Transfer must
// stay at its address until its handle is cleaned up.
void Configure(Transfer& t) {
  const HttpSettings& s = t.state->settings;
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, t.state->url.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Addresses come from downloaded documents: speak HTTP only, also after a redirect, and never
  // let a redirect take an https request down to plain http.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(t.state->url) ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  // Curl takes -1 as unlimited; clamped to 0, a negative setting follows no redirect at all.
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, std::max(0L, s.maxRedirects));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(s.timeoutSeconds));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(s.connectTimeoutSeconds));
  // Rejects an answer by its announced length; OnBody counts what really comes, for answers that
  // announce none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!s.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, s.caFile.c_str());
  curl_easy_setopt(e, CURLOPT_USERAGENT, s.userAgent.c_str());  // filled in by Start
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  // Curl calls OnProgress only with this set to 0; without it Abort would go unnoticed.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
}

}  // namespace

void HttpClient::Deliver(const std::shared_ptr<detail::HttpState>& state, detail::HttpResult result) {
  state->result = std::move(result);
  state->done = true;
  if (state->result.kind != HttpError::none)
    LogDebug("HTTP GET ", state->url, " failed: ", state->result.error);
  // The list is emptied first, so callbacks that hold a copy of the request do not keep its state
  // alive in a circle.
  auto callbacks = std::move(state->callbacks);
  state->callbacks.clear();
  const HttpRequest handle(state);
  for (auto& cb : callbacks) cb(handle);
}

namespace Http {
HttpSettings Settings() {
  std::lock_guard lock(SettingsMutex());
  return GlobalSettings();
}
void SetSettings(const HttpSettings& settings) {
  std::lock_guard lock(SettingsMutex());
  GlobalSettings() = settings;
}
}  // namespace Http

struct HttpClient::Worker {
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::vector<std::shared_ptr<detail::HttpState>> queued;
  std::atomic<bool> stop{false};
  std::shared_ptr<std::atomic<size_t>> open = std::make_shared<std::atomic<size_t>>(0);
  std::map<CURL*, std::unique_ptr<Transfer>> active;  // worker thread only
};

HttpClient::HttpClient() : engine_(Engine::Get()), worker_(std::make_unique<Worker>()) {
  InitCurlOnce();
  worker_->multi = curl_multi_init();
  thread_ = std::thread([this] { Run(); });
}

// stop is set before the wake, so the woken loop sees it, and the join comes before active is
// touched from this thread. Curl wants the easy handles removed and cleaned up before the multi
// handle.
HttpClient::~HttpClient() {
  worker_->stop = true;
  Wake();
  if (thread_.joinable()) thread_.join();
  for (auto& [easy, t] : worker_->active) {
    curl_multi_remove_handle(worker_->multi, easy);
    curl_easy_cleanup(easy);
  }
  worker_->active.clear();
  curl_multi_cleanup(worker_->multi);
}

HttpClient& HttpClient::Get() {
  Engine& e = Engine::Get();
  if (auto* c = e.GetModule<HttpClient>()) return *c;
  return e.AddModule<HttpClient>();
}

size_t HttpClient::openRequests() const { return worker_->open->load(); }

// Callable from any thread. A wake that comes before the worker sleeps is kept and ends its next
// poll at once.
void HttpClient::Wake() { curl_multi_wakeup(worker_->multi); }

HttpRequest HttpClient::Start(std::string url, const HttpSettings& settings) {
  auto state = std::make_shared<detail::HttpState>();
  state->url = std::move(url);
  state->settings = settings;
  if (state->settings.userAgent.empty()) {
    const Engine* engine = Engine::TryGet();
    state->settings.userAgent = engine ? engine->config().userAgent : std::string("Game/1.0");
  }
  // Counted before the worker can see the request, so the matching decrement cannot come first and
  // wrap below zero.
  ++*worker_->open;
  {
    std::lock_guard lock(worker_->mutex);
    worker_->queued.push_back(state);
  }
  Wake();
  return HttpRequest(state);
}

void HttpClient::Run() {
  Worker& w = *worker_;
  // The task captures the counter and the state instead of the client, and Deliver is static, so
  // it can run after the client is gone.
  auto handBack = [&](std::shared_ptr<detail::HttpState> state, detail::HttpResult result) {
    std::shared_ptr<std::atomic<size_t>> open = w.open;
    engine_.PostToMainThread([state = std::move(state), result = std::move(result), open]() mutable {
      --*open;
      Deliver(state, std::move(result));
    });
  };
  while (!w.stop.load()) {
    std::vector<std::shared_ptr<detail::HttpState>> fresh;
    {
      std::lock_guard lock(w.mutex);
      fresh.swap(w.queued);
    }
    for (auto& state : fresh) {
      auto t = std::make_unique<Transfer>();
      t->state = state;
      t->easy = curl_easy_init();
      if (!t->easy) {
        handBack(state, {HttpError::other, "cannot create a transfer", 0, {}});
        continue;
      }
      Configure(*t);
      curl_multi_add_handle(w.multi, t->easy);
      w.active.emplace(t->easy, std::move(t));
    }
    int running = 0;
    curl_multi_perform(w.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(w.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Copied out now, because removing the handle invalidates msg.
      CURL* easy = msg->easy_handle;
      const CURLcode code = msg->data.result;
      auto it = w.active.find(easy);
      if (it == w.active.end()) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      w.active.erase(it);
      detail::HttpResult result = Finish(*t, code);
      curl_multi_remove_handle(w.multi, easy);
      curl_easy_cleanup(easy);
      handBack(t->state, std::move(result));
    }
    // Sleeps until a socket is ready or a request arrives; wakes often enough to notice aborts.
    curl_multi_poll(w.multi, nullptr, 0, 100, nullptr);
  }
}

// ---------------------------------------------------------------- HttpRequest

HttpRequest HttpRequest::Get(std::string url) { return Get(std::move(url), Http::Settings()); }

HttpRequest HttpRequest::Get(std::string url, const HttpSettings& settings) {
  if (!Engine::TryGet()) {
    auto state = std::make_shared<detail::HttpState>();
    state->url = std::move(url);
    state->done = true;
    state->result = {HttpError::other, "no engine is running", 0, {}};
    return HttpRequest(state);
  }
  return HttpClient::Get().Start(std::move(url), settings);
}

namespace {
const std::string& Empty() {
  static const std::string e;
  return e;
}
}  // namespace

const std::string& HttpRequest::url() const { return state_ ? state_->url : Empty(); }
bool HttpRequest::done() const { return !state_ || state_->done; }
bool HttpRequest::succeeded() const { return state_ && state_->done && state_->result.kind == HttpError::none; }
// none also means still running; check done() or succeeded() before taking it for success.
HttpError HttpRequest::errorKind() const {
  if (!state_) return HttpError::other;
  return state_->done ? state_->result.kind : HttpError::none;
}
const std::string& HttpRequest::error() const { return state_ && state_->done ? state_->result.error : Empty(); }
long HttpRequest::status() const { return state_ && state_->done ? state_->result.status : 0; }
const std::string& HttpRequest::text() const { return state_ && state_->done ? state_->result.body : Empty(); }
std::span<const uint8_t> HttpRequest::bytes() const {
  const std::string& b = text();
  return {reinterpret_cast<const uint8_t*>(b.data()), b.size()};
}

// Captures the state, not this, so the HttpRequest may be dropped while a routine waits.
WaitUntil HttpRequest::Wait() const {
  std::shared_ptr<detail::HttpState> s = state_;
  return WaitUntil([s] { return !s || s->done; });
}

void HttpRequest::OnDone(std::function<void(const HttpRequest&)> callback) {
  if (!callback) return;
  if (done()) {
    callback(*this);
    return;
  }
  state_->callbacks.push_back(std::move(callback));
}

// Sets a flag the transfer meets at its next progress call; the worker's poll sleeps at most 100
// ms. A request that is already done stays as it is.
void HttpRequest::Abort() {
  if (state_) state_->abortRequested = true;
}

}  // namespace eng
