#pragma once
// The running engine's host activity. The default is the desktop stand-in (DesktopHost).
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/DesktopHost.h"
#include "engine/platform/HostActivity.h"

namespace eng::Host {

// The current host (installing the default on first use). Main thread.
HostActivity& Get();
// Replaces the host. Main thread.
void Set(std::unique_ptr<HostActivity> host);
// Installs a host by its command-line name: "desktop" or "none". False for other names.
bool Select(std::string_view kind);
// A new host of a command-line kind; null for unknown names.
std::unique_ptr<HostActivity> Make(std::string_view kind);
// The method table every desktop stand-in made from now on answers by (the game hands it its
// publisher's table at start-up). Without one the stand-in has no methods.
void ConfigureDesktop(DesktopHost::Settings settings);
const DesktopHost::Settings& DesktopSettings();

// A host's answer: `method(value)` for the active scene object named `object`. Any thread; it
// reaches the object on the main thread at the start of the next frame. Dropped when no engine
// with a host runs.
void SendCallback(std::string object, std::string method, std::string value);

}  // namespace eng::Host
