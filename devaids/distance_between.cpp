/*
 * Resolves both references on each debug pass, stores their distance and marks both points; with
 * either missing, nothing is drawn and distance keeps its last value.
 */
#include "devaids/distance_between.h"

#include "core/debug_draw.h"
#include "core/log.h"
#include "core/scene_object.h"

void DistanceBetween::OnDrawDebug(DebugDraw& draw) {
  const SceneObject* a = p1.Get();
  const SceneObject* b = p2.Get();
  if (!a || !b) {
    // With both missing, only p1 is named.
    if (!warned_) Log::Error("DistanceBetween on '", Owner().Name(), "' has no ", !a ? "p1" : "p2", ": nothing measured");
    warned_ = true;
    return;
  }
  const Vec3 from = a->Position(), to = b->Position();
  distance = Maths::Distance(from, to);
  draw.SetColor(color);
  draw.Sphere(from, radius);
  draw.Sphere(to, radius);
  const Vec3 half{range, 0, 0};
  draw.Line(from - half, from + half);
  draw.Line(to - half, to + half);
}
