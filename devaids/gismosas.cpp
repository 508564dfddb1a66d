/*
 * Draws a line centred on its owner: range 2 reaches direction * 2 each way.
 */
#include "devaids/gismosas.h"

#include "core/debug_draw.h"
#include "core/scene_object.h"

void Gismosas::OnDrawDebug(DebugDraw& draw) {
  const Vec3 at = Owner().Position();
  draw.SetColor(color);
  draw.Line(at + direction * range, at - direction * range);
}
