/*
 * Assembles the vehicle shop: a physical stand out in the world, a showcase that looks at it, and
 * the texts, bars and buttons around that view. The widgets are stored in the fields of one
 * VehicleShop component, which also gets the statistics, the vehicle manager and the spawn anchor.
 * Clicks go back to that component through a ref, so the building code itself keeps no state.
 * FinishShop comes last, when the window is complete.
 */
#include <string>

#include "content/shops/ShopKit.h"
#include "content/shops/ShopWindows.h"
#include "content/shops/VehicleShopData.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "outfits/OutfitPurchaseButton.h"
#include "outfits/ShowcaseView.h"
#include "ui/CanvasManager.h"
#include "vehicles/NitroPurchaseButton.h"
#include "vehicles/VehicleManager.h"
#include "vehicles/VehicleShop.h"
#include "vehicles/VehicleStatDisplayer.h"

namespace sh::content {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using namespace shop;
namespace ui = eng::ui;

// The stand's view: the monster truck with its riders is about 4 m long and 3 m high.
constexpr float kStageHalfHeight = 2.3f;
// Measured from the floor's surface. With the half height of 2.3 the view runs from 0.6 m below
// the surface to 4.0 m above it, which leaves about a metre of air over the tallest vehicle.
constexpr float kStageCentreHeight = 1.7f;
constexpr float kSpawnHeight = 0.9f;  // above the floor, as at a level's start
constexpr float kFloorHalfLength = 14.f;

// The floor the shown vehicle stands on and the anchor it is spawned at.
GameObject& BuildStand() {
  GameObject& stand = eng::CreateObject("Vehicle Shop Stand");
  constexpr float depth = 4.f;
  // The centre sits half the depth below the stage point, so the surface lies exactly at
  // kVehicleStage.y: centre at -602, surface at -600. The spawn height and the view's centre both
  // count on that.
  stand.transform().SetPosition({kVehicleStage.x, kVehicleStage.y - depth / 2, 0});
  auto& floor = stand.AddComponent<eng::SpriteRenderer>();
  floor.shape = eng::SpriteShape::Rectangle;
  floor.size = {2 * kFloorHalfLength, depth};
  floor.color = Color::Hex(0x3B3F46);
  auto& collider = stand.AddComponent<eng::BoxCollider>();
  // Same size as the sprite, so a vehicle rests on the floor that is drawn.
  collider.SetSize({2 * kFloorHalfLength, depth, 1});
  eng::PhysicsMaterial m;
  m.dynamicFriction = m.staticFriction = 0.8f;
  collider.SetMaterial(m);
  GameObject& top = eng::CreateObject("Stand Top", &stand.transform());
  // The strip is 0.24 high, so lowering its centre by 0.12 puts its upper edge flush with the
  // floor's surface. The small z offset and the higher sorting order keep it in front of the
  // floor.
  top.transform().SetLocalPosition({0, depth / 2 - 0.12f, -0.1f});
  auto& edge = top.AddComponent<eng::SpriteRenderer>();
  edge.shape = eng::SpriteShape::Rectangle;
  edge.size = {2 * kFloorHalfLength, 0.24f};
  edge.color = Color::Hex(0x6E8B5E);
  edge.sortingOrder = 1;
  GameObject& anchor = eng::CreateObject("Vehicle Shop Anchor", &stand.transform());
  // A world position, unlike the strip's local one: the stand's own origin is 2 m under the
  // surface and would otherwise have to be added back.
  anchor.transform().SetPosition({kVehicleStage.x, kVehicleStage.y + kSpawnHeight, 0});
  return anchor;
}

// Builds one statistic as a name and a value over a bar, and returns the displayer already wired
// to them. The value starts as "0" until the shop sets it.
VehicleStatDisplayer& StatRow(GameObject& panel, const std::string& name, float y) {
  GameObject& row = Node(name, panel, At(kTop, {0, y}, {400, 92}));
  auto& stat = row.AddComponent<VehicleStatDisplayer>();
  stat.statNameText = &Label(row, "Name", name, look::TextStyle{font::kBody}.Align(ui::TextAnchor::MiddleLeft),
                             At(kTopLeft, {0, 0}, {280, 40}));
  stat.valueText =
      &Label(row, "Value", "0", look::TextStyle{font::kBody, look::kMoney}.Align(ui::TextAnchor::MiddleRight),
             At(kTopRight, {0, 0}, {140, 40}));
  GameObject& back = Node("Bar", row, At(kBottom, {0, 10}, {400, 30}));
  Flat(back, look::kTrack, 15);
  GameObject& fill = StretchNode("Fill", back);
  ui::Image& bar = Flat(fill, look::kBar, 15);
  // A filled image can show part of its width, so the bar's length can follow the statistic while
  // its rect stays stretched over the track.
  bar.type = ui::Image::Type::Filled;
  stat.progressBar = &bar;
  return stat;
}

// One look of a button: a panel over the whole button with a caption.
GameObject& Face(GameObject& button, const std::string& name, Color color, const std::string& caption,
                 ui::Text** text = nullptr, float captionY = 0) {
  GameObject& face = StretchNode(name, button);
  // The face covers the whole button, so it must not take the pointer itself; the button beneath
  // has to get the click.
  Panel(face, color).raycastTarget = false;
  ui::Text& t = Label(face, "Caption", caption, look::text::kButton, CentredAt(kCentre, {0, captionY}, {320, 44}));
  // Only callers that change the caption later pass `text`; the others leave it null.
  if (text) *text = &t;
  return face;
}

}  // namespace

VehicleShop& BuildVehicleShop(GameObject& parent, CanvasManager& windows, VehicleManager& vehicles) {
  eng::Engine::BuildScope scope;
  ShopFrame frame = BuildFrame(parent, "Vehicle Shop", "VEHICLES");
  GameObject& root = *frame.root;
  auto& shop = root.AddComponent<VehicleShop>();
  shop.moneyText = frame.moneyText;
  shop.stats = VehicleShopStats();
  shop.vehicleManager = &vehicles;
  shop.vehicleSpawnAnchor = &BuildStand();
  // The button callbacks capture this ref instead of a plain reference and do nothing once the
  // shop is gone.
  eng::Ref<VehicleShop> self(&shop);

  ShowcaseView& showcase = BuildShowcase(root, kTopLeft, {0, 1}, {40, -110}, {740, 400},
                                         {kVehicleStage.x, kVehicleStage.y + kStageCentreHeight}, kStageHalfHeight);
  // The arrows hang on the panel around the showcase, so their offsets count from the panel's
  // edges.
  GameObject& stagePanel = showcase.transform().parent()->gameObject();
  const look::ButtonStyle arrow = look::button::kAction.Size(60);
  MakeButton(stagePanel, "Previous", At(kLeft, {14, 0}, {84, 130}), arrow, "<", [self] {
    if (self) self->SwitchVehicle(-1);
  });
  MakeButton(stagePanel, "Next", At(kRight, {-14, 0}, {84, 130}), arrow, ">", [self] {
    if (self) self->SwitchVehicle(1);
  });
  shop.vehicleName = &Label(root, "Vehicle Name", "", look::text::kPanelTitle.Align(ui::TextAnchor::MiddleLeft),
                            At(kTopLeft, {48, -516}, {460, 60}));
  // The pivot is the top right corner, so the box reaches left from x 772 to 512 and a longer
  // price grows towards the name.
  shop.vehiclePrice = &Label(root, "Vehicle Price", "", look::text::kBalance.Size(font::kHeadline),
                             {kTopLeft, {1, 1}, {772, -516}, {260, 60}});

  GameObject& statsPanel = Node("Statistics", root, At(kTopRight, {-40, -110}, {440, 400}));
  Panel(statsPanel).raycastTarget = false;
  // Rows are 92 high and step down by 96, so the four take 380 of the panel's 400. A fifth would
  // need a taller panel or a smaller step.
  shop.speedStat = &StatRow(statsPanel, "Speed", -8);
  shop.massStat = &StatRow(statsPanel, "Mass", -104);
  shop.suspensionStat = &StatRow(statsPanel, "Suspension", -200);
  shop.powerStat = &StatRow(statsPanel, "Power", -296);

  // Buy the shown vehicle, or ride it when it is owned.
  ui::Button& buy =
      MakeButton(root, "Purchase Button", At(kBottomLeft, {40, 32}, {340, 96}), look::button::kFace, "", [self] {
        if (self) self->PurchaseButtonClick();
      });
  auto& purchase = buy.gameObject().AddComponent<OutfitPurchaseButton>();
  // Both faces lie over the same button and differ only in colour and caption, so the state has to
  // decide which one shows. The click handler is shared too: PurchaseButtonClick gets no hint of
  // which face was pressed.
  purchase.lockedGroup = &Face(buy.gameObject(), "Locked", look::kBuy, "BUY");
  purchase.unlockedGroup = &Face(buy.gameObject(), "Unlocked", look::kGo, "RIDE");
  purchase.SetState(OutfitPurchaseButtonState::unlocked);
  shop.vehiclePurchaseButton = &purchase;

  // Nitro: buy it, then switch it on and off.
  ui::Button& nitroButton =
      MakeButton(root, "Nitro Button", At(kBottomLeft, {400, 32}, {340, 96}), look::button::kFace, "", [self] {
        if (self) self->NitroButtonClick();
      });
  auto& nitro = nitroButton.gameObject().AddComponent<NitroPurchaseButton>();
  // The caption moves up 16 to make room for the price. In the 96 high button it then spans 42 to
  // 86, and the price spans 6 to 42, so the two just meet.
  GameObject& nitroLocked = Face(nitroButton.gameObject(), "Locked", look::kNitro, "BUY NITRO", nullptr, 16);
  nitro.priceText =
      &Label(nitroLocked, "Price", "", look::TextStyle{font::kStrip, look::kOnGold}, At(kBottom, {0, 6}, {320, 36}));
  nitro.lockedGroup = &nitroLocked;
  nitro.unlockedUnusedGroup = &Face(nitroButton.gameObject(), "Unused", look::kNeutral, "NITRO: OFF");
  ui::Text* usedCaption = nullptr;
  nitro.unlockedUsedGroup = &Face(nitroButton.gameObject(), "Used", look::kNitro, "NITRO: ON", &usedCaption);
  nitro.unlockedText = usedCaption;
  nitro.unavailableGroup = &Face(nitroButton.gameObject(), "Unavailable", look::kPanel, "NO NITRO");
  // Starts without nitro, which agrees with the first vehicle on offer, whose nitro price is 0.
  nitro.SetState(NitroPurchaseButtonState::unavailable);
  shop.nitroPurchaseButton = &nitro;

  FinishShop(root, windows);
  return shop;
}

}  // namespace sh::content
