/*
 * Passes the address on to the engine's opener and returns its answer.
 */
#include "foundation/URIOpener.h"

#include "engine/platform/UriOpener.h"

namespace sh::URIOpener {
bool OpenURI(std::string_view url) { return eng::UriOpener::Open(url); }
}  // namespace sh::URIOpener
