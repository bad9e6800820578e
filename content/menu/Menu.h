#pragma once
// Scene 0, "Menu": the demonstration level behind the main menu, and the menu canvas.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace sh {
class MainMenuCanvas;
}

namespace content::menu {

// The camera heights of the main page and the level page, and the camera's size in the menu.
inline constexpr float kMainPageCameraY = 7.f;
inline constexpr float kLevelPageCameraY = 18.f;
inline constexpr float kMenuCameraSize = 10.f;

void BuildMenuScene(eng::Scene& scene);
// Registers the menu as scene 0.
void RegisterMenuScene();

// The menu canvas with its three pages, its carousel over the levels the scene registry holds
// (prices from the level table), and the dialog. `camera` is the menu camera that moves between
// the pages.
sh::MainMenuCanvas& BuildMenuCanvas(eng::GameObject& parent, eng::GameObject& camera);

// The menu's own labels in the system language (English, Russian or Chinese).
std::string MenuText(const std::string& key);
// The English name of a level ("First blood"), as the scene carries it.
std::string LevelDisplayName(int levelID);

}  // namespace content::menu
