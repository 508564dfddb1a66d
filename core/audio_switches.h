// AudioSwitches — the player's SOUND and MUSIC switches, held by the engine across scene loads.
// Every AudioPlayer is silent while the switch of its kind is off, whatever its own mute says, so
// a source added to any scene follows them without being wired to them.
//
// The music is also ducked while a full-screen advert shows: every music source plays at
// kDuckedGain of its volume until the advert goes.
#pragma once

class AudioSwitches {
 public:
  static constexpr float kDuckedGain = 0.2f;  // −14 dB

  bool SoundOn() const { return soundOn_; }
  bool MusicOn() const { return musicOn_; }
  void Set(bool soundOn, bool musicOn) {
    soundOn_ = soundOn;
    musicOn_ = musicOn;
  }
  void DuckMusic(bool ducked) { ducked_ = ducked; }
  bool MusicDucked() const { return ducked_; }
  float MusicGain() const { return ducked_ ? kDuckedGain : 1.0f; }

 private:
  bool soundOn_ = true;
  bool musicOn_ = true;
  bool ducked_ = false;
};
