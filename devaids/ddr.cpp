/*
 * Hands the debug drawer one ray, rotated into world axes first.
 */
#include "devaids/ddr.h"

#include "core/debug_draw.h"
#include "core/scene_object.h"

void DDR::OnDrawDebug(DebugDraw& draw) {
  draw.SetColor(color);
  draw.Ray(Owner().Position(), Owner().TransformDirection(direction));
}
