// ParticleEmitter — bursts of small quads (hits, deaths, explosions). Drawn by the platform.
//
// Only an emitter that is enabled on an active object plays: Play and Emit on any other do
// nothing, and one that stops being so (its object deactivated, itself disabled or destroyed)
// stops, its particles gone from the screen at once (a pooled effect shows nothing in the pool).
#pragma once

#include "core/component.h"
#include "core/maths.h"

class ParticleEmitter : public Component {
 public:
  Vec4 color{1, 0.8f, 0.3f, 1};
  float size = 0.2f;        // world units
  float lifetime = 0.6f;    // seconds of scaled time
  float speed = 4;          // world units per second, outward
  float gravity = 4;
  int burst = 20;           // particles per Play
  bool playOnEnable = false;

  void Play();              // one burst
  void Emit(int count);     // count particles now
  void Stop();              // its particles go at once
  bool IsPlaying() const;   // a burst is still in the air

  void OnEnable() override;
  void OnDisable() override;

 private:
  double playingUntil_ = -1;  // scaled time; −1 since the last Stop
};
