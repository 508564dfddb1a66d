// EventHook — listeners set up in the scene, run in order with no arguments.
//
//   button.onClick.Add(controller, &BRXGameController::Restart);      // skipped once it is gone
//   button.onPressed.Add(controller, &BRXGameController::TurnDirection, -30.0f);
#pragma once

#include <deque>
#include <functional>

#include "core/ref.h"

class EventHook {
 public:
  void Add(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  template <class T> void Add(T& target, void (T::*method)()) {
    Add([ref = Ref<T>(target), method] {
      if (T* t = ref.Get()) (t->*method)();
    });
  }
  template <class T, class P, class A> void Add(T& target, void (T::*method)(P), A argument) {
    Add([ref = Ref<T>(target), method, argument] {
      if (T* t = ref.Get()) (t->*method)(argument);
    });
  }
  // Runs every listener in the order added; listeners added meanwhile run next time.
  void Invoke() const {
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) listeners_[i]();
  }
  void Clear() { listeners_.clear(); }
  bool Empty() const { return listeners_.empty(); }
  std::size_t Count() const { return listeners_.size(); }

 private:
  std::deque<std::function<void()>> listeners_;  // stable while a listener adds another
};
