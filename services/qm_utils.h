// QMutils — the services hub: lives in the start-up scene, survives every later scene load, and
// four seconds after its first frame moves the game on to the next scene of the build.
#pragma once

#include "core/behaviour.h"

class QMutils : public Behaviour {
 public:
  static inline Ref<QMutils> instance;  // the hub
  float nextSceneDelay = 4;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  BRX_NAMED_OPS(BRX_OP(QMutils, LoadNextScene))

 private:
  void LoadNextScene();
};
