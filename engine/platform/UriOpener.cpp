/*
 * Checks a URI's scheme against a short list, then offers it to one opener after another. The host
 * comes first, if an engine exists; when it declines, an installed replacement decides, and
 * otherwise SDL does.
 */
#include "engine/platform/UriOpener.h"

#include <SDL.h>

#include <array>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Host.h"

namespace eng::UriOpener {
namespace {

// Entries must be in lower case to match what SchemeOf returns.
constexpr std::array<std::string_view, 3> kAllowed = {"http", "https", "market"};

std::function<bool(const std::string&)>& Opener() {
  static std::function<bool(const std::string&)> f;
  return f;
}

bool OpenWithSdl(const std::string& uri) {
  const Engine* e = Engine::TryGet();
  if (!e || e->config().headless) {
    LogInfo("Headless: not opening ", uri);
    // Counts as success, so callers behave as they would with a real opener. Having no engine at
    // all also ends here.
    return true;
  }
  if (SDL_OpenURL(uri.c_str()) != 0) {
    LogWarning("Could not open ", uri, ": ", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace

std::string SchemeOf(std::string_view uri) {
  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
  const size_t colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(uri[i]);
    const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

bool IsAllowed(std::string_view uri) {
  const std::string scheme = SchemeOf(uri);
  for (std::string_view a : kAllowed)
    if (scheme == a) return true;
  return false;
}

bool Open(std::string_view uri) {
  // An owned copy gives the openers a std::string and SDL a terminated one, which a string_view
  // does not promise.
  const std::string u(uri);
  if (!IsAllowed(uri)) {
    LogWarning("Refused to open '", u, "': only http, https and market links are opened");
    return false;
  }
  if (Engine::TryGet() && Host::Get().OpenUri(u)) return true;
  if (auto& f = Opener()) return f(u);
  return OpenWithSdl(u);
}

void SetSystemOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

}  // namespace eng::UriOpener
