/*
 * Rotates its owner about y, scaled by frame time so that frame rate does not change the speed.
 */
#include "menu/turntable.h"

#include "core/scene_object.h"

void Turntable::OnFrame() { Owner().Rotate({0, degreesPerSecond * Time().deltaTime, 0}, true); }
