// ToggleAudio — the music and sound-effect mute settings: mutes the sources found by their tags,
// shows each setting by dimming its toggle, and in the run scene hands both to the run controller.
// It also sets the engine's switches, which every other source of every scene follows.
#pragma once

#include <string>

#include "core/behaviour.h"

class SceneObject;
class UiImage;

class ToggleAudio : public Behaviour {
 public:
  Ref<SceneObject> musicSource;
  Ref<SceneObject> gameSoundSource;
  std::string musicTag = "Music";
  std::string soundTag = "Sound";
  bool isMusicMuted = false;
  bool isSoundMuted = false;
  Ref<UiImage> musicImage;
  Ref<UiImage> soundImage;
  bool inmenu = false;

  void OnCreate() override;
  void OnFrame() override;
  void ToggleMusicAudio(UiImage* _musicImage);
  void ToggleSoundAudio(UiImage* _soundImage);

 private:
  void SetEngineSwitches() const;
};
