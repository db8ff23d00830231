#pragma once
// A reference to an object or component that knows when its target is gone:
// get() returns nullptr once the target has been destroyed (for example with
// its scene), so statics that outlive a scene never dangle.
#include <memory>

namespace engine {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) {  // NOLINT: implicit on purpose, handles stand in for pointers
    if (target) {
      ptr_ = target;
      life_ = target->lifeToken();
    }
  }
  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  void reset() { *this = Handle(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace engine
