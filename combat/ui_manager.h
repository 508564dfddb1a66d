// UImanager — the combat controls of the run screen: shoot, launcher equip and panel, electrify,
// their lock overlays (each saying how its control unlocks) and cool-down images, the gun's
// gauges, and the no-ammunition prompt.
#pragma once

#include "core/behaviour.h"
#include "core/event_hook.h"

class SceneObject;
class UiButton;
class UiImage;

class UImanager : public Behaviour {
 public:
  Ref<UiButton> launcherEquipButton;
  Ref<SceneObject> launcherPanel;
  static inline Ref<UImanager> uiInstance;  // the registered instance
  EventHook callOnclick;
  Ref<UiImage> launcherCoolDownImg;
  Ref<SceneObject> blockInput;
  Ref<UiImage> electricCooler;
  Ref<UiButton> electricCoolButton;
  Ref<SceneObject> shootPanel;
  Ref<SceneObject> noAmmoPromptPanel;
  Ref<SceneObject> shootLock;
  Ref<SceneObject> electrifyLock;
  Ref<SceneObject> missileLauncherLock;
  bool defaultCar = false;
  Ref<SceneObject> gunGauges;  // heat and ammunition readouts: shown only on a vehicle with a gun

  void OnCreate() override;
  void OnFrame() override;
  void SetlauncherEquipButtonTimer(float fraction);
  void EnableAndDisabeLauncehPanel(bool shown);
  void NoAmmoPrompt();
  void SetElectricCoolerTimer(float fraction);
  void EnableAndDisableLauncherButton(bool interactable);
  void EnableAndDisbleInputBlock(bool shown);
  void AlterShootButtons(bool shown);
  void CallOnLauncherButtonClick() { callOnclick.Invoke(); }
  BRX_NAMED_OPS(BRX_OP(UImanager, NoAmmoPrompt), BRX_OP(UImanager, CallOnLauncherButtonClick))

 private:
  // What a lock says: on the default car, that armed vehicles carry the control; otherwise the
  // unlock distance (whole metres), or for the shoot lock, that a weapon is to be chosen.
  static constexpr int kArmedOnly = -1, kChooseWeapon = -2, kNotShown = -3;
  static void SayUnlock(SceneObject& lock, int why, int& shown);
  int electrifySays_ = kNotShown, launcherSays_ = kNotShown, shootSays_ = kNotShown;
};
