// SdlClipboard — the desktop's clipboard through SDL (needs SDL's video started).
#pragma once

#include "core/clipboard.h"

class SdlClipboard : public Clipboard {
 public:
  void SetText(std::string_view utf8) override;
  std::string Text() const override;
};
