/*
 * Saves the run through the level's recorder and swaps the button for a message. A successful save
 * leaves the message up, also when the panel is enabled again, while a failure starts a countdown
 * that brings the button back.
 */
#include "replay/SaveReplayControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "replay/ReplayFileRecorder.h"

namespace sh::replay {

void SaveReplayControl::OnEnable() { Show(!saved_.empty()); }

void SaveReplayControl::Update() {
  // Zero means no failure is showing, so a success message stays.
  if (failureLeft_ <= 0) return;
  failureLeft_ -= eng::Time::unscaledDeltaTime();
  if (failureLeft_ <= 0) Show(false);
}

bool SaveReplayControl::Save() {
  // The reason logged when the level has no recorder; otherwise Save can replace it.
  std::string error = "this level records no replay";
  ReplayFileRecorder* recorder = ReplayFileRecorder::instance.get();
  const std::filesystem::path path = recorder ? recorder->Save(error, folder) : std::filesystem::path();
  eng::ui::Text* text = messageText.get();
  if (path.empty()) {
    eng::LogError("Replay not saved: ", error);
    if (text) {
      text->SetText(failedWord);
      text->SetColor(failedColor);
    }
    failureLeft_ = failureSeconds;
    Show(true);
    return false;
  }
  saved_ = path;
  failureLeft_ = 0;
  if (text) {
    text->SetText(savedWord + " " + path.filename().string());
    text->SetColor(savedColor);
  }
  Show(true);
  return true;
}

void SaveReplayControl::Show(bool message) {
  if (eng::GameObject* b = button.get()) b->SetActive(!message);
  if (eng::ui::Text* text = messageText.get()) text->gameObject().SetActive(message);
}

}  // namespace sh::replay
