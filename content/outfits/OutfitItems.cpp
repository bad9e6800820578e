/*
 * Builds the catalogue of wearable pieces: three units for head, body and legs, whose entries
 * carry an id, a price and, except for the bare choice, a template that draws the piece from flat
 * shapes. OutfitUnits lists the entries, and Template wraps a drawing function so that it runs
 * when an instance is made, not when the catalogue is. A drawing function first puts an item
 * component with its limb's name on the root, then draws there and adds child nodes for further
 * limbs. Positions are in the space of the limb each node is meant for.
 */
#include "content/outfits/OutfitItems.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "outfits/OutfitItem.h"

namespace sh::content {
namespace {

using eng::Color;
using eng::GameObject;
using eng::SpriteRenderer;
using eng::SpriteShape;
using eng::Vec2;

// Sorting offsets from the limb's drawing order: the outline under the fill, details after the
// fill (same order, drawn in creation order).
constexpr int kOutline = 1, kFill = 2;
// A cape hangs behind the trunk: just below the pelvis, above the far leg and arm.
constexpr int kBehindOutline = -2, kBehindFill = -1;
constexpr float kEdge = 0.022f;  // outline thickness, world units

// The result is fully opaque, whatever the alpha of c.
Color Darker(Color c, float k = 0.55f) { return {c.r * k, c.g * k, c.b * k, 1}; }

SpriteRenderer& Sprite(GameObject& parent, const std::string& name, SpriteShape shape, Vec2 at, Vec2 size,
                       float angle, Color color, int order) {
  GameObject& o = eng::CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition({at.x, at.y, 0});
  if (angle != 0) o.transform().SetLocalRotation(eng::Rz(angle));
  auto& s = o.AddComponent<SpriteRenderer>();
  s.shape = shape;
  s.size = size;
  s.color = color;
  s.sortingOrder = order;
  // Rounds by 30% of the shorter side, so a piece's outline gets a larger radius than its fill:
  // for the cap's 0.05 brim, 0.028 against 0.015.
  if (shape == SpriteShape::RoundedBox) s.cornerRadius = std::min(size.x, size.y) * 0.3f;
  return s;
}

// A shape with its darker outline.
void Piece(GameObject& parent, SpriteShape shape, Vec2 at, Vec2 size, Color color, float angle = 0,
           bool behind = false) {
  // The edge is added on both sides, hence twice. Outlines sort below the fills of the whole limb,
  // so where two pieces overlap the outline shows around the pair and not across the join.
  Sprite(parent, "Outline", shape, at, {size.x + 2 * kEdge, size.y + 2 * kEdge}, angle, Darker(color),
         behind ? kBehindOutline : kOutline);
  Sprite(parent, "Fill", shape, at, size, angle, color, behind ? kBehindFill : kFill);
}

// A polygon with a darker rim.
void PolygonPiece(GameObject& parent, std::vector<Vec2> points, Color color, bool behind = false) {
  // Unlike in Piece, the rim has the fill's own sorting order and must be created after it to
  // show. The fill takes its copy of the points before the first is repeated at the end, which
  // closes the line.
  auto& fill = Sprite(parent, "Fill", SpriteShape::Polygon, {}, {1, 1}, 0, color, behind ? kBehindFill : kFill);
  fill.points = points;
  points.push_back(points.front());
  auto& rim = Sprite(parent, "Rim", SpriteShape::Line, {}, {1, 1}, 0, Darker(color), behind ? kBehindFill : kFill);
  rim.points = std::move(points);
  rim.lineWidth = kEdge * 1.4f;
}

// A detail drawn over the fill, without an outline.
void Detail(GameObject& parent, SpriteShape shape, Vec2 at, Vec2 size, Color color, float angle = 0) {
  Sprite(parent, "Detail", shape, at, size, angle, color, kFill);
}

// The points of a dome over the head: a half ellipse on the line x = base.
std::vector<Vec2> Dome(float base, float height, float halfWidth) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= 16; ++i) {
    // In the head's space x is up, so the arc starts at the front edge, rises and ends at the
    // back: the cap's dome goes from (0.02, -0.15) over (0.17, 0) to (0.02, 0.15).
    const float t = static_cast<float>(M_PI) * static_cast<float>(i) / 16.f;
    pts.push_back({base + height * std::sin(t), -halfWidth * std::cos(t)});
  }
  return pts;
}

template <class Item>
Item& ItemRoot(GameObject& root, const char* limb, bool showParent = true) {
  auto& item = root.AddComponent<Item>();
  item.targetLimbName = limb;
  item.showParentGraphics = showParent;
  return item;
}

// A sub-item: a child node of the main piece on its own limb.
OutfitItem& SubItem(GameObject& main, const char* limb, const std::function<void(GameObject&)>& draw) {
  GameObject& o = eng::CreateObject(std::string(limb) + "_item", &main.transform());
  auto& item = o.AddComponent<OutfitItem>();
  item.targetLimbName = limb;
  // Runs at once, before SubItem returns, so the callers' lambdas can capture their locals by
  // reference.
  draw(o);
  return item;
}

eng::Prefab Template(const char* name, std::function<void(GameObject&)> build) {
  // The builder is moved into the template and runs for each instance. The scope keeps the item
  // from waking half filled, since ItemRoot adds the component before its limb name and sub-item
  // pointers are set.
  return {name, [build = std::move(build)](GameObject& root) {
            eng::Engine::BuildScope scope;
            build(root);
          }};
}

// ---- Head (x up, +y back, origin at the head's centre; the head's radius is 0.13) ----

void Cap(GameObject& root) {
  ItemRoot<HelmetItem>(root, "head");
  const Color red = Color::Hex(0xE53935);
  // Spans y from -0.285 to -0.115 and so tucks 0.035 under the dome, whose edge is at -0.15; the
  // dome is made later and covers the join.
  Piece(root, SpriteShape::RoundedBox, {0.035f, -0.2f}, {0.05f, 0.17f}, red);  // the brim, to the front
  PolygonPiece(root, Dome(0.02f, 0.15f, 0.15f), red);
  // A button on the dome's peak: 0.02 + 0.15 = 0.17.
  Detail(root, SpriteShape::Circle, {0.17f, 0}, {0.05f, 0.05f}, Color::Hex(0xFFFFFF));
}

void Helmet(GameObject& root) {
  // A full-face helmet: it replaces the head's disc.
  ItemRoot<HelmetItem>(root, "head", false);
  Piece(root, SpriteShape::Circle, {0.01f, 0}, {0.31f, 0.31f}, Color::Hex(0xFDD835));
  Detail(root, SpriteShape::RoundedBox, {0.0f, -0.085f}, {0.1f, 0.15f}, Color::Hex(0x0D47A1));  // visor
  Detail(root, SpriteShape::RoundedBox, {0.1f, 0.02f}, {0.05f, 0.22f}, Color::Hex(0xE53935));   // stripe
}

void Crown(GameObject& root) {
  ItemRoot<HelmetItem>(root, "head");
  PolygonPiece(root,
               {{0.09f, -0.13f}, {0.3f, -0.15f}, {0.19f, -0.07f}, {0.32f, 0.f}, {0.19f, 0.07f}, {0.3f, 0.15f},
                {0.09f, 0.13f}},
               Color::Hex(0xFFC93C));
  Detail(root, SpriteShape::Circle, {0.13f, 0}, {0.055f, 0.055f}, Color::Hex(0xD81B60));
  Detail(root, SpriteShape::Circle, {0.13f, -0.085f}, {0.04f, 0.04f}, Color::Hex(0x1E88E5));
  Detail(root, SpriteShape::Circle, {0.13f, 0.085f}, {0.04f, 0.04f}, Color::Hex(0x43A047));
}

void VikingHelmet(GameObject& root) {
  ItemRoot<HelmetItem>(root, "head");
  const Color horn = Color::Hex(0xF5E6C8);
  // The horns come first: the dome has the same sorting order and is drawn over their roots, so
  // they seem to grow out of the helmet.
  PolygonPiece(root, {{0.06f, -0.1f}, {0.2f, -0.2f}, {0.33f, -0.2f}, {0.18f, -0.14f}, {0.12f, -0.07f}}, horn);
  PolygonPiece(root, {{0.06f, 0.1f}, {0.2f, 0.2f}, {0.33f, 0.2f}, {0.18f, 0.14f}, {0.12f, 0.07f}}, horn);
  PolygonPiece(root, Dome(0.01f, 0.16f, 0.155f), Color::Hex(0x90A4AE));
  Piece(root, SpriteShape::RoundedBox, {0.03f, 0}, {0.05f, 0.32f}, Color::Hex(0x8D6E63));  // band
  Detail(root, SpriteShape::RoundedBox, {-0.03f, -0.1f}, {0.11f, 0.035f}, Color::Hex(0x90A4AE));  // nose guard
}

// ---- Body (trunk: x up, +y back; arms: x along the bone, +y forward) ----

struct Trunk {
  Vec2 pelvisAt, pelvisSize;  // spine0: from the hips (x = -0.09) up
  Vec2 midAt, midSize;        // spine1
  Vec2 chestAt, chestSize;    // spine2
};
constexpr Trunk kShirtTrunk{{0.03f, 0}, {0.17f, 0.25f}, {0, 0}, {0.22f, 0.26f}, {0.0f, 0}, {0.24f, 0.27f}};

ChestItem& Chest(GameObject& root, const Trunk& t, Color color) {
  // The pelvis is drawn on the root and the other two parts on sub-items, so each follows its own
  // spine limb and the garment bends with the body.
  auto& chest = ItemRoot<ChestItem>(root, "spine0");
  Piece(root, SpriteShape::RoundedBox, t.pelvisAt, t.pelvisSize, color);
  chest.spine1Item = &SubItem(root, "spine1", [&](GameObject& o) { Piece(o, SpriteShape::RoundedBox, t.midAt, t.midSize, color); });
  chest.spine2Item = &SubItem(root, "spine2", [&](GameObject& o) { Piece(o, SpriteShape::RoundedBox, t.chestAt, t.chestSize, color); });
  return chest;
}

// Sleeves on both arms: the upper arm (from the shoulder at x = -0.145) and, when long, the forearm.
void Sleeves(ChestItem& chest, GameObject& root, Color color, bool longSleeves) {
  // Centre and length change together so that both kinds cover the shoulder: a short sleeve runs
  // from -0.17 to 0.05, a long one from -0.21 to 0.21.
  auto upper = [&](GameObject& o) { Piece(o, SpriteShape::Capsule, {longSleeves ? 0.f : -0.06f, 0}, {longSleeves ? 0.42f : 0.22f, 0.165f}, color); };
  chest.rarm1Item = &SubItem(root, "rarm1", upper);
  chest.larm1Item = &SubItem(root, "larm1", upper);
  if (!longSleeves) return;
  auto fore = [&](GameObject& o) { Piece(o, SpriteShape::Capsule, {-0.02f, 0}, {0.36f, 0.15f}, color); };
  chest.rarm2Item = &SubItem(root, "rarm2", fore);
  chest.larm2Item = &SubItem(root, "larm2", fore);
}

void TShirt(GameObject& root) {
  const Color blue = Color::Hex(0x1E88E5);
  ChestItem& chest = Chest(root, kShirtTrunk, blue);
  Sleeves(chest, root, blue, false);
  // Drawn on the chest's sub-item, not on the root, so that the badge moves with the chest; the
  // negative y puts it toward the front.
  if (chest.spine2Item) Detail(chest.spine2Item->gameObject(), SpriteShape::Circle, {0.0f, -0.05f}, {0.09f, 0.09f}, Color::Hex(0xFFFFFF));
}

void ArmourVest(GameObject& root) {
  const Color steel = Color::Hex(0x607D8B);
  const Trunk vest{{0.03f, 0}, {0.18f, 0.29f}, {0, 0}, {0.23f, 0.3f}, {0.01f, 0}, {0.25f, 0.31f}};
  ChestItem& chest = Chest(root, vest, steel);
  auto pad = [&](GameObject& o) {
    // Runs from -0.18 to -0.02, over the shoulder joint only; the vest adds nothing to the
    // forearms.
    Piece(o, SpriteShape::RoundedBox, {-0.1f, 0}, {0.16f, 0.2f}, Color::Hex(0x455A64));
  };
  chest.rarm1Item = &SubItem(root, "rarm1", pad);
  chest.larm1Item = &SubItem(root, "larm1", pad);
  GameObject& plate = chest.spine2Item->gameObject();
  Detail(plate, SpriteShape::RoundedBox, {0.0f, -0.06f}, {0.12f, 0.1f}, Color::Hex(0x90A4AE));
  for (float x : {-0.08f, 0.08f}) Detail(plate, SpriteShape::Circle, {x, -0.12f}, {0.03f, 0.03f}, Color::Hex(0xCFD8DC));
  Detail(chest.spine1Item->gameObject(), SpriteShape::RoundedBox, {0, 0}, {0.04f, 0.3f}, Color::Hex(0x37474F));
}

// The cape is drawn on the root and so follows the pelvis limb alone, though it reaches up to the
// shoulders. Its negative sorting offsets keep it behind the suit whatever the creation order.
void HeroSuit(GameObject& root) {
  const Color red = Color::Hex(0xD32F2F), blue = Color::Hex(0x1565C0);
  // The cape first: it hangs from the shoulders (x = 0.44 above the pelvis's middle) behind the body.
  PolygonPiece(root, {{0.44f, 0.02f}, {0.44f, 0.13f}, {-0.5f, 0.38f}, {-0.6f, 0.06f}}, Color::Hex(0xB71C1C), true);
  const Trunk suit{{0.03f, 0}, {0.17f, 0.25f}, {0, 0}, {0.22f, 0.26f}, {0.0f, 0}, {0.24f, 0.27f}};
  ChestItem& chest = Chest(root, suit, blue);
  Sleeves(chest, root, red, true);
  // Yellow belt and the chest emblem.
  Detail(root, SpriteShape::RoundedBox, {0.06f, 0}, {0.05f, 0.26f}, Color::Hex(0xFFD600));
  GameObject& chestPlate = chest.spine2Item->gameObject();
  PolygonPiece(chestPlate, {{0.09f, -0.13f}, {0.09f, -0.01f}, {-0.06f, -0.07f}}, Color::Hex(0xFFD600));
}

// ---- Legs (x along the bone from the joint, +y forward; feet: x to the toes, +y up) ----

LegsItem& Legs(GameObject& root, const std::function<void(GameObject&)>& thigh,
               const std::function<void(GameObject&)>& shin, const std::function<void(GameObject&)>& foot) {
  // The right thigh is the item's root, so it is drawn there directly and the other limbs become
  // sub-items; left and right share one drawing function. An empty shin or foot leaves its pair of
  // pointers untouched, but thigh is called without a test and must be given.
  auto& legs = ItemRoot<LegsItem>(root, "rleg1");
  thigh(root);
  legs.lleg1Item = &SubItem(root, "lleg1", thigh);
  if (shin) {
    legs.rleg2Item = &SubItem(root, "rleg2", shin);
    legs.lleg2Item = &SubItem(root, "lleg2", shin);
  }
  if (foot) {
    legs.rleg3Item = &SubItem(root, "rleg3", foot);
    legs.lleg3Item = &SubItem(root, "lleg3", foot);
  }
  return legs;
}

void Jeans(GameObject& root) {
  const Color denim = Color::Hex(0x3949AB);
  Legs(
      root, [&](GameObject& o) { Piece(o, SpriteShape::Capsule, {0, 0}, {0.6f, 0.2f}, denim); },
      [&](GameObject& o) {
        Piece(o, SpriteShape::Capsule, {-0.03f, 0}, {0.5f, 0.185f}, denim);
        Detail(o, SpriteShape::RoundedBox, {0.17f, 0}, {0.05f, 0.19f}, Color::Hex(0x5C6BC0));  // turn-up
      },
      {});
}

void Shorts(GameObject& root) {
  const Color khaki = Color::Hex(0xC8A165);
  // Runs from -0.3 to 0.1: the same top as the thigh of the jeans, which goes on to 0.3. The two
  // empty functions leave shins and feet bare.
  Legs(root, [&](GameObject& o) { Piece(o, SpriteShape::RoundedBox, {-0.1f, 0}, {0.4f, 0.22f}, khaki); }, {}, {});
}

void ArmourLeggings(GameObject& root) {
  const Color steel = Color::Hex(0x78909C);
  Legs(
      root,
      [&](GameObject& o) {
        Piece(o, SpriteShape::RoundedBox, {-0.02f, 0}, {0.52f, 0.21f}, steel);
        // Reaches 0.295, past the thigh plate's end at 0.24, so the cap juts over the knee.
        Piece(o, SpriteShape::Circle, {0.22f, 0.02f}, {0.15f, 0.15f}, Color::Hex(0xB0BEC5));  // knee
      },
      [&](GameObject& o) { Piece(o, SpriteShape::RoundedBox, {-0.02f, 0}, {0.44f, 0.19f}, steel); },
      [&](GameObject& o) { Piece(o, SpriteShape::RoundedBox, {0.01f, 0.005f}, {0.3f, 0.14f}, Color::Hex(0x4E342E)); });
}

// Without a prefab the template stays empty, as in the bare choice that opens each unit.
OutfitItemData Item(int id, const char* name, int price, eng::Prefab prefab = {}) {
  OutfitItemData d;
  d.outfitItemName = name;
  d.outfitItemID = id;
  d.price = price;
  d.outfitTemplate = std::move(prefab);
  return d;
}

OutfitItemsUnit Unit(const char* name, std::vector<OutfitItemData> items) {
  OutfitItemsUnit u;
  u.unitName = name;
  u.items = std::move(items);
  // This is the number of items, the bare choice included: the head's ids 0 to 4 give 5, one above
  // the highest id.
  u.maxItemID = static_cast<int>(u.items.size());
  return u;
}

}  // namespace

// Position is the key: a unit's place is the unitID that OutfitTemplates takes (0 head, 1 body, 2
// legs), and an item's id repeats its place within the unit. New entries belong at the end, or the
// existing numbers come to mean other items.
std::vector<OutfitItemsUnit> OutfitUnits() {
  return {
      Unit("head", {Item(0, "No hat", 0), Item(1, "Cap", 300, Template("OutfitCap", Cap)),
                    Item(2, "Helmet", 800, Template("OutfitHelmet", Helmet)),
                    Item(3, "Crown", 2000, Template("OutfitCrown", Crown)),
                    Item(4, "Viking helmet", 3500, Template("OutfitVikingHelmet", VikingHelmet))}),
      Unit("body", {Item(0, "No shirt", 0), Item(1, "T-shirt", 400, Template("OutfitTShirt", TShirt)),
                    Item(2, "Armour vest", 1200, Template("OutfitArmourVest", ArmourVest)),
                    Item(3, "Superhero suit", 3000, Template("OutfitHeroSuit", HeroSuit))}),
      Unit("legs", {Item(0, "No trousers", 0), Item(1, "Jeans", 400, Template("OutfitJeans", Jeans)),
                    Item(2, "Shorts", 600, Template("OutfitShorts", Shorts)),
                    Item(3, "Armour leggings", 1500, Template("OutfitArmourLeggings", ArmourLeggings))}),
  };
}

// Bare choices have no slot in the result, so an index is not an item id: for the head, ids 1 to 4
// are at 0 to 3. An unknown unit gives an empty list. The catalogue is built afresh on each call.
std::vector<eng::Prefab> OutfitTemplates(int unitID) {
  std::vector<eng::Prefab> out;
  const std::vector<OutfitItemsUnit> units = OutfitUnits();
  if (unitID < 0 || unitID >= static_cast<int>(units.size())) return out;
  for (const OutfitItemData& d : units[static_cast<size_t>(unitID)].items)
    if (d.outfitTemplate) out.push_back(d.outfitTemplate);
  return out;
}

}  // namespace sh::content
