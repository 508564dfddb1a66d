// Named operations — what a behaviour offers to delayed named calls and to named calls.
//
// Each behaviour class lists its operations next to its other members:
//   void ChangeScore(int value);
//   void SetZero();
//   BRX_NAMED_OPS(BRX_OP(BRXGameController, ChangeScore), BRX_OP(BRXGameController, SetZero))
// An operation takes no parameter, one int or one float. A named call's number is converted to
// the operation's own type (truncated toward zero for int) or dropped when it takes none.
#pragma once

#include <cmath>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>

class Behaviour;

struct NamedOp {
  enum class Param { None, Int, Float };
  std::string_view name;
  Param param;
  void (*call)(Behaviour& target, float number);
};

namespace named_op_detail {
template <class M> struct Traits;
template <class C> struct Traits<void (C::*)()> {
  using Class = C;
  static constexpr NamedOp::Param param = NamedOp::Param::None;
};
template <class C> struct Traits<void (C::*)(int)> {
  using Class = C;
  static constexpr NamedOp::Param param = NamedOp::Param::Int;
};
template <class C> struct Traits<void (C::*)(float)> {
  using Class = C;
  static constexpr NamedOp::Param param = NamedOp::Param::Float;
};

// Float to int the way a cast would, without undefined behaviour for NaN or huge values.
inline int ToInt(float number) {
  if (std::isnan(number)) return 0;
  if (number >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (number <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(number);
}

template <auto Method> struct Thunk {
  using T = Traits<decltype(Method)>;
  static void Call(Behaviour& target, float number) {
    auto& self = static_cast<typename T::Class&>(target);
    if constexpr (T::param == NamedOp::Param::None) {
      (void)number;
      (self.*Method)();
    } else if constexpr (T::param == NamedOp::Param::Int) {
      (self.*Method)(ToInt(number));
    } else {
      (self.*Method)(number);
    }
  }
};
}  // namespace named_op_detail

template <auto Method> constexpr NamedOp MakeNamedOp(std::string_view name) {
  return {name, named_op_detail::Traits<decltype(Method)>::param, &named_op_detail::Thunk<Method>::Call};
}

#define BRX_OP(Class, Method) MakeNamedOp<&Class::Method>(#Method)
#define BRX_NAMED_OPS(...)                                          \
  std::span<const NamedOp> NamedOps() const override {              \
    static constexpr NamedOp kOps[] = {__VA_ARGS__};                \
    return kOps;                                                    \
  }
