#pragma once
// The publisher's host activity as the game knows it: every method it offers and how it answers.
// The desktop stand-in host is configured from this table, so that a desktop run answers the
// way the publisher's activity does.
#include "engine/platform/DesktopHost.h"

namespace sh::channel {

eng::DesktopHost::Settings PublisherDesktopHost();

}  // namespace sh::channel
