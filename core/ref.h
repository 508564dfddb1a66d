// Object and Ref<T> — everything a scene owns is an Object; Ref<T> is a weak reference to one.
//
// A Ref reads as none once its target has been destroyed (at the end of the frame in which it was
// destroyed), so a field that outlives its target is never dereferenced. Test it before use:
//   if (auto* player = playerObject.Get()) player->Die();
//
// A target keeps a list of the Refs to it and clears them as it goes, so reading a Ref touches
// only the Ref itself; copying or dropping one relinks its neighbours. Single-threaded, as scenes are.
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

class RefLink;

class Object {
 public:
  Object() = default;
  virtual ~Object();  // clears every Ref to it
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

 private:
  friend class RefLink;
  mutable RefLink* refs_ = nullptr;
};

// A Ref's place in its target's list; linked while the target lives.
class RefLink {
 protected:
  RefLink() = default;
  RefLink(const RefLink&) = delete;
  RefLink& operator=(const RefLink&) = delete;
  ~RefLink() { Unlink(); }

  bool Linked() const { return prev_ != nullptr; }
  void Link(const Object& target) {
    next_ = target.refs_;
    if (next_) next_->prev_ = &next_;
    prev_ = &target.refs_;
    target.refs_ = this;
  }
  void Unlink() {
    if (!prev_) return;
    *prev_ = next_;
    if (next_) next_->prev_ = prev_;
    next_ = nullptr;
    prev_ = nullptr;
  }
  // Joins other's list just after it (a copy), so the target's type need not be complete.
  void LinkBeside(const RefLink& other) {
    if (!other.prev_) return;
    next_ = other.next_;
    prev_ = &other.next_;
    other.next_ = this;
    if (next_) next_->prev_ = &next_;
  }
  // Takes the place of other in its list (a move), leaving other unlinked.
  void TakeOver(RefLink& other) {
    if (!other.prev_) return;
    next_ = other.next_;
    prev_ = other.prev_;
    *prev_ = this;
    if (next_) next_->prev_ = &next_;
    other.next_ = nullptr;
    other.prev_ = nullptr;
  }

 private:
  friend class Object;
  mutable RefLink* next_ = nullptr;  // a copy links in beside a const Ref
  RefLink** prev_ = nullptr;  // the link that points here: the target's head or the previous next_
};

inline Object::~Object() {
  for (RefLink* r = refs_; r;) {
    RefLink* next = r->next_;
    r->next_ = nullptr;
    r->prev_ = nullptr;
    r = next;
  }
}

template <class T> class Ref : private RefLink {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Set(target); }
  Ref(T& target) : Ref(&target) {}
  Ref(const Ref& other) : RefLink(), ptr_(other.ptr_) { LinkBeside(other); }
  Ref(Ref&& other) noexcept : RefLink() {
    ptr_ = other.ptr_;
    TakeOver(other);
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}
  Ref& operator=(const Ref& other) {
    if (this != &other) {
      Unlink();
      ptr_ = other.ptr_;
      LinkBeside(other);
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      Unlink();
      ptr_ = other.ptr_;
      TakeOver(other);
    }
    return *this;
  }
  // Straight from a target, without a temporary Ref linked and relinked.
  Ref& operator=(T* target) {
    Unlink();
    Set(target);
    return *this;
  }
  Ref& operator=(T& target) { return *this = &target; }
  Ref& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  ~Ref() = default;

  T* Get() const { return Linked() ? ptr_ : nullptr; }  // the target, or none
  T* operator->() const {
    T* p = Get();
    assert(p && "Ref dereferenced after its target was destroyed; test it first");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  void Reset() {
    Unlink();
    ptr_ = nullptr;
  }

 private:
  void Set(T* target) {
    ptr_ = target;
    if (target) Link(*static_cast<const Object*>(target));
  }

  T* ptr_ = nullptr;
};
