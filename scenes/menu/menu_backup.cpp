// The settings' backup page: "Back up progress" to the documents folder and "Restore" from there,
// reached by one button in the settings box's column of pages.
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_modal.h"
#include "core/ui_rect.h"
#include "core/ui_text.h"
#include "menu/progress_backup.h"
#include "run/button_hotkey.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_kit.h"

using kit::Rgb;

namespace menu_parts {

void BackupPage(Menu& m, SceneObject& settings) {
  SceneObject& settingsBox = BoxOf(settings);
  UiButton& open = Button(m, settingsBox, "Backup", {0.5f, 1}, {kSettingsPagesX, -280}, {320, 64}, "SAVE BACKUP", kBlue);

  // The page and its question sit in the settings overlay, in the settings box's place.
  // The behaviour stays active when the settings close, so that work under way comes to its end.
  auto& backup = m.scene->CreateObject("ProgressBackup").Add<ProgressBackup>();
  backup.reloadScene = kMenuSceneName;
  const Vec2 size{560, 480};
  SceneObject& page = kit::Panel(settings, "BackupPage", {0.5f, 0.5f}, {0, 0}, size, kPage);
  page.Add<UiModal>();
  kit::Label(page, "Title", {0.5f, 1}, {0, -40}, {520, 50}, "SAVE BACKUP", 34);
  UiText& name = kit::Label(page, "Name", {0.5f, 1}, {0, -92}, {520, 28}, "", 18);
  name.overflow = UiText::Overflow::Shrink;
  name.color = Rgb(1, 1, 1, 0.7f);
  backup.name = name;
  UiText& where = kit::Label(page, "Where", {0.5f, 1}, {0, -124}, {520, 28}, "", 18);
  where.overflow = UiText::Overflow::Shrink;
  where.color = kGold;
  backup.where = where;
  UiButton& backUp = Button(m, page, "BackUp", {0.5f, 1}, {0, -196}, {340, 64}, "Back up progress", kBlue);
  backUp.onClick.Add(backup, &ProgressBackup::BackUp);
  UiButton& restore = Button(m, page, "Restore", {0.5f, 1}, {0, -276}, {340, 64}, "Restore", kBlue);
  restore.onClick.Add(backup, &ProgressBackup::AskRestore);
  backup.backUpButton = backUp;
  backup.restoreButton = restore;
  UiText& status = kit::Label(page, "Status", {0.5f, 1}, {0, -340}, {520, 30}, "", 22);
  status.overflow = UiText::Overflow::Shrink;
  backup.status = status;
  UiText& detail = kit::Label(page, "Detail", {0.5f, 1}, {0, -372}, {520, 26}, "", 17);
  detail.overflow = UiText::Overflow::Shrink;
  detail.color = Rgb(1, 1, 1, 0.75f);
  backup.detail = detail;
  UiButton& back = Button(m, page, "Back", {0.5f, 0}, {0, 46}, {200, 54}, "BACK", kGrey);
  BackOnCancel(back);
  Focus(page, backUp);

  // Restoring replaces the progress: asked first.
  SceneObject& question = Dialog(settings, "RestoreQuestion", {600, 300});
  SceneObject& ask = BoxOf(question);
  kit::Label(ask, "Question", {0.5f, 1}, {0, -56}, {560, 44}, "REPLACE YOUR PROGRESS?", 32);
  kit::Label(ask, "Detail", {0.5f, 1}, {0, -104}, {560, 30}, "Coins, garage and settings become the backup's.", 20);
  kit::Label(ask, "Detail2", {0.5f, 1}, {0, -136}, {560, 30}, "A copy of your progress now is kept aside.", 20);
  UiButton& yes = Button(m, ask, "Yes", {0.5f, 0}, {-130, 50}, {220, 60}, "RESTORE", kRed);
  yes.onClick.Add(backup, &ProgressBackup::Restore);
  UiButton& no = Button(m, ask, "No", {0.5f, 0}, {130, 50}, {220, 60}, "KEEP MINE", kGreen);
  no.onClick.Add(backup, &ProgressBackup::CancelRestore);
  BackOnCancel(no);
  Focus(question, no);
  backup.question = question;
  // Escape on the page waits while the question shows: it answers the question only.
  back.Owner().Get<Brixvale::ButtonHotkey>()->blockedBy.emplace_back(question);

  // In and out: one box shows at a time, so that the settings' own BACK sleeps meanwhile.
  open.onClick.Add(settingsBox, &SceneObject::SetActive, false);
  open.onClick.Add(page, &SceneObject::SetActive, true);
  back.onClick.Add(page, &SceneObject::SetActive, false);
  back.onClick.Add(settingsBox, &SceneObject::SetActive, true);
  page.SetActive(false);
  question.SetActive(false);
}

}  // namespace menu_parts
