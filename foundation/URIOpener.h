#pragma once
// Opens a URI in the device's default handler (on Android a VIEW intent started from the host
// activity). Only the schemes the game uses are opened; others are refused with a log line.
#include <string_view>

namespace sh::URIOpener {
// True when the URI was handed to a handler.
bool OpenURI(std::string_view url);
}  // namespace sh::URIOpener
