// The sliding pop-out panels.
#include "channel/NativeTestManager.h"
#include "channel/PopOutController.h"
#include "content/channel/ChannelContent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/channel/ChannelFixture.h"

namespace channeltest {
namespace {

// The test panel with the defaults of the component (a linear curve, so sizes are exact).
class PopOut : public ChannelFixture {
 protected:
  // The rect and the curve are assigned before the first frame, so the panel can take its closed
  // width of 5 from the rect there. The template lets the test panel and the drawer share one
  // setup.
  template <class T>
  T& Make() {
    eng::GameObject& canvas = eng::CreateObject("Canvas");
    canvas.AddComponent<eng::ui::Canvas>();
    eng::GameObject& panel = eng::CreateObject("Panel", &canvas.transform());
    auto& rect = eng::ui::RectTransform::Of(panel);
    rect.sizeDelta = {5, 300};
    auto& p = panel.AddComponent<T>();
    p._rect = &rect;
    p.OpenCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
    engine_->Frame();
    return p;
  }
  static float Width(sh::PopOutPanel& p) { return p._rect->sizeDelta.x; }
};

TEST_F(PopOut, OpensInOneSecondToItsFullSizeAndClosesBack) {
  auto& p = Make<sh::NativeTestManager>();
  EXPECT_FLOAT_EQ(Width(p), 5);
  p.OpenPanel("hello");
  EXPECT_TRUE(p.PanelInOpenAnimal);
  engine_->RunFrames(30);
  // After 30 of 60 frames the linear curve stands at 0.5, so the width is 5 + 87.5 × 0.5 = 48.75.
  // One frame moves it by about 1.46, hence the tolerance of 1.5.
  EXPECT_NEAR(Width(p), 5 + 87.5f * 0.5f, 1.5f);
  // The panel counts as open once the animation has finished, not when it starts.
  EXPECT_FALSE(p._openPanel);
  engine_->RunFrames(31);
  EXPECT_FLOAT_EQ(Width(p), 92.5f);
  EXPECT_TRUE(p._openPanel);
  EXPECT_FALSE(p.PanelInAnimal());
  EXPECT_FLOAT_EQ(p._rect->sizeDelta.y, 300);
  p.ChangePanelState();  // closes
  engine_->RunFrames(61);
  EXPECT_FLOAT_EQ(Width(p), 5);
  EXPECT_FALSE(p._openPanel);
}

TEST_F(PopOut, InterruptedAnimationsStopWhereTheyAre) {
  auto& p = Make<sh::NativeTestManager>();
  p.OpenPanel("a");
  engine_->RunFrames(61);
  p.ClosePanel();
  engine_->RunFrames(30);
  const float halfway = Width(p);
  // The second request stops the running animation and starts none of its own, so the width stays
  // where the closing left it.
  p.OpenPanel("b");  // during the closing: stops there, still counted as open
  engine_->RunFrames(60);
  EXPECT_FLOAT_EQ(Width(p), halfway);
  EXPECT_TRUE(p._openPanel);
  // The stopped closing keeps its flag: the state switch does nothing meanwhile.
  EXPECT_TRUE(p.PanelInCloseAnimal);
  // Ignored because the closing flag is still set: a state switch acts only when no animation is
  // marked as running.
  p.ChangePanelState();
  engine_->RunFrames(60);
  EXPECT_FLOAT_EQ(Width(p), halfway);

  auto& q = Make<sh::NativeTestManager>();
  q.OpenPanel("c");
  engine_->RunFrames(30);
  q.ClosePanel();  // during the opening: half open, counted as closed
  engine_->RunFrames(60);
  // The opening was cut near its middle, about 48.75, so these wide bounds show that the panel
  // neither finished opening nor went back to 5.
  EXPECT_GT(Width(q), 20);
  EXPECT_LT(Width(q), 80);
  EXPECT_FALSE(q._openPanel);
}

TEST_F(PopOut, TheDrawerReplaysItsOpeningAndLabelsItsState) {
  auto& d = Make<sh::PopOutController>();
  auto& label = eng::CreateObject("Label").AddComponent<eng::ui::Text>();
  d.Btn_text = &label;
  d.OpenPanel();
  engine_->RunFrames(61);
  EXPECT_EQ(label.text, ">");
  EXPECT_FLOAT_EQ(Width(d), 92.5f);
  d.OpenPanel();  // already open: plays again from the start
  // One frame adds 87.5 / 60, about 1.5, to the closed width of 5. Without the replay the width
  // would still be 92.5.
  engine_->Frame();
  EXPECT_LT(Width(d), 10);
  engine_->RunFrames(61);
  d.ClosePanel();
  engine_->RunFrames(61);
  EXPECT_EQ(label.text, "<");
  EXPECT_FLOAT_EQ(Width(d), 5);
}

TEST_F(PopOut, TheTestPanelIsMadeFromItsResourceOnDemand) {
  // The panel is built from a registered resource, so registration has to come before the first
  // ShowTestNative.
  sh::content::RegisterChannelPrefabs();
  EXPECT_FALSE(sh::NativeTestManager::instance);
  sh::NativeTestManager::ShowTestNative("正在测试");
  ASSERT_TRUE(sh::NativeTestManager::instance);
  auto& panel = *sh::NativeTestManager::instance;
  EXPECT_EQ(panel._infoText->text, "正在测试");
  EXPECT_EQ(panel._defaultInfo, "测试面板");
  // Called without a text, the same panel falls back to its default one.
  sh::NativeTestManager::ShowTestNative();
  EXPECT_EQ(panel._infoText->text, "测试面板");
  EXPECT_EQ(sh::NativeTestManager::instance.get(), &panel);  // made once
}

}  // namespace
}  // namespace channeltest
