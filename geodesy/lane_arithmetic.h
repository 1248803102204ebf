// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "geodesy/fpu_faults.h"
#include "math/extended_math.h"
#include "math/lanes.h"

// Element-wise arithmetic on Lanes, so that one formula serves a scalar and
// kLaneCount independent evaluations. Each lane undergoes exactly the scalar
// operation, with the usual promotion (double op Extended is Extended)
// and its rounding, in the order the expression gives: no operation is
// reassociated or fused, and a value is rounded to double only by Store.
namespace distbearing::geodesy {

using math::kLaneCount;
using math::Lanes;
// The scalar square root, overloaded below for lanes.
using math::SquareRoot;

template <class T>
struct IsLanes : std::false_type {};
template <class T>
struct IsLanes<Lanes<T>> : std::true_type {};

// Lane i of a Lanes, or the scalar itself, which stands for every lane.
template <class T>
constexpr const T& LaneOf(const T& scalar, std::size_t) {
  return scalar;
}
template <class T>
constexpr const T& LaneOf(const Lanes<T>& lanes, std::size_t i) {
  return lanes[i];
}

// f applied to the arguments lane by lane (scalars are used in every lane),
// each lane written straight into the caller's result: a function with
// one named result and one return statement, so that the result is built
// in place and not copied out.
template <class Function, class... Args>
auto EachLane(Function f, const Args&... args) {
  Lanes<decltype(f(LaneOf(args, 0)...))> result;
  for (std::size_t i = 0; i < kLaneCount; ++i) result[i] = f(LaneOf(args, i)...);
  return result;
}

// f applied to the arguments, lane by lane when any of them is a Lanes,
// directly otherwise: the place for the few steps that choose per value.
template <class Function, class... Args>
auto PerLane(Function f, const Args&... args) {
  if constexpr ((IsLanes<Args>::value || ...)) {
    return EachLane(f, args...);
  } else {
    return f(args...);
  }
}

// `value` as a T: itself for a scalar, in every lane for a Lanes.
template <class T>
T Broadcast(double value) {
  if constexpr (IsLanes<T>::value) {
    T result;
    result.lane.fill(value);
    return result;
  } else {
    return T(value);
  }
}

// A double at extended precision (exact), or each lane's.
inline Extended Extend(double x) { return x; }
inline Lanes<Extended> Extend(const Lanes<double>& x) {
  return PerLane([](double v) { return Extend(v); }, x);
}

// Binary operators with at least one Lanes operand; the other may be a
// scalar (a constant of the formula). Each lane's operation is inlined into
// the loop over the lanes: left to the compiler, the software extended
// type's operations would stay calls, one per lane, shared by every
// operator of its kind.
template <class A, class B>
concept LaneOperands = IsLanes<A>::value || IsLanes<B>::value;

template <class A, class B>
  requires LaneOperands<A, B>
auto operator+(const A& a, const B& b) {
  return PerLane(
      [](const auto& x, const auto& y) __attribute__((always_inline)) { return x + y; }, a, b);
}
template <class A, class B>
  requires LaneOperands<A, B>
auto operator-(const A& a, const B& b) {
  return PerLane(
      [](const auto& x, const auto& y) __attribute__((always_inline)) { return x - y; }, a, b);
}
template <class A, class B>
  requires LaneOperands<A, B>
auto operator*(const A& a, const B& b) {
  return PerLane(
      [](const auto& x, const auto& y) __attribute__((always_inline)) { return x * y; }, a, b);
}
template <class A, class B>
  requires LaneOperands<A, B>
auto operator/(const A& a, const B& b) {
  return PerLane(
      [](const auto& x, const auto& y) __attribute__((always_inline)) { return x / y; }, a, b);
}

template <class T>
Lanes<T> operator-(const Lanes<T>& x) {
  return PerLane([](T v) { return -v; }, x);
}

// The checked operations of fpu_faults.h, lane by lane: a fault in any lane
// raises that lane's error.
inline Lanes<double> Store(const Lanes<Extended>& value) {
  return PerLane([](Extended v) { return Store(v); }, value);
}

template <class N, class D>
  requires LaneOperands<N, D>
Lanes<Extended> Divide(const N& numerator, const D& denominator) {
  return PerLane([](Extended n, Extended d) { return Divide(n, d); }, numerator,
                 denominator);
}

inline Lanes<Extended> CheckedSqrt(const Lanes<Extended>& value) {
  return PerLane([](Extended v) { return CheckedSqrt(v); }, value);
}

inline Lanes<Extended> SquareRoot(const Lanes<Extended>& value) {
  return PerLane([](Extended v) { return SquareRoot(v); }, value);
}

template <class T>
Lanes<T> Abs(const Lanes<T>& x) {
  return PerLane([](T v) { return math::Abs(v); }, x);
}

}  // namespace distbearing::geodesy
