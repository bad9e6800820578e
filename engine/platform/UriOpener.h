#pragma once
// Opening a URI in the device's default handler (browser, store). Only the schemes the game uses
// are opened: http, https and the store's "market"; anything else is refused with a log line.
// The host opens it when it can (an Android VIEW intent), else the desktop through SDL. Headless
// runs log the URI instead of starting a program.
#include <functional>
#include <string>
#include <string_view>

namespace eng::UriOpener {

// The scheme of `uri` in lower case ("" when it has none).
std::string SchemeOf(std::string_view uri);
bool IsAllowed(std::string_view uri);
// True when the URI was handed to a handler.
bool Open(std::string_view uri);

// Replaces the desktop opener (tests); an empty function restores SDL.
void SetSystemOpener(std::function<bool(const std::string&)> opener);

}  // namespace eng::UriOpener
