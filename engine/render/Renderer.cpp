/*
 * Numbers renderers from zero in construction order.
 */
#include "engine/render/Renderer.h"

namespace eng {
namespace {
// Never reset, so destroyed renderers' indices aren't reused.
uint64_t g_nextRendererIndex = 0;
}

Renderer::Renderer() : creationIndex_(g_nextRendererIndex++) {}

}  // namespace eng
