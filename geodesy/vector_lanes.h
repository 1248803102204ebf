// SPDX-License-Identifier: MIT
// The computation's values for one vector width's lanes, kept in
// registers from the four coordinates to the results: doubles in a vector
// (VDouble), extended values as exact pairs of doubles in two (VExtended:
// the nearest double and the exact rest, the form of math's pair
// arithmetic), each with the lanes still on the fast path (`ok`). Every
// operation is math's vector text, inlined: the pair arithmetic for +, -,
// *, / and the square root (lane_pair_arithmetic_text.h), the kernels'
// values rounded to pairs for sine, cosine and atan2 (lane_kernel_text.h).
// Each rounds exactly as the scalar operation does, or clears the lane's
// `ok`: a value beyond the pairs' range, a NaN or infinity, a fault, a
// rounding it cannot decide, an argument outside a kernel's range. The
// lanes that end without `ok` are computed again one pair at a time.
//
// Included inside the unnamed namespace of a width's file
// (great_ellipse_avx2.cpp, great_ellipse_avx512.cpp) after math's vector
// texts, before the computation's text.

struct VDouble {
  Vec v;
  Mask ok;
  VDouble() = default;
  VDouble(Vec value, Mask lanesOk) : v(value), ok(lanesOk) {}
  // A constant of the formula in every lane (Broadcast).
  VDouble(double value) : v(Splat(value)), ok(AllLanes()) {}
};

struct VExtended {
  Pair p;
  Mask ok;
};

template <class T>
inline constexpr bool kIsVector = std::is_same_v<T, VDouble> || std::is_same_v<T, VExtended>;

// An operand of an extended operation as pairs: a double's lanes with zero
// rests, a constant split once.
[[gnu::always_inline]] inline VExtended AsPairs(const VExtended& x) { return x; }
[[gnu::always_inline]] inline VExtended AsPairs(const VDouble& x) {
  return {{x.v, Splat(0)}, x.ok};
}
[[gnu::always_inline]] inline VExtended AsPairs(Extended c) {
  const math::DoubleSplit split = math::SplitToDoubles(c);
  return {{Splat(split.hi), Splat(split.lo)}, AllLanes()};
}
[[gnu::always_inline]] inline VExtended AsPairs(double c) {
  return {{Splat(c), Splat(0)}, AllLanes()};
}
[[gnu::always_inline]] inline VExtended AsPairs(int c) { return AsPairs(static_cast<double>(c)); }

[[gnu::always_inline]] inline VExtended Rounded(const RoundedPair& r, Mask ok) {
  return {r.value, Both(ok, r.decided)};
}

// The operations whose result is extended: at least one operand is a
// vector and at least one is extended (a double's lanes times 2 stay
// doubles, below).
template <class A, class B>
concept ExtendedOperands =
    (kIsVector<A> || kIsVector<B>) && (std::is_same_v<A, VExtended> || std::is_same_v<B, VExtended> ||
                                       std::is_same_v<A, Extended> || std::is_same_v<B, Extended>);

template <class A, class B>
  requires ExtendedOperands<A, B>
[[gnu::always_inline]] inline VExtended operator+(const A& a, const B& b) {
  const VExtended x = AsPairs(a), y = AsPairs(b);
  return Rounded(PairSum(x.p.hi, x.p.lo, y.p.hi, y.p.lo), Both(x.ok, y.ok));
}
// a - b as a + (-b), the x87's zero signs included (-0 - +0 = -0 + -0).
template <class A, class B>
  requires ExtendedOperands<A, B>
[[gnu::always_inline]] inline VExtended operator-(const A& a, const B& b) {
  const VExtended x = AsPairs(a), y = AsPairs(b);
  return Rounded(PairSum(x.p.hi, x.p.lo, Negate(y.p.hi), Negate(y.p.lo)), Both(x.ok, y.ok));
}
template <class A, class B>
  requires ExtendedOperands<A, B>
[[gnu::always_inline]] inline VExtended operator*(const A& a, const B& b) {
  const VExtended x = AsPairs(a), y = AsPairs(b);
  return Rounded(PairProduct(x.p.hi, x.p.lo, y.p.hi, y.p.lo), Both(x.ok, y.ok));
}
// A zero divisor leaves its lane, whose one-pair computation raises.
template <class A, class B>
  requires ExtendedOperands<A, B>
[[gnu::always_inline]] inline VExtended operator/(const A& a, const B& b) {
  const VExtended x = AsPairs(a), y = AsPairs(b);
  return Rounded(PairQuotient(x.p.hi, x.p.lo, y.p.hi, y.p.lo), Both(x.ok, y.ok));
}
template <class A, class B>
  requires ExtendedOperands<A, B>
[[gnu::always_inline]] inline VExtended Divide(const A& a, const B& b) {
  return a / b;
}

// Doubling a double is exact.
[[gnu::always_inline]] inline VDouble operator*(int k, const VDouble& x) {
  return {Splat(static_cast<double>(k)) * x.v, x.ok};
}

[[gnu::always_inline]] inline VExtended operator-(const VExtended& x) {
  return {NegatePair(x.p), x.ok};
}

// A negative radicand (not -0) leaves its lane, whose one-pair computation
// raises; SquareRoot is only given magnitudes.
[[gnu::always_inline]] inline VExtended CheckedSqrt(const VExtended& x) {
  return Rounded(PairSquareRoot(x.p.hi, x.p.lo), x.ok);
}
[[gnu::always_inline]] inline VExtended SquareRoot(const VExtended& x) { return CheckedSqrt(x); }

// |x|: the sign bit cleared, -0 included, the rest negated with it.
[[gnu::always_inline]] inline VExtended Abs(const VExtended& x) {
  const Mask negative = Equal64(AsBits(SignOf(x.p.hi)), AsBits(Splat(-0.0)));
  return {SelectPair(negative, NegatePair(x.p), x.p), x.ok};
}

// An extended value rounded to double is its pair's high part.
[[gnu::always_inline]] inline VDouble Store(const VExtended& x) { return {x.p.hi, x.ok}; }
[[gnu::always_inline]] inline VExtended Extend(const VDouble& x) { return AsPairs(x); }

// The functions, each value rounded to its pair.
[[gnu::always_inline]] inline const math::LaneKernelTables& Tables() {
  static const math::LaneKernelTables tables = math::KernelTables();
  return tables;
}

struct VSineCosine {
  VExtended sin;
  VExtended cos;
};

[[gnu::always_inline]] inline VSineCosine SinCos(const VExtended& x) {
  const SineCosineValues v = SinCosValues(x.p.hi, x.p.lo, Tables().sinCos);
  return {Rounded(RoundToPair(v.sin), x.ok), Rounded(RoundToPair(v.cos), x.ok)};
}
[[gnu::always_inline]] inline VSineCosine SinCos(const VDouble& x) { return SinCos(AsPairs(x)); }
[[gnu::always_inline]] inline VExtended Sine(const VExtended& x) {
  return Rounded(RoundToPair(SineValue(x.p.hi, x.p.lo, Tables().sinCos)), x.ok);
}
[[gnu::always_inline]] inline VExtended Sine(const VDouble& x) { return Sine(AsPairs(x)); }
[[gnu::always_inline]] inline VExtended ArcTan2(const VDouble& y, const VDouble& x) {
  return Rounded(RoundToPair(ArcTan2Value(y.v, x.v, Tables().arcTan)), Both(y.ok, x.ok));
}

// Whether every lane of two has the same bits.
[[gnu::always_inline]] inline bool SameBits(const VDouble& a, const VDouble& b) {
  return LaneMask(Equal64(AsBits(a.v), AsBits(b.v))) == LaneMask(AllLanes());
}

// The steps that choose per value, lane by lane in the scalar code: each
// vector operand spilled to memory, each lane's result written there and
// loaded again. A result the pairs cannot hold leaves its lane.
struct SpilledDoubles {
  alignas(64) double v[kWidth];
  Mask ok;
};
struct SpilledExtendeds {
  alignas(64) double hi[kWidth];
  alignas(64) double lo[kWidth];
  Mask ok;
};

inline SpilledDoubles Spill(const VDouble& x) {
  SpilledDoubles s;
  StoreLanes(x.v, s.v);
  s.ok = x.ok;
  return s;
}
inline SpilledExtendeds Spill(const VExtended& x) {
  SpilledExtendeds s;
  StoreLanes(x.p.hi, s.hi);
  StoreLanes(x.p.lo, s.lo);
  s.ok = x.ok;
  return s;
}
inline double LaneValue(const SpilledDoubles& s, std::size_t i) { return s.v[i]; }
inline Extended LaneValue(const SpilledExtendeds& s, std::size_t i) {
  // A zero is its high part (-0 + 0 would be +0).
  return s.hi[i] == 0 ? static_cast<Extended>(s.hi[i]) : static_cast<Extended>(s.hi[i]) + s.lo[i];
}
inline Mask LanesOk(const SpilledDoubles& s) { return s.ok; }
inline Mask LanesOk(const SpilledExtendeds& s) { return s.ok; }

template <class Function, class... Args>
  requires(kIsVector<Args> || ...)
auto PerLane(Function f, const Args&... args) {
  const std::tuple<decltype(Spill(args))...> spilled{Spill(args)...};
  Mask ok = AllLanes();
  std::apply([&](const auto&... s) { ((ok = Both(ok, LanesOk(s))), ...); }, spilled);
  const auto lane = [&](std::size_t i) {
    return std::apply([&](const auto&... s) { return f(LaneValue(s, i)...); }, spilled);
  };
  using Result = decltype(lane(0));
  if constexpr (std::is_same_v<Result, double>) {
    alignas(64) double out[kWidth];
    for (std::size_t i = 0; i < kWidth; ++i) out[i] = lane(i);
    return VDouble{LoadLanes(out), ok};
  } else {
    alignas(64) double hi[kWidth];
    alignas(64) double lo[kWidth];
    alignas(64) double fits[kWidth];
    for (std::size_t i = 0; i < kWidth; ++i) {
      const Extended x = lane(i);
      const math::DoubleSplit split = math::SplitToDoubles(x);
      hi[i] = split.hi;
      lo[i] = split.lo;
      fits[i] = static_cast<Extended>(split.hi) + split.lo == x ? 1 : 0;
    }
    return VExtended{{LoadLanes(hi), LoadLanes(lo)}, Both(ok, Equal(LoadLanes(fits), Splat(1)))};
  }
}

[[gnu::always_inline]] inline VDouble LoadCoordinates(const double* lanes) {
  return {LoadLanes(lanes), AllLanes()};
}
