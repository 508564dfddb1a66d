#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "core/log.h"

void SdlClipboard::SetText(std::string_view utf8) {
  const std::string text(utf8);  // SDL wants it terminated
  if (SDL_SetClipboardText(text.c_str()) != 0) Log::Error("cannot set the clipboard: ", SDL_GetError());
}

std::string SdlClipboard::Text() const {
  char* text = SDL_GetClipboardText();  // an empty string, never none, when there is no text
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}
