#pragma once
// The desktop host's stand-in for a rewarded video: a dark screen over every canvas with a
// title, a countdown and a progress bar. It takes every press while it shows.
#include <string>

#include "engine/core/Ref.h"

namespace eng {

class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui

class StandInVideo {
 public:
  static constexpr int kSortingOrder = 40000;  // over the publisher's own top canvases
  explicit StandInVideo(double seconds);
  ~StandInVideo();  // takes the panel away
  StandInVideo(const StandInVideo&) = delete;
  StandInVideo& operator=(const StandInVideo&) = delete;

  // Shows `elapsed` of the video's seconds.
  void Show(double elapsed);
  bool visible() const { return static_cast<bool>(root_); }

 private:
  double seconds_;
  Ref<GameObject> root_;
  Ref<ui::Image> bar_;
  Ref<ui::Text> countdown_;
};

}  // namespace eng
