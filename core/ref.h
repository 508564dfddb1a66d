// Object and Ref<T> — everything a scene owns is an Object; Ref<T> is a weak reference to one.
//
// A Ref reads as none once its target has been destroyed (at the end of the frame in which it was
// destroyed), so a field that outlives its target is never dereferenced. Test it before use:
//   if (auto* player = playerObject.Get()) player->Die();
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  std::weak_ptr<char> LifeToken() const { return life_; }  // expires when the object is freed
 private:
  std::shared_ptr<char> life_;
};

template <class T> class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Object*>(target)->LifeToken();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return life_.expired() ? nullptr : ptr_; }  // the target, or none
  T* operator->() const {
    T* p = Get();
    assert(p && "Ref dereferenced after its target was destroyed; test it first");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  void Reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};
