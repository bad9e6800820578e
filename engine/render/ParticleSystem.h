#pragma once
// A particle system simulated in game time (its object's per-frame call) and drawn as one batch.
//
// Particles are born by the emission rate and bursts while the system plays and emission is on,
// from a point, a circle or a cone whose axis is the object's local +x, and live for their
// start lifetime under gravity. Colour and size change over each particle's life.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

// A value picked uniformly between two bounds for each particle.
struct MinMax {
  float min = 0, max = 0;
  constexpr MinMax() = default;
  constexpr MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant reads as one value
  constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// Colour keys over 0..1 (linear between keys; the ends hold outside them). Empty is white.
struct Gradient {
  struct Key {
    float time;
    Color color;
  };
  std::vector<Key> keys;
  Color Evaluate(float t) const;
  static Gradient FadeOut(Color c) { return Gradient{{{0, c}, {1, c.WithAlpha(0)}}}; }
};

enum class ParticleEmitShape { Point, Circle, Cone };
enum class ParticleLook { Circle, Square, Texture };

class ParticleSystem : public Renderer {
 public:
  // Main
  float duration = 5;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  MinMax startLifetime{1};
  MinMax startSpeed{5};
  MinMax startSize{0.1f};
  MinMax startRotation{0};         // degrees
  MinMax angularVelocity{0};       // degrees per second
  Color startColor = Color::white();
  Color startColor2 = Color::white();  // each particle picks between the two colours
  bool randomBetweenColors = false;
  Vec2 gravity{0, -9.81f};
  float gravityModifier = 0;
  float drag = 0;                   // fraction of the velocity lost per second
  bool worldSpace = true;           // particles stay where born when the object moves
  int maxParticles = 1000;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;

  // Emission
  struct Burst {
    float time;
    int count;
  };
  bool emissionEnabled = true;
  float rateOverTime = 10;  // particles per second
  std::vector<Burst> bursts;  // sorted by time when playing starts

  // Shape
  ParticleEmitShape emitShape = ParticleEmitShape::Cone;
  float radius = 0.1f;  // circle and cone base
  float angle = 25;     // cone half-angle in degrees

  // Over life
  Gradient colorOverLifetime;           // multiplies the start colour
  AnimationCurve sizeOverLifetime;      // multiplies the start size; empty is 1

  // Look
  ParticleLook look = ParticleLook::Circle;
  std::shared_ptr<Texture> texture;

  // Control. An object deactivated stops its system and clears it; activated again, a system
  // that plays on awake starts a new cycle.
  void Play();
  // Stops emitting; with `clear` the living particles vanish too.
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  // Advances the simulation by `seconds` (the per-frame call does this with the frame time).
  void Simulate(float seconds);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emissionEnabled; }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }

  struct Particle {
    Vec2 position, velocity;  // world or local units
    float age, lifetime, size, rotation, angularVelocity;
    Color color;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Draw(const RenderView& view) override;

 private:
  void Spawn(int count);
  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0;
  float emitDebt_ = 0;
  size_t nextBurst_ = 0;
  draw::ShapeBatch batch_;  // squares
  draw::DiscBatch discs_;   // round particles
};

}  // namespace eng
