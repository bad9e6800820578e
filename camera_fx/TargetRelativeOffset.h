#pragma once
// How an offset from a target applies: along the world's axes or along the target's own axes.
namespace sh {
enum class TargetRelativeOffset { world = 0, local = 1 };
}  // namespace sh
