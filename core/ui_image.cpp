/*
 * Keeps the fill amount within the range that drawing expects.
 */
#include "core/ui_image.h"

#include <cmath>

void UiImage::SetFillAmount(float amount) {
  // NaN is caught first, since comparisons in a clamp can let it through.
  fill_ = std::isnan(amount) ? 0.0f : Maths::Clamp01(amount);
}
