/*
 * Starts each object with its own life token and number; destruction clears the token.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<uint64_t> g_nextId{1};
}
Object::Object() : token_(std::make_shared<detail::LifeToken>()), id_(g_nextId++) {}
Object::~Object() { token_->alive = false; }
}  // namespace eng
