// AudioSwitches — the player's SOUND and MUSIC switches, held by the engine across scene loads.
// Every AudioPlayer is silent while the switch of its kind is off, whatever its own mute says, so
// a source added to any scene follows them without being wired to them.
#pragma once

class AudioSwitches {
 public:
  bool SoundOn() const { return soundOn_; }
  bool MusicOn() const { return musicOn_; }
  void Set(bool soundOn, bool musicOn) {
    soundOn_ = soundOn;
    musicOn_ = musicOn;
  }

 private:
  bool soundOn_ = true;
  bool musicOn_ = true;
};
