// Clipboard — the system clipboard's text. This class itself keeps the text in memory (tests,
// headless play); the platform sets one that reaches the desktop's clipboard.
#pragma once

#include <string>
#include <string_view>

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void SetText(std::string_view utf8) { text_.assign(utf8); }
  virtual std::string Text() const { return text_; }  // empty when there is none

 private:
  std::string text_;
};
