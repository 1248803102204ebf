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

// The lanes in kParts vectors of kWidth: independent chains of operations,
// which the processor overlaps where one alone would wait on its latency.
constexpr std::size_t kParts = kLaneCount / kWidth;
static_assert(kLaneCount % kWidth == 0);

struct VDouble {
  Vec v[kParts];
  Mask ok[kParts];
  VDouble() = default;
  // A constant of the formula in every lane (Broadcast).
  explicit VDouble(double value) {
    for (std::size_t k = 0; k < kParts; ++k) {
      v[k] = Splat(value);
      ok[k] = AllLanes();
    }
  }
};

struct VExtended {
  Pair p[kParts];
  Mask ok[kParts];
};

// yes's lanes where `which` holds, no's elsewhere.
[[gnu::always_inline]] inline Mask SelectMask(Mask which, Mask yes, Mask no) {
  return Either(Both(which, yes), ButNot(no, which));
}

template <class T>
inline constexpr bool kIsVector = std::is_same_v<T, VDouble> || std::is_same_v<T, VExtended>;

// An operand of an extended operation as pairs: a double's lanes with zero
// rests, a constant split once.
[[gnu::always_inline]] inline VExtended AsPairs(const VExtended& x) { return x; }
[[gnu::always_inline]] inline VExtended AsPairs(const VDouble& x) {
  VExtended r;
  for (std::size_t k = 0; k < kParts; ++k) {
    r.p[k] = {x.v[k], Splat(0)};
    r.ok[k] = x.ok[k];
  }
  return r;
}
[[gnu::always_inline]] inline VExtended Constant(double hi, double lo) {
  VExtended r;
  for (std::size_t k = 0; k < kParts; ++k) {
    r.p[k] = {Splat(hi), Splat(lo)};
    r.ok[k] = AllLanes();
  }
  return r;
}
[[gnu::always_inline]] inline VExtended AsPairs(Extended c) {
  const math::DoubleSplit split = math::SplitToDoubles(c);
  return Constant(split.hi, split.lo);
}
[[gnu::always_inline]] inline VExtended AsPairs(double c) { return Constant(c, 0); }
[[gnu::always_inline]] inline VExtended AsPairs(int c) { return Constant(c, 0); }

// op on each part of two operands as pairs, the lanes' ok carried.
template <class A, class B, class Op>
[[gnu::always_inline]] inline VExtended EachPart(const A& a, const B& b, Op op) {
  const VExtended x = AsPairs(a), y = AsPairs(b);
  VExtended r;
  for (std::size_t k = 0; k < kParts; ++k) {
    const RoundedPair rounded = op(x.p[k], y.p[k]);
    r.p[k] = rounded.value;
    r.ok[k] = Both(Both(x.ok[k], y.ok[k]), rounded.decided);
  }
  return r;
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
  return EachPart(a, b, [](Pair x, Pair y) __attribute__((always_inline)) {
    return PairSum(x.hi, x.lo, y.hi, y.lo);
  });
}
// a - b as a + (-b), the x87's zero signs included (-0 - +0 = -0 + -0).
template <class A, class B>
  requires ExtendedOperands<A, B>
[[gnu::always_inline]] inline VExtended operator-(const A& a, const B& b) {
  return EachPart(a, b, [](Pair x, Pair y) __attribute__((always_inline)) {
    return PairSum(x.hi, x.lo, Negate(y.hi), Negate(y.lo));
  });
}
template <class A, class B>
  requires ExtendedOperands<A, B>
[[gnu::noinline]] inline VExtended operator*(const A& a, const B& b) {
  return EachPart(a, b, [](Pair x, Pair y) __attribute__((always_inline)) {
    return PairProduct(x.hi, x.lo, y.hi, y.lo);
  });
}
// A product with a double's lanes, which have no rest.
[[gnu::always_inline]] inline VExtended operator*(const VExtended& a, const VDouble& b) {
  VExtended r;
  for (std::size_t k = 0; k < kParts; ++k) {
    const RoundedPair rounded = PairProductByDouble(a.p[k].hi, a.p[k].lo, b.v[k]);
    r.p[k] = rounded.value;
    r.ok[k] = Both(Both(a.ok[k], b.ok[k]), rounded.decided);
  }
  return r;
}
[[gnu::always_inline]] inline VExtended operator*(const VDouble& a, const VExtended& b) {
  return b * a;
}
// The same with a constant of the formula, split once.
[[gnu::always_inline]] inline VExtended operator*(const VDouble& a, Extended c) {
  const math::DoubleSplit split = math::SplitToDoubles(c);
  VExtended r;
  for (std::size_t k = 0; k < kParts; ++k) {
    const RoundedPair rounded = PairProductByDouble(Splat(split.hi), Splat(split.lo), a.v[k]);
    r.p[k] = rounded.value;
    r.ok[k] = Both(a.ok[k], rounded.decided);
  }
  return r;
}
[[gnu::always_inline]] inline VExtended operator*(const VExtended& a, double c) {
  return a * VDouble(c);
}
// A zero divisor leaves its lane, whose one-pair computation raises.
template <class A, class B>
  requires ExtendedOperands<A, B>
[[gnu::noinline]] inline VExtended operator/(const A& a, const B& b) {
  return EachPart(a, b, [](Pair x, Pair y) __attribute__((always_inline)) {
    return PairQuotient(x.hi, x.lo, y.hi, y.lo);
  });
}
// A division by a power of two scales both parts exactly, as the x87's
// does (no value here comes near its underflow); a result below the pairs'
// range leaves its lane.
[[gnu::always_inline]] inline VExtended operator/(const VExtended& a, int divisor) {
  if (!std::has_single_bit(static_cast<unsigned>(divisor))) return a / VDouble(divisor);
  const Vec scale = Splat(1.0 / divisor);
  VExtended r;
  for (std::size_t k = 0; k < kParts; ++k) {
    r.p[k] = {a.p[k].hi * scale, a.p[k].lo * scale};
    r.ok[k] = Both(a.ok[k], InPairRange(r.p[k].hi));
  }
  return r;
}

template <class A, class B>
  requires ExtendedOperands<A, B>
[[gnu::always_inline]] inline VExtended Divide(const A& a, const B& b) {
  return a / b;
}

// Doubling a double is exact.
[[gnu::always_inline]] inline VDouble operator*(int factor, const VDouble& x) {
  VDouble r;
  for (std::size_t k = 0; k < kParts; ++k) {
    r.v[k] = Splat(static_cast<double>(factor)) * x.v[k];
    r.ok[k] = x.ok[k];
  }
  return r;
}

[[gnu::always_inline]] inline VExtended operator-(const VExtended& x) {
  VExtended r = x;
  for (std::size_t k = 0; k < kParts; ++k) r.p[k] = NegatePair(x.p[k]);
  return r;
}

// A negative radicand (not -0) leaves its lane, whose one-pair computation
// raises; SquareRoot is only given magnitudes.
[[gnu::noinline]] inline VExtended CheckedSqrt(const VExtended& x) {
  VExtended r;
  for (std::size_t k = 0; k < kParts; ++k) {
    const RoundedPair root = PairSquareRoot(x.p[k].hi, x.p[k].lo);
    r.p[k] = root.value;
    r.ok[k] = Both(x.ok[k], root.decided);
  }
  return r;
}
[[gnu::always_inline]] inline VExtended SquareRoot(const VExtended& x) { return CheckedSqrt(x); }

// |x|: the sign bit cleared, -0 included, the rest negated with it.
[[gnu::always_inline]] inline VExtended Abs(const VExtended& x) {
  VExtended r = x;
  for (std::size_t k = 0; k < kParts; ++k) {
    const Mask negative = Equal64(AsBits(SignOf(x.p[k].hi)), AsBits(Splat(-0.0)));
    r.p[k] = SelectPair(negative, NegatePair(x.p[k]), x.p[k]);
  }
  return r;
}

// An extended value rounded to double is its pair's high part.
[[gnu::always_inline]] inline VDouble Store(const VExtended& x) {
  VDouble r;
  for (std::size_t k = 0; k < kParts; ++k) {
    r.v[k] = x.p[k].hi;
    r.ok[k] = x.ok[k];
  }
  return r;
}
[[gnu::always_inline]] inline VExtended Extend(const VDouble& x) { return AsPairs(x); }

// The functions, each value rounded to its pair.
[[gnu::always_inline]] inline const math::LaneKernelTables& Tables() {
  static const math::LaneKernelTables tables = math::KernelTables();
  return tables;
}

[[gnu::always_inline]] inline Pair Rounded(const Unrounded& u, Mask& ok) {
  const RoundedPair r = RoundToPair(u);
  ok = Both(ok, r.decided);
  return r.value;
}

struct VSineCosine {
  VExtended sin;
  VExtended cos;
};

// The kernels take no zero argument, which is common here (a latitude on
// the equator, two points on one meridian or at one place): sin +-0 =
// +-0, cos +-0 = 1, atan2(+-0, x) = +-0 for x of the sign +, +-pi (the
// scalar function's pi) for x of the sign -.
[[gnu::noinline]] inline VSineCosine SinCos(const VExtended& x) {
  VSineCosine r;
  for (std::size_t k = 0; k < kParts; ++k) {
    r.sin.ok[k] = r.cos.ok[k] = x.ok[k];
    const SineCosineValues v = SinCosValues(x.p[k].hi, x.p[k].lo, Tables().sinCos);
    r.sin.p[k] = Rounded(v.sin, r.sin.ok[k]);
    r.cos.p[k] = Rounded(v.cos, r.cos.ok[k]);
    const Mask zero = Equal(x.p[k].hi, Splat(0));
    r.sin.p[k] = SelectPair(zero, Pair{x.p[k].hi, Splat(0)}, r.sin.p[k]);
    r.cos.p[k] = SelectPair(zero, Pair{Splat(1), Splat(0)}, r.cos.p[k]);
    r.sin.ok[k] = SelectMask(zero, x.ok[k], r.sin.ok[k]);
    r.cos.ok[k] = SelectMask(zero, x.ok[k], r.cos.ok[k]);
  }
  return r;
}
[[gnu::always_inline]] inline VSineCosine SinCos(const VDouble& x) { return SinCos(AsPairs(x)); }
[[gnu::noinline]] inline VExtended Sine(const VExtended& x) {
  VExtended r;
  for (std::size_t k = 0; k < kParts; ++k) {
    r.ok[k] = x.ok[k];
    r.p[k] = Rounded(SineValue(x.p[k].hi, x.p[k].lo, Tables().sinCos), r.ok[k]);
    const Mask zero = Equal(x.p[k].hi, Splat(0));
    r.p[k] = SelectPair(zero, Pair{x.p[k].hi, Splat(0)}, r.p[k]);
    r.ok[k] = SelectMask(zero, x.ok[k], r.ok[k]);
  }
  return r;
}
[[gnu::always_inline]] inline VExtended Sine(const VDouble& x) { return Sine(AsPairs(x)); }
[[gnu::noinline]] inline VExtended ArcTan2(const VDouble& y, const VDouble& x) {
  static const math::DoubleSplit pi = math::SplitToDoubles(math::ArcTan2(0.0, -1.0));
  VExtended r;
  for (std::size_t k = 0; k < kParts; ++k) {
    const Mask ok = Both(y.ok[k], x.ok[k]);
    r.ok[k] = ok;
    r.p[k] = Rounded(ArcTan2Value(y.v[k], x.v[k], Tables().arcTan), r.ok[k]);
    const Mask zero = Both(Equal(y.v[k], Splat(0)), Equal(x.v[k], x.v[k]));
    const Mask leftward = Equal64(AsBits(SignOf(x.v[k])), AsBits(Splat(-0.0)));
    const Vec sign = SignOf(y.v[k]);
    const Pair half = {XorBits(Splat(pi.hi), sign), XorBits(Splat(pi.lo), sign)};
    r.p[k] = SelectPair(zero, SelectPair(leftward, half, Pair{y.v[k], Splat(0)}), r.p[k]);
    r.ok[k] = SelectMask(zero, ok, r.ok[k]);
  }
  return r;
}

// Whether every lane of two has the same bits.
[[gnu::always_inline]] inline bool SameBits(const VDouble& a, const VDouble& b) {
  bool same = true;
  for (std::size_t k = 0; k < kParts; ++k) {
    same &= LaneMask(Equal64(AsBits(a.v[k]), AsBits(b.v[k]))) == LaneMask(AllLanes());
  }
  return same;
}

// The lanes that kept to the fast path (bit i for lane i).
[[gnu::always_inline]] inline unsigned LanesOk(const Mask (&ok)[kParts]) {
  unsigned lanes = 0;
  for (std::size_t k = 0; k < kParts; ++k) lanes |= LaneMask(ok[k]) << (k * kWidth);
  return lanes;
}

// The steps that choose per value, lane by lane in the scalar code: each
// vector operand spilled to memory, each lane's result written there and
// loaded again. A result the pairs cannot hold leaves its lane.
struct SpilledDoubles {
  alignas(64) double v[kLaneCount];
  unsigned ok;
};
struct SpilledExtendeds {
  alignas(64) double hi[kLaneCount];
  alignas(64) double lo[kLaneCount];
  unsigned ok;
};

inline SpilledDoubles Spill(const VDouble& x) {
  SpilledDoubles s;
  for (std::size_t k = 0; k < kParts; ++k) StoreLanes(x.v[k], s.v + k * kWidth);
  s.ok = LanesOk(x.ok);
  return s;
}
inline SpilledExtendeds Spill(const VExtended& x) {
  SpilledExtendeds s;
  Mask ok[kParts];
  for (std::size_t k = 0; k < kParts; ++k) {
    StoreLanes(x.p[k].hi, s.hi + k * kWidth);
    StoreLanes(x.p[k].lo, s.lo + k * kWidth);
    ok[k] = x.ok[k];
  }
  s.ok = LanesOk(ok);
  return s;
}
inline double LaneValue(const SpilledDoubles& s, std::size_t i) { return s.v[i]; }
inline Extended LaneValue(const SpilledExtendeds& s, std::size_t i) {
  // A zero is its high part (-0 + 0 would be +0).
  return s.hi[i] == 0 ? static_cast<Extended>(s.hi[i]) : static_cast<Extended>(s.hi[i]) + s.lo[i];
}
inline unsigned LanesOk(const SpilledDoubles& s) { return s.ok; }
inline unsigned LanesOk(const SpilledExtendeds& s) { return s.ok; }

// The lanes whose bit is set in `lanes`, as masks of the parts.
inline void ToMasks(unsigned lanes, Mask (&ok)[kParts]) {
  alignas(64) double set[kLaneCount];
  for (std::size_t i = 0; i < kLaneCount; ++i) set[i] = lanes >> i & 1;
  for (std::size_t k = 0; k < kParts; ++k) ok[k] = Equal(LoadLanes(set + k * kWidth), Splat(1));
}

template <class Function, class... Args>
  requires(kIsVector<Args> || ...)
auto PerLane(Function f, const Args&... args) {
  const std::tuple<decltype(Spill(args))...> spilled{Spill(args)...};
  unsigned ok = ~0u;
  std::apply([&](const auto&... s) { ((ok &= LanesOk(s)), ...); }, spilled);
  const auto lane = [&](std::size_t i) {
    return std::apply([&](const auto&... s) { return f(LaneValue(s, i)...); }, spilled);
  };
  using Result = decltype(lane(0));
  if constexpr (std::is_same_v<Result, double>) {
    alignas(64) double out[kLaneCount];
    for (std::size_t i = 0; i < kLaneCount; ++i) out[i] = lane(i);
    VDouble r;
    for (std::size_t k = 0; k < kParts; ++k) r.v[k] = LoadLanes(out + k * kWidth);
    ToMasks(ok, r.ok);
    return r;
  } else {
    alignas(64) double hi[kLaneCount];
    alignas(64) double lo[kLaneCount];
    for (std::size_t i = 0; i < kLaneCount; ++i) {
      const Extended x = lane(i);
      const math::DoubleSplit split = math::SplitToDoubles(x);
      hi[i] = split.hi;
      lo[i] = split.lo;
      if (!(static_cast<Extended>(split.hi) + split.lo == x)) ok &= ~(1u << i);
    }
    VExtended r;
    for (std::size_t k = 0; k < kParts; ++k) {
      r.p[k] = {LoadLanes(hi + k * kWidth), LoadLanes(lo + k * kWidth)};
    }
    ToMasks(ok, r.ok);
    return r;
  }
}

[[gnu::always_inline]] inline VDouble LoadCoordinates(const double* lanes) {
  VDouble r;
  for (std::size_t k = 0; k < kParts; ++k) {
    r.v[k] = LoadLanes(lanes + k * kWidth);
    r.ok[k] = AllLanes();
  }
  return r;
}

[[gnu::always_inline]] inline void StoreResults(const VDouble& x, double* lanes) {
  for (std::size_t k = 0; k < kParts; ++k) StoreLanes(x.v[k], lanes + k * kWidth);
}
