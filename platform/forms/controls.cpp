// Forms controls: exclusive option buttons with Click on selection, and the scroll bar whose
// Change runs only when its value changes.
#include "platform/forms/controls.h"

#include <memory>

namespace forms {

void OptionButton::SetValue(bool value) {
  if (!value) {
    value_ = false;
    return;
  }
  if (value_) return;  // already selected: no Click
  if (Siblings) {
    for (OptionButton* other : *Siblings)
      if (other != this && other->Container == Container) other->value_ = false;
  }
  value_ = true;
  if (OnClick) OnClick(Index);
}

OptionArray::OptionArray(Control* container, int count) {
  for (int i = 0; i < count; ++i) {
    items_.push_back(std::make_unique<OptionButton>(container, i));
    own_.push_back(items_.back().get());
  }
  for (auto& item : items_) item->Siblings = &own_;
}

void OptionArray::OnClick(std::function<void(int index)> handler) {
  for (auto& item : items_) item->OnClick = handler;
}

void OptionArray::ShareWith(std::vector<OptionButton*>* all) {
  for (auto& item : items_) {
    all->push_back(item.get());
    item->Siblings = all;
  }
}

bool HScrollBar::SetValue(int value) {
  const int low = Min < Max ? Min : Max, high = Min < Max ? Max : Min;
  if (value < low || value > high) return false;
  if (value == value_) return true;
  value_ = value;
  if (OnChange) OnChange();
  return true;
}

}  // namespace forms
