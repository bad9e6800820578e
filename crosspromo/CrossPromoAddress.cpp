/*
 * Checks and builds download addresses against one configured base. The base is first brought to a
 * form ending in a slash; an empty result means no usable base, and both public checks then
 * refuse. What follows the base passes one shared path test, whether it is about to be appended or
 * was cut from a full address.
 */
#include "crosspromo/CrossPromoAddress.h"

#include "engine/platform/UriOpener.h"

namespace sh::crosspromo {
namespace {

bool IsHttp(std::string_view url) {
  const std::string scheme = eng::UriOpener::SchemeOf(url);
  return scheme == "http" || scheme == "https";
}

// A path that stays where it is put: relative, without "..", "." tricks or control characters.
bool IsPlainRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  // A colon before the first slash would read as a scheme: "a:b/c" is refused, "a/b:c" passes.
  // Without a slash, find gives npos, so a colon anywhere refuses.
  if (path.find("://") != std::string_view::npos || path.find(':') < path.find('/')) return false;
  for (char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '\\') return false;
  }
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == ".." || part == "." || part == "%2e%2e" || part == "%2E%2E" || part == ".%2e" || part == "%2e.")
      return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::string NormalizedBase(std::string_view base) {
  if (base.empty() || !IsHttp(base)) return "";
  std::string b(base);
  // Without this slash, a base ending in "promo" would also match "promotion/x".
  if (b.back() != '/') b += '/';
  return b;
}

std::optional<std::string> UnderBase(std::string_view base, std::string_view relative) {
  const std::string b = NormalizedBase(base);
  if (b.empty() || !IsPlainRelativePath(relative)) return std::nullopt;
  return b + std::string(relative);
}

bool IsUnderBase(std::string_view base, std::string_view url) {
  const std::string b = NormalizedBase(base);
  // An address equal to the base names no file and is refused.
  if (b.empty() || !IsHttp(url) || url.size() <= b.size() || url.substr(0, b.size()) != b) return false;
  return IsPlainRelativePath(url.substr(b.size()));
}

}  // namespace sh::crosspromo
