/*
 * Turns host calls into queued replies and sends them out frame by frame. Invoke picks what to do
 * from the settings' tables and appends a Pending; Update moves out the replies that are due and
 * passes them to Host::SendCallback. A reply therefore waits for the next Update even when it has
 * no delay.
 */
#include "engine/platform/DesktopHost.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Host.h"
#include "engine/platform/StandInVideo.h"

namespace eng {
namespace {

std::string Describe(std::string_view method, std::span<const std::string> args) {
  std::string s(method);
  s += '(';
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) s += ", ";
    s += '"' + args[i] + '"';
  }
  return s + ')';
}

}  // namespace

DesktopHost::DesktopHost() : DesktopHost(Host::DesktopSettings()) {}
DesktopHost::DesktopHost(Settings settings) : settings_(std::move(settings)) {}
DesktopHost::~DesktopHost() = default;

int DesktopHost::videosShowing() const {
  return static_cast<int>(std::count_if(pending_.begin(), pending_.end(), [](const Pending& p) { return p.video; }));
}

bool DesktopHost::Invoke(std::string_view method, std::span<const std::string> args) {
  const bool offered = Offers(method);
  LogInfo("Host ", Describe(method, args), offered ? "" : ": not offered");
  if (!offered) return false;
  // A call with too few arguments still queues a reply, with empty strings for the absent ones.
  auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string(); };
  const Engine* e = Engine::TryGet();
  const double now = e ? e->realtimeSinceStartup() : now_;
  // The first matching table wins: a method listed both here and in replies just runs the video.
  if (settings_.rewardedVideos.count(method)) {
    Pending p;
    p.start = now;
    p.due = now + settings_.rewardDelaySeconds;
    p.reply = {arg(0), arg(1), arg(2)};
    p.video = true;
    pending_.push_back(std::move(p));
  } else if (settings_.questions.count(method)) {
    auto it = settings_.answers.find(method);
    // due stays at -1, so the next Update with a time of 0 or more sends it.
    Pending p;
    p.reply = {arg(0), arg(1), it == settings_.answers.end() ? "-1" : it->second};
    pending_.push_back(std::move(p));
  } else if (auto it = settings_.replies.find(method); it != settings_.replies.end()) {
    Pending p;
    p.reply = it->second;
    pending_.push_back(std::move(p));
  } else if (settings_.quitMethods.count(method)) {
    if (Engine* engine = Engine::TryGet()) engine->RequestQuit();
  }
  return true;
}

void DesktopHost::Update(double realTime) {
  now_ = realTime;
  std::vector<Reply> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= realTime) {
      due.push_back(std::move(it->reply));
      it = pending_.erase(it);  // a video's panel goes with it
      continue;
    }
    if (it->video && settings_.showVideoPanel) {
      // Made by the first update that finds the video still running. Called at 10 with a delay of
      // 3, it gets length 3, and at time 11 it shows second 1.
      if (!it->panel) it->panel = std::make_unique<StandInVideo>(it->due - it->start);
      it->panel->Show(realTime - it->start);
    }
    ++it;
  }
  for (auto& r : due) Host::SendCallback(std::move(r.object), std::move(r.method), std::move(r.value));
}

}  // namespace eng
