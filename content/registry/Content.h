#pragma once
// Registers everything the content defines (prefabs, scenes) before the first scene loads.
namespace sh::content {
void RegisterContent();
}  // namespace sh::content
