#pragma once
// Object identity and handles. Every node and component is an Object; a `Ref<T>` to it reads as
// empty once the object is destroyed, so "is it gone?" is a test, never a dangling pointer.
#include <memory>
#include <type_traits>

namespace gw {

class Object {
 public:
  Object() : anchor_(std::make_shared<Object*>(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *anchor_ = nullptr; }

  // The shared cell that handles read; cleared when the object dies.
  const std::shared_ptr<Object*>& anchor() const { return anchor_; }
  // Marks the object dead for every handle while its memory is still held (deferred destroy).
  void invalidate_handles() { *anchor_ = nullptr; }
  bool handles_valid() const { return *anchor_ != nullptr; }

 private:
  std::shared_ptr<Object*> anchor_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) anchor_ = static_cast<const Object*>(target)->anchor();
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : anchor_(other.raw_anchor()) {}

  T* get() const { return anchor_ && *anchor_ ? static_cast<T*>(*anchor_) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { anchor_.reset(); }

  const std::shared_ptr<Object*>& raw_anchor() const { return anchor_; }

 private:
  std::shared_ptr<Object*> anchor_;
};

}  // namespace gw
