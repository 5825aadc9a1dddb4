// The component model and the string list.
#include "platform/vcl/classes.h"

#include <algorithm>

namespace vcl {

// Registers with the owner at once, so the owner's destruction frees this component even if
// nothing else keeps it.
TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->Insert(this);
}

TComponent::~TComponent() {
  // Set before the owned components go, so their teardown can see through Destroying() that this
  // owner is ending.
  destroying_ = true;
  DestroyComponents();
  // Drops this component from the owner's list, so the owner never frees it a second time.
  if (owner_) owner_->Remove(this);
}

void TComponent::LoadedAll() {
  // A Loaded handler may create further components; those are not loaded again.
  std::vector<TComponent*> list = components_;
  for (TComponent* c : list) c->Loaded();
}

void TComponent::BeforeDestruction() {
  // Freeing the owned components here, while the whole object still exists, leaves the list empty
  // by the time the destructor calls DestroyComponents again.
  destroying_ = true;
  DestroyComponents();
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    // The child is already popped; clearing its owner stops its destructor from searching this
    // list for itself.
    last->owner_ = nullptr;
    Free(last);
  }
}

void TComponent::Insert(TComponent* component) { components_.push_back(component); }

void TComponent::Remove(TComponent* component) {
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it != components_.end()) components_.erase(it);
}

int TStringList::Add(const AnsiString& text) {
  items_.push_back(text);
  return Count() - 1;
}

void TStringList::Delete(int index) {
  // An index out of range is ignored rather than thrown on.
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

int TStringList::IndexOf(std::string_view text) const {
  for (int i = 0; i < Count(); ++i) {
    if (CompareText(items_[static_cast<std::size_t>(i)], text) == 0) return i;
  }
  return -1;
}

}  // namespace vcl
