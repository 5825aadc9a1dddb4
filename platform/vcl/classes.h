// The component model: TObject, TComponent with owner-owned components and the loaded
// notification, notify events, and the string list.
#pragma once
#include <functional>
#include <vector>

#include "platform/vcl/sysutils.h"

namespace vcl {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
  // Runs before the destructors: what must happen while the whole object still exists.
  virtual void BeforeDestruction() {}
  // BeforeDestruction, then delete; nothing for null.
  static void Free(TObject* object) {
    if (object) {
      object->BeforeDestruction();
      delete object;
    }
  }
};

// Event handlers hold the handler object's method as a callable; an empty one means "none".
using TNotifyEvent = std::function<void(TObject* sender)>;

// A component belongs to its owner, which destroys it when it is destroyed itself (the most
// recently created component first). Components read no design-time streams here: the owner's
// constructor creates them and sets their properties, then Loaded runs on each of them.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
  bool Destroying() const { return destroying_; }

  // Called once the owner has created all its components and set their properties.
  virtual void Loaded() {}
  // Calls Loaded on every owned component, in creation order.
  void LoadedAll();
  // Destroys the owned components, the most recent first.
  void BeforeDestruction() override;

  AnsiString Name;

 protected:
  // Destroys the owned components, the most recent first.
  void DestroyComponents();
  bool destroying_ = false;

 private:
  void Insert(TComponent* component);
  void Remove(TComponent* component);

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
};

// A list of strings with the list class's indexing.
class TStringList : public TObject {
 public:
  int Add(const AnsiString& text);
  void Clear() { items_.clear(); }
  void Delete(int index);
  int Count() const { return static_cast<int>(items_.size()); }
  int IndexOf(std::string_view text) const;  // ASCII case-insensitive, -1 when absent
  const AnsiString& operator[](int index) const { return items_.at(static_cast<std::size_t>(index)); }
  AnsiString& operator[](int index) { return items_.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<AnsiString> items_;
};

}  // namespace vcl
