// The goal objects: the bow target, the soccer ball and goal, the basketball hoop, the rings and
// the giant's cage.
#include <cmath>
#include <memory>

#include "content/objects/ObjectArt.h"
#include "content/objects/ObjectLayers.h"
#include "content/objects/ObjectPrefabs.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Text.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "levels/BasketballRing.h"
#include "levels/BowTarget.h"
#include "levels/GiantCage.h"
#include "levels/SimpleRing.h"
#include "levels/SoccerBall.h"

namespace content::objects {

using eng::Color;
using eng::SpriteShape;
using eng::Vec2;
using eng::Vec3;

namespace {

constexpr Color kWood = Color::Hex(0x8D5A2B);
constexpr Color kMetal = Color::Hex(0x9AA5B1);
constexpr Color kWhite = Color::Hex(0xF5F5F5);

eng::BoxCollider& Box(eng::GameObject& o, Vec2 size, Vec3 centre = {}, bool trigger = false) {
  auto& b = o.AddComponent<eng::BoxCollider>();
  b.SetSize({size.x, size.y, 1});
  b.SetCenter(centre);
  b.SetIsTrigger(trigger);
  return b;
}

// A child node holding a collider at a local offset.
eng::BoxCollider& BoxPart(eng::GameObject& parent, const std::string& name, Vec2 size, Vec3 offset, bool trigger = false) {
  // The offset goes on the node and the box stays centred on it, so a component added to the
  // returned collider's gameObject() sits at the box's middle. The goal, the hoop and the cage put
  // their logic on trigger nodes in this way.
  eng::GameObject& o = eng::CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition(offset);
  return Box(o, size, {}, trigger);
}

// Half an ellipse as a polyline: the right half (front) or the left half (back).
std::vector<Vec2> HalfEllipse(float rx, float ry, bool right) {
  std::vector<Vec2> pts;
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    // The angle runs from -90 to 90 degrees, so both halves go from bottom to top and share their
    // end points: with rx = 0.576 and ry = 1.8 the right half starts at (0, -1.8), passes (0.576,
    // 0) at step 12 and ends at (0, 1.8).
    const float a = -1.5707963f + 3.1415927f * static_cast<float>(i) / kSteps;
    pts.push_back({(right ? 1.f : -1.f) * rx * std::cos(a), ry * std::sin(a)});
  }
  return pts;
}

}  // namespace

sh::BowTarget& BuildBowTarget(Vec3 centre, const BowTargetOptions& options) {
  eng::Engine::BuildScope scope;
  eng::GameObject& root = eng::CreateObject("BowTarget");
  root.transform().SetPosition(centre);
  // Added early but filled in at the end, once the parts it points to exist; the build scope must
  // stay open until then so that it wakes with its fields set.
  auto& target = root.AddComponent<sh::BowTarget>();
  const float r = options.radius;
  constexpr float kThickness = 0.5f;
  // The post down to the ground, behind the board.
  Outlined(root, "Post", SpriteShape::Rectangle, {0.3f, centre.y}, kWood, order::kBehind, 0.06f,
           {0.35f, -centre.y / 2, 0});
  // The board seen edge-on: straw back, then the painted face in bands on the left.
  auto& back = Outlined(root, "Board", SpriteShape::RoundedBox, {kThickness, 2 * r}, Color::Hex(0xE8C872), order::kFront,
                        0.07f);
  const Color bandColors[] = {Color::Hex(0xF4D03F), Color::Hex(0xE53935), Color::Hex(0x1E88E5), Color::Hex(0x263238)};
  // Counts down so that the widest band is made first and the narrower ones are drawn over it: at
  // radius 2 the heights are 4, 2.6, 1.4 and 0.48. The test comes before the decrement, which lets
  // the unsigned index reach 0 and stop.
  for (size_t i = options.bandFractions.size(); i-- > 0;) {
    const float h = 2 * r * options.bandFractions[i];
    Shape(root, "Band" + std::to_string(i), SpriteShape::Rectangle, {0.16f, h}, bandColors[i % 4], order::kFront + 1,
          {-kThickness / 2 + 0.08f, 0, 0});
  }
  auto& check = Box(root, {kThickness, 2 * r});
  eng::GameObject& centreObject = eng::CreateObject("Centre", &root.transform());
  centreObject.transform().SetLocalPosition({-kThickness / 2, 0, 0});

  // Entries run from the centre out, unlike the drawing loop above. At radius 2 they reach 0.24,
  // 0.7, 1.3 and 2 for 10, 5, 3 and 1 points; a band without a score, or a score without a band,
  // gets no entry.
  for (size_t i = 0; i < options.bandFractions.size() && i < options.bandScores.size(); ++i)
    target.scoreSpaces.push_back({r * options.bandFractions[i], bandColors[i % 4], options.bandScores[i]});
  target.scoreSpaces.front().color = Color::Hex(0xFFD23F);
  ResultLabel label = BuildResultLabel(root, "", kWhite);
  target.checkCollider = &check;
  target.overlayBowTargetPart = &back;
  target.scoreText = label.text;
  target.scoreCanvasAnimator = label.animator;
  target.centrePoint = &centreObject.transform();
  target.connectionMask = StickmanMask();
  target.connectionVelocityThreshold = options.connectionVelocityThreshold;
  return target;
}

sh::SoccerBall& BuildSoccerBall(Vec3 plinthTop, const SoccerOptions& options) {
  eng::Engine::BuildScope scope;
  // The plinth.
  eng::GameObject& plinth = eng::CreateObject("BallPlinth");
  // Half the height up puts the plinth's foot on y = 0. A top at y = 2 gives a middle at 1 and,
  // with the default radius, a ball centred at 2.45.
  plinth.transform().SetPosition({plinthTop.x, plinthTop.y / 2, plinthTop.z});
  Outlined(plinth, "Look", SpriteShape::RoundedBox, {1.2f, plinthTop.y}, Color::Hex(0x8E99A4), order::kProp);
  Box(plinth, {1.2f, plinthTop.y});

  eng::GameObject& ball = eng::CreateObject("SoccerBall");
  ball.SetLayer(PropsLayer());
  const float br = options.ballRadius;
  ball.transform().SetPosition({plinthTop.x, plinthTop.y + br, plinthTop.z});
  auto& rb = ball.AddComponent<eng::Rigidbody>();
  rb.SetMass(0.45f);
  // Kinematic, so neither gravity nor a knock moves the ball off the plinth while it waits;
  // SoccerBall gets the body as ballRB below.
  rb.SetIsKinematic(true);
  rb.SetAngularDrag(0.3f);
  auto& sphere = ball.AddComponent<eng::SphereCollider>();
  sphere.SetRadius(br);
  sphere.SetMaterial({0.5f, 0.5f, 0.6f});
  Outlined(ball, "Look", SpriteShape::Circle, {2 * br, 2 * br}, kWhite, order::kProp + 2, 0.06f);
  // Black patches so that the roll reads.
  for (int i = 0; i < 5; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 5;
    Shape(ball, "Patch", SpriteShape::Circle, {br * 0.55f, br * 0.55f}, Color::Hex(0x1B1B1E), order::kProp + 3,
          {std::cos(a) * br * 0.62f, std::sin(a) * br * 0.62f, 0});
  }
  Shape(ball, "Centre", SpriteShape::Circle, {br * 0.5f, br * 0.5f}, Color::Hex(0x1B1B1E), order::kProp + 3);
  // A wider trigger so that a stickman brushing past wakes the ball too.
  eng::GameObject& triggerObject = eng::CreateObject("WakeTrigger", &ball.transform());
  auto& trigger = triggerObject.AddComponent<eng::SphereCollider>();
  // At the default radius of 0.45 this reaches 0.99 from the ball's middle, 0.54 beyond its
  // surface. As a child of the ball it moves along with it.
  trigger.SetRadius(br * 2.2f);
  trigger.SetIsTrigger(true);

  auto& soccer = ball.AddComponent<sh::SoccerBall>();
  soccer.ballRB = &rb;
  soccer.activateMask = StickmanMask();
  soccer.activationDelay = options.activationDelay;
  soccer.focusCameraAfterActivate = options.focusCameraAfterActivate;
  soccer.triggerCollider = &trigger;
  return soccer;
}

sh::SoccerGoals& BuildSoccerGoals(Vec3 mouth, float width, float height) {
  eng::Engine::BuildScope scope;
  eng::GameObject& root = eng::CreateObject("SoccerGoals");
  root.transform().SetPosition(mouth);
  constexpr float kPost = 0.14f;
  // The net: a light grid behind the frame.
  Shape(root, "Net", SpriteShape::Rectangle, {width, height}, Color::Hex(0xFFFFFF, 0.35f), order::kBehind,
        {width / 2, height / 2, 0});
  // Seven lines each way divide the net into eighths, 0.375 by 0.3 at the default size; the outer
  // edges are left to the frame.
  for (int i = 1; i < 8; ++i) {
    auto& v = Shape(root, "NetV", SpriteShape::Line, {}, Color::Hex(0xE0E0E0), order::kBehind + 1);
    v.points = {{width * static_cast<float>(i) / 8, 0}, {width * static_cast<float>(i) / 8, height}};
    v.lineWidth = 0.03f;
    auto& h = Shape(root, "NetH", SpriteShape::Line, {}, Color::Hex(0xE0E0E0), order::kBehind + 1);
    h.points = {{0, height * static_cast<float>(i) / 8}, {width, height * static_cast<float>(i) / 8}};
    h.lineWidth = 0.03f;
  }
  // Only a picture: the front post gets no collider, since the ball comes in from the left and
  // must pass through it.
  Outlined(root, "FrontPost", SpriteShape::Rectangle, {kPost, height}, kWhite, order::kFront, 0.04f, {0, height / 2, 0});
  Outlined(root, "Crossbar", SpriteShape::Rectangle, {width, kPost}, kWhite, order::kFront, 0.04f, {width / 2, height, 0});
  Outlined(root, "BackPost", SpriteShape::Rectangle, {kPost, height}, kWhite, order::kBehind + 2, 0.04f,
           {width, height / 2, 0});
  // Solid crossbar and back, so the ball stays in; the trigger fills the mouth.
  BoxPart(root, "CrossbarCollider", {width, kPost}, {width / 2, height, 0});
  BoxPart(root, "BackCollider", {kPost, height}, {width, height / 2, 0});
  // By default this spans 0.4 to 3 across and 0.1 to 2.3 up, so a body must get 0.4 past the mouth
  // to touch it, and it ends short of the crossbar's underside at 2.33. The width must stay above
  // 0.4 and the height above 0.2.
  auto& mouthTrigger = BoxPart(root, "GoalTrigger", {width - 0.4f, height - 0.2f}, {width / 2 + 0.2f, height / 2, 0}, true);
  (void)mouthTrigger;
  auto& goals = mouthTrigger.gameObject().AddComponent<sh::SoccerGoals>();
  ResultLabel label = BuildResultLabel(root, "GOAL!", Color::Hex(0x7CFC7C));
  goals.goalCanvasAnimator = label.animator;
  return goals;
}

sh::BasketballRing& BuildBasketballRing(Vec3 rim, float rimWidth) {
  eng::Engine::BuildScope scope;
  eng::GameObject& root = eng::CreateObject("BasketballRing");
  root.transform().SetPosition(rim);
  // The pole's offset puts its foot at -rim.y, which is the ground: for a rim at y = 4 it is 5.4
  // tall with its middle at -1.3, so it runs from -4 to 1.4 above the rim.
  const float half = rimWidth / 2;
  // Pole and backboard on the right.
  Outlined(root, "Pole", SpriteShape::Rectangle, {0.22f, rim.y + 1.4f}, Color::Hex(0x546E7A), order::kBehind, 0.05f,
           {half + 0.9f, -(rim.y - 1.4f) / 2, 0});
  Outlined(root, "Backboard", SpriteShape::RoundedBox, {0.18f, 2.2f}, kWhite, order::kProp, 0.06f, {half + 0.3f, 0.8f, 0});
  BoxPart(root, "BackboardCollider", {0.18f, 2.2f}, {half + 0.3f, 0.8f, 0});
  // The rim, seen from the side, with its net below.
  Outlined(root, "RimFront", SpriteShape::Capsule, {0.2f, 0.2f}, Color::Hex(0xFF6D00), order::kFront, 0.04f, {-half, 0, 0});
  auto& rimBar = Shape(root, "Rim", SpriteShape::Line, {}, Color::Hex(0xFF6D00), order::kFront);
  rimBar.points = {{-half, 0}, {half + 0.2f, 0}};
  rimBar.lineWidth = 0.1f;
  for (int i = 0; i <= 4; ++i) {
    const float x = -half + rimWidth * static_cast<float>(i) / 4;
    auto& cord = Shape(root, "Net", SpriteShape::Line, {}, kWhite, order::kFront - 1);
    // The lower end is pulled in to 0.6 of its x, so the net narrows downward: at the default
    // width the outer cords go from 0.7 to 0.42 either side.
    cord.points = {{x, 0}, {x * 0.6f, -0.9f}};
    cord.lineWidth = 0.035f;
  }
  // The front edge of the rim is solid (the body can bounce off it); the hoop's inside is the trigger.
  BoxPart(root, "RimEdge", {0.18f, 0.18f}, {-half, 0, 0});
  // At the default width it covers -0.4 to 0.6 across and -0.55 to -0.05 up, wholly below the rim
  // line and clear of the solid edge, so touching the rim from above is not enough. The width must
  // stay above 0.4.
  auto& trigger = BoxPart(root, "HoopTrigger", {rimWidth - 0.4f, 0.5f}, {0.1f, -0.3f, 0}, true);
  auto& ring = trigger.gameObject().AddComponent<sh::BasketballRing>();
  ring.activateMask = StickmanMask();
  ResultLabel label = BuildResultLabel(root, "DUNK!", Color::Hex(0xFFB300));
  ring.goalCanvasAnimator = label.animator;
  return ring;
}

namespace {

// Works for a Ring type that has the fields set below. The two halves get different drawing orders
// so that a body drawn between them seems to pass through the ring. Nothing built here is solid:
// the one collider is a trigger as high as the opening.
template <class Ring>
Ring& BuildRing(Vec3 centre, const RingOptions& options, const char* name) {
  eng::Engine::BuildScope scope;
  eng::GameObject& root = eng::CreateObject(name);
  root.transform().SetPosition(centre);
  // A height of 3.2 gives ry = 1.8 and rx = 0.576. The extra 0.2 makes room for the line's own
  // width: the coloured line's inner edge is at 1.65, just outside the opening's half height of
  // 1.6.
  const float ry = options.height / 2 + 0.2f, rx = ry * 0.32f;
  auto& backOutline = Shape(root, "BackOutline", SpriteShape::Line, {}, Darker(options.color), order::kBehind - 1);
  backOutline.points = HalfEllipse(rx, ry, false);
  // Wider than the 0.3 coloured line over it, which leaves 0.06 of the darker colour showing on
  // each side.
  backOutline.lineWidth = 0.42f;
  auto& back = Shape(root, "Back", SpriteShape::Line, {}, options.color, order::kBehind);
  back.points = backOutline.points;
  back.lineWidth = 0.3f;
  auto& frontOutline = Shape(root, "FrontOutline", SpriteShape::Line, {}, Darker(options.color), order::kFront - 1);
  frontOutline.points = HalfEllipse(rx, ry, true);
  frontOutline.lineWidth = 0.42f;
  auto& front = Shape(root, "Front", SpriteShape::Line, {}, options.color, order::kFront);
  front.points = frontOutline.points;
  front.lineWidth = 0.3f;
  Box(root, {0.5f, options.height}, {}, true);
  auto& ring = root.AddComponent<Ring>();
  ring.front = &front;
  ring.back = &back;
  ring.frontDefaultColor = ring.backDefaultColor = options.color;
  ring.frontActivatedColor = ring.backActivatedColor = options.activatedColor;
  ring.activationMask = StickmanMask();
  return ring;
}

}  // namespace

sh::SimpleRing& BuildSimpleRing(Vec3 centre, const RingOptions& options) {
  return BuildRing<sh::SimpleRing>(centre, options, "SimpleRing");
}

sh::FiredRing& BuildFiredRing(Vec3 centre, const FiredRingOptions& options) {
  sh::FiredRing& ring = BuildRing<sh::FiredRing>(centre, options.ring, "FiredRing");
  ring.fireParticlesCount = options.fireParticlesCount;
  // The address is kept, so the template that Flame() refers to must outlive the ring.
  ring.fireParticleTemplate = &Flame();
  // Flames all round the rim.
  const float ry = options.ring.height / 2 + 0.2f, rx = ry * 0.32f;
  for (int i = 0; i < 8; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 8;
    eng::GameObject& f = eng::Instantiate(Flame(), centre + Vec3{rx * std::cos(a), ry * std::sin(a), 0},
                                          eng::Quat::identity(), &ring.transform());
    f.SetName("RimFlame");
  }
  return ring;
}

namespace {

// The swinging arm's middle angle: forward (to the left) and down.
constexpr float kArmRest = -125;

// The first and last keys are equal so that the loop has no jump: 35 degrees and 2.4 seconds give
// -160 at 0, -90 (straight down) at 1.2 and -160 again at 2.4. The curve finds its target by the
// name "Shoulder", so BuildGiantCage must keep a node of that name under the animator's object.
std::shared_ptr<eng::AnimationClip> SwingClip(float degrees, float seconds) {
  auto clip = std::make_shared<eng::AnimationClip>();
  clip->name = "swing";
  clip->loop = true;
  clip->length = seconds;
  // The arm reaches forward and down toward the run-up and swings about that.
  clip->SetCurve("Shoulder", eng::AnimProperty::RotationZ,
                 eng::AnimationCurve(std::vector<eng::Keyframe>{{0, kArmRest - degrees, 0, 0},
                                                                {seconds / 2, kArmRest + degrees, 0, 0},
                                                                {seconds, kArmRest - degrees, 0, 0}}));
  return clip;
}

}  // namespace

sh::GiantCage& BuildGiantCage(Vec3 feet, const GiantCageOptions& options) {
  eng::Engine::BuildScope scope;
  const float h = options.giantHeight, w = h * 0.09f;
  constexpr Color kGiant = Color::Hex(0x4A148C);
  eng::GameObject& giant = eng::CreateObject("Giant");
  giant.transform().SetPosition(feet);
  // Draws a limb as a thick line in the parent's own space, so the right arm turns with the
  // shoulder node.
  auto limb = [&](const std::string& name, Vec2 a, Vec2 b, eng::GameObject& parent, int order) {
    auto& s = Shape(parent, name, SpriteShape::Line, {}, kGiant, order);
    s.points = {a, b};
    s.lineWidth = w;
    return &s;
  };
  const float hip = h * 0.48f, shoulder = h * 0.8f;
  limb("LegL", {-h * 0.1f, 0}, {0, hip}, giant, order::kBehind - 5);
  limb("LegR", {h * 0.1f, 0}, {0, hip}, giant, order::kBehind - 5);
  limb("Trunk", {0, hip}, {0, shoulder}, giant, order::kBehind - 5);
  limb("ArmL", {0, shoulder}, {h * 0.16f, h * 0.52f}, giant, order::kBehind - 6);  // the other arm, behind
  Shape(giant, "Head", SpriteShape::Circle, {h * 0.16f, h * 0.16f}, kGiant, order::kBehind - 5, {0, shoulder + h * 0.1f, 0});
  eng::GameObject& shoulderNode = eng::CreateObject("Shoulder", &giant.transform());
  shoulderNode.transform().SetLocalPosition({0, shoulder, 0});
  // This is the swing clip's first key, so the hand is already where the animation starts. The
  // anchor and the cage are placed from the hand's position below and would be jerked at the start
  // if the two differed.
  shoulderNode.transform().SetLocalRotation(eng::Rz(kArmRest - options.swingDegrees));
  // At height 12 the arm is 4.32 long. When it points straight down the hand is at 5.28, and a
  // cage of size 3 hanging plumb on its 1.2 rope has its floor 1.08 above the feet; a larger cage
  // or a smaller giant eats into that gap.
  const float armLength = h * 0.36f;
  limb("ArmR", {0, 0}, {armLength, 0}, shoulderNode, order::kBehind - 4);
  eng::GameObject& hand = eng::CreateObject("Hand", &shoulderNode.transform());
  hand.transform().SetLocalPosition({armLength, 0, 0});
  auto& animator = giant.AddComponent<eng::Animator>();
  animator.AddState("swing", SwingClip(options.swingDegrees, options.swingSeconds));
  animator.Play("swing");

  // The anchor follows the hand; the cage hangs from it on a rope (a hinge).
  eng::GameObject& anchorObject = eng::CreateObject("CageAnchor");
  // A body of its own, not a child of the hand; GiantCage is given both. It is kinematic so that
  // the cage's weight cannot pull it down.
  anchorObject.transform().SetPosition(hand.transform().position());
  auto& anchor = anchorObject.AddComponent<eng::Rigidbody>();
  anchor.SetIsKinematic(true);

  const float s = options.cageSize, rope = 1.2f;
  eng::GameObject& cage = eng::CreateObject("Cage");
  cage.SetLayer(PropsLayer());
  // The rope plus half the cage below the hand, so that the hinge point, s / 2 + rope in the
  // cage's space, falls on the anchor: 1.5 + 1.2 = 2.7 by default.
  cage.transform().SetPosition(hand.transform().position() - Vec3{0, rope + s / 2, 0});
  auto& body = cage.AddComponent<eng::Rigidbody>();
  body.SetMass(30);  // iron: a flying stickman rocks it, never flings it
  // Its rope rubs on the giant's fist: once the giant stops, the swing dies down within seconds
  // and the caught stickman comes to rest (a freely swinging cage kept him moving for good).
  body.SetAngularDrag(2.5f);
  constexpr float kBar = 0.14f;
  constexpr Color kCage = Color::Hex(0x37474F);
  auto& ropeLook = Shape(cage, "Rope", SpriteShape::Line, {}, Color::Hex(0x6D4C41), order::kBehind);
  ropeLook.points = {{0, s / 2}, {0, s / 2 + rope}};
  ropeLook.lineWidth = 0.08f;
  Outlined(cage, "Roof", SpriteShape::Rectangle, {s, kBar}, kCage, order::kFront, 0.04f, {0, s / 2, 0});
  Outlined(cage, "Floor", SpriteShape::Rectangle, {s, kBar}, kCage, order::kFront, 0.04f, {0, -s / 2, 0});
  Outlined(cage, "Back", SpriteShape::Rectangle, {kBar, s}, kCage, order::kFront, 0.04f, {s / 2, 0, 0});
  for (int i = 1; i < 5; ++i)
    Shape(cage, "Bar", SpriteShape::Rectangle, {0.05f, s}, kMetal, order::kFront - 2, {-s / 2 + s * static_cast<float>(i) / 5, 0, 0});
  // The left side has no wall of its own; the door's box closes it.
  BoxPart(cage, "RoofCollider", {s, kBar}, {0, s / 2, 0});
  BoxPart(cage, "FloorCollider", {s, kBar}, {0, -s / 2, 0});
  BoxPart(cage, "BackCollider", {kBar, s}, {s / 2, 0, 0});
  // The door hangs from the roof's left end, swung up and open (-100 degrees) until it shuts (0).
  eng::GameObject& door = eng::CreateObject("Door", &cage.transform());
  // The node is the pivot at the roof's end, and the look and box hang half a door below it, so
  // turning the node swings the whole door. At -100 degrees it points left and slightly up: a door
  // 3 long has its tip 2.95 left of the pivot and 0.52 above it.
  door.transform().SetLocalPosition({-s / 2, s / 2, 0});
  Outlined(door, "Look", SpriteShape::Rectangle, {kBar, s}, Color::Hex(0xFFB300), order::kFront + 1, 0.04f, {0, -s / 2, 0});
  Box(door, {kBar, s}, {0, -s / 2, 0});
  door.transform().SetLocalRotation(eng::Rz(-100));
  // By default it starts 0.4 in from the doorway, at -1.1, and a stickman must get that far inside
  // to touch it. The cage must be larger than 0.6.
  auto& inside = BoxPart(cage, "Inside", {s - 0.6f, s - 0.6f}, {0.1f, 0, 0}, true);

  auto& hinge = cage.AddComponent<eng::HingeJoint>();
  hinge.SetConnectedBody(&anchor);
  hinge.SetAnchor({0, s / 2 + rope, 0});

  auto& giantCage = inside.gameObject().AddComponent<sh::GiantCage>();
  giantCage.cageAnchorTarget = &hand.transform();
  giantCage.cageAnchor = &anchor;
  giantCage.stickmanMask = StickmanMask();
  giantCage.cageDoor = &door.transform();
  // Must equal the rotation the door is given above, so that closing starts from where the door
  // hangs.
  giantCage.startLocRotation = -100;
  giantCage.endLocRotation = 0;
  giantCage.animSpeed = 1.5f;
  giantCage.giantStickmanAnim = &animator;
  return giantCage;
}

}  // namespace content::objects
