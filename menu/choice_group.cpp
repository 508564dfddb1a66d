/*
 * Binds each button's click to its index, then recolours the whole row on every choice; an index
 * that matches no button, such as the initial -1, dims them all.
 */
#include "menu/choice_group.h"

#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"

void ChoiceGroup::OnStart() {
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (UiButton* b = choices[i].Get()) b->onClick.Add(*this, &ChoiceGroup::Choose, static_cast<int>(i));
  Choose(chosen);
}

void ChoiceGroup::Choose(int index) {
  chosen = index;
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (UiButton* b = choices[i].Get())
      if (UiImage* image = b->Get<UiImage>()) image->color = static_cast<int>(i) == index ? chosenColor : otherColor;
}
