#pragma once
// Addresses of the promotion server. Documents downloaded from it name further files (the app's
// promotion document, icons, pictures, videos); only http and https addresses inside the
// configured base address are fetched, so a document cannot send the game anywhere else.
#include <optional>
#include <string>
#include <string_view>

namespace sh::crosspromo {

// The base address with a trailing "/", or "" when `base` is empty or not an http(s) address.
std::string NormalizedBase(std::string_view base);
// base + relative, when `relative` is a plain relative path (no scheme, no leading "/" or "\",
// no ".." part, no control characters); none otherwise.
std::optional<std::string> UnderBase(std::string_view base, std::string_view relative);
// True when `url` is an http(s) address that starts with the base and has no ".." part after it.
bool IsUnderBase(std::string_view base, std::string_view url);

}  // namespace sh::crosspromo
