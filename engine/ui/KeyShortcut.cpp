#include "engine/ui/KeyShortcut.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace eng::ui {
namespace {

// The frame in which a key was taken, per engine (a press clicks one button).
struct Taken {
  const Engine* engine = nullptr;
  int64_t frame = -1;
};
Taken g_taken[static_cast<int>(Input::KeyCode::Count)];

// Where an object draws: its canvas's sorting order, then its sibling indices from the root.
std::vector<int> DrawOrder(const GameObject& o) {
  std::vector<int> path;
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    int index = 0;
    if (const Transform* p = t->parent()) {
      const auto& siblings = p->children();
      for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == t) index = static_cast<int>(i);
    }
    path.insert(path.begin(), index);
  }
  int canvasOrder = 0;
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) canvasOrder = c->sortingOrder();
  path.insert(path.begin(), canvasOrder);
  return path;
}

}  // namespace

bool KeyShortcut::Ready() const {
  if (!isActiveAndEnabled()) return false;
  const auto* button = GetComponent<Button>();
  return button && button->isActiveAndEnabled() && button->IsInteractable();
}

bool KeyShortcut::Claims(Input::KeyCode key) {
  for (KeyShortcut* s : FindObjectsOfType<KeyShortcut>())
    if (s->key == key && s->Ready()) return true;
  return false;
}

void KeyShortcut::Update() {
  const int k = static_cast<int>(key);
  if (k <= 0 || k >= static_cast<int>(Input::KeyCode::Count) || !Input::GetKeyDown(key) || !Ready()) return;
  Taken& taken = g_taken[k];
  const Engine* engine = Engine::TryGet();
  if (taken.engine == engine && taken.frame == Time::frameCount()) return;
  // The press goes to the first shortcut by priority, then to the one drawn on top.
  const std::vector<int> mine = DrawOrder(gameObject());
  for (KeyShortcut* other : FindObjectsOfType<KeyShortcut>()) {
    if (other == this || other->key != key || !other->Ready()) continue;
    if (other->priority > priority) return;
    if (other->priority == priority && DrawOrder(other->gameObject()) > mine) return;
  }
  taken = {engine, Time::frameCount()};
  GetComponent<Button>()->Press();
}

}  // namespace eng::ui
