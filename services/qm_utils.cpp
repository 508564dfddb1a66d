#include "services/qm_utils.h"

#include "core/engine.h"
#include "core/scene_object.h"

void QMutils::OnCreate() {
  instance = this;
  GetEngine().KeepAcrossLoads(Owner());
}

void QMutils::OnStart() { Invoke("LoadNextScene", nextSceneDelay); }

void QMutils::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void QMutils::LoadNextScene() { GetEngine().LoadScene(GetEngine().ActiveSceneIndex() + 1); }
