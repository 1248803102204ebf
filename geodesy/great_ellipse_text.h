// SPDX-License-Identifier: MIT
// The computation's text, one for every form of its values: a double (with
// Extended for the extended expressions), kLaneCount pairs side by side in
// Lanes (geodesy/lane_arithmetic.h), and a vector width's lanes in
// registers (geodesy/vector_lanes.h). Included inside an unnamed namespace
// of geodesy by great_ellipse.cpp and by each vector width's file, after
// the operations on that form.

using math::ArcTan2;
using math::Sine;
using math::SinCos;

// Every expression below is evaluated in Extended (64-bit mantissa) and
// rounded to double, through Store, exactly where a value is assigned to a
// named quantity or to the working state. The rounding points are part of
// the result: moving one changes the fifteenth digit for some inputs.
//
// One text serves one pair (double, Extended), kLaneCount pairs side by
// side (Lanes<double>, Lanes<Extended>, lane_arithmetic.h) and the same in
// vector registers (VDouble, VExtended, vector_lanes.h): each lane
// undergoes the scalar operations, in the same order and at the same
// precision, so each lane's bits are those of the scalar computation.

// b^2/a^2 and b/a at extended precision, evaluated once: they are the same
// on every call.
constexpr Extended kSquaredAxisRatio = static_cast<Extended>(kPolarRadius) * kPolarRadius /
                                       (static_cast<Extended>(kEquatorialRadius) * kEquatorialRadius);
constexpr Extended kAxisRatio = static_cast<Extended>(kPolarRadius) / kEquatorialRadius;

// pi rounded to extended precision, from its 64-bit mantissa rounded.
constexpr Extended kPi = math::ExtendedFromParts(math::pi::Fixed64(62, true), -62);
constexpr Extended kTwoPi = 2 * kPi;
// Degrees to radians, applied to every input angle at extended precision.
constexpr Extended kDegree = kPi / 180;
// The bearing is converted back with the same factor rounded to double.
constexpr double kBearingDivisor = static_cast<double>(kDegree);

// An extended product whatever the angle's form: a double's is the
// product of the double and the extended factor.
template <class Angle>
auto Rad(const Angle& degrees) {
  return degrees * kDegree;
}

// The working state shared by the computation and its inner step. The
// computation sets each member before its first use.
template <class Double>
struct WorkingState {
  Double A;  // the angle being resolved, radians
  Double F;  // factor applied to sin A when UseGivenXY is false
  Double X;  // cosine-like component
  Double Y;  // sine-like component
  bool UseGivenXY = false;

  // With UseGivenXY false: A := atan(F tan A) in A's own quadrant.
  // With UseGivenXY true: A := the angle of the prepared pair (Y, X).
  void ResolveAngle() {
    if (!UseGivenXY) {
      ResolveAngle(SinCos(A));
      return;
    }
    A = Store(ArcTan2(Y, X));
  }

  // The same with UseGivenXY false, given sin A and cos A (already taken
  // for another step: the functions are correctly rounded, so these are the
  // values SinCos(A) would give again).
  template <class SineCosine>
  void ResolveAngle(const SineCosine& sc) {
    Y = Store(F * sc.sin);
    X = Store(sc.cos);
    A = Store(ArcTan2(Y, X));
  }
};

// The steps that choose per value, written for one value; the computation
// applies them to each of its values (PerLane). Each is a type of its own,
// so that a form of the values may give it a form of its own
// (vector_lanes.h).

// A geocentric latitude of -0 is the equator: keep it +0, so that the
// ordering of step 6 and the signs of step 7 see the same point as for +0.
struct Equator {
  double operator()(double psi) const { return psi == 0 ? 0.0 : psi; }
};

// sin rad(RemoteLong - HomeLong) from sin rad(HomeLong - RemoteLong): the
// differences are exact negatives, so the sine is the negated sine, but for
// a zero, which keeps the sign of its own difference.
struct SineOfRemoteMinusHome {
  Extended operator()(Extended sinHomeMinusRemote, double HomeLong, double RemoteLong) const {
    return sinHomeMinusRemote != 0 ? -sinHomeMinusRemote
                                   : Sine(Rad(static_cast<Extended>(RemoteLong) - HomeLong));
  }
};

// An azimuth from atan2 in [-pi, pi] brought into [0, 2 pi]; a negative
// zero stays.
struct WithinTurn {
  double operator()(double alpha) const { return alpha < 0 ? Store(alpha + kTwoPi) : alpha; }
};

// Whether two doubles, or every lane of two, have the same bits.
[[maybe_unused]] bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
[[maybe_unused]] bool SameBits(const Lanes<double>& a, const Lanes<double>& b) {
  bool same = true;
  for (std::size_t i = 0; i < kLaneCount; ++i) same &= SameBits(a[i], b[i]);
  return same;
}

// The sine of the lower and of the higher of psi1 and psi2 (psi1 counts as
// the higher when they are equal).
struct SineOfLower {
  Extended operator()(double psi1, double psi2, Extended sin1, Extended sin2) const {
    return psi1 >= psi2 ? sin2 : sin1;
  }
};
struct SineOfHigher {
  Extended operator()(double psi1, double psi2, Extended sin1, Extended sin2) const {
    return psi1 >= psi2 ? sin1 : sin2;
  }
};

// sin i from the point with the larger sin theta (s1 at the lower point, s2
// at the higher, ties to the higher). When that divisor is zero (then both
// are, and sigma = 0) the plane is undetermined and the arc is empty: take
// sin i = 0.
struct SineOfInclination {
  double operator()(Extended sinLo, Extended sinHi, double s1, double s2) const {
    if (std::fabs(s1) > std::fabs(s2)) return Store(Divide(sinLo, s1));
    return s2 == 0 ? 0.0 : Store(Divide(sinHi, s2));
  }
};

// What steps 1 to 11 leave for step 12.
template <class Double>
struct Arc {
  Double alpha;  // bearing at home, radians in [0, 2 pi]
  Double N;      // squared eccentricity of the great ellipse
  Double u1;     // parametric angles of the two points on it
  Double u2;
  Double backAlpha;  // bearing at remote towards home, when asked for
};

// Steps 4 and 5 for the pair taken the other way round, remote as home:
// the bearing from remote towards home. The geocentric latitudes and their
// sines and cosines are those already found (each the same function of
// the same latitude), and so are the sine and cosine of the longitude
// difference: the reversed pair's differences are the exact negatives of
// these, whose correctly rounded cosine is the same and whose sine (remote
// minus home) is the sine of home minus remote, `d.sin`, zeros included.
// Every expression after them is evaluated afresh in the order that
// computation gives it.
// The reversed pair's cosine rule multiplies the same factors in another
// order; stored, it nearly always gives the pair's own X, and then the same
// sigma, whose sine and cosine `cs` (of the pair's `X`) are taken again.
template <class Double, class SinCosPair, class SigmaSinCos>
Double BackAzimuth(const SinCosPair& d, const SinCosPair& p1, const SinCosPair& p2,
                   const Double& X, const SigmaSinCos& cs) {
  WorkingState<Double> s;
  s.UseGivenXY = true;
  const auto azimuth = [&](const auto& sigma) {
    s.Y = Store(d.sin * p1.cos * p2.cos);
    s.X = Store(p1.sin - p2.sin * sigma.cos);
    s.ResolveAngle();
    return PerLane(WithinTurn{}, s.A);
  };
  s.X = Store(d.cos * p2.cos * p1.cos + p2.sin * p1.sin);
  if (SameBits(s.X, X)) return azimuth(cs);
  s.Y = Store(CheckedSqrt(1 - Extend(s.X) * s.X));
  s.ResolveAngle();
  return azimuth(SinCos(s.A));
}

// Steps 1 to 11 for a double, or for each lane of a Lanes<double> (with
// Extended, or Lanes<Extended>, for the extended expressions).
template <bool kWithBackAzimuth = false, class Double>
Arc<Double> ResolveArc(const Double& HomeLong, const Double& HomeLat, const Double& RemoteLong,
                       const Double& RemoteLat) {
  using math::Abs;     // for a scalar
  using geodesy::Abs;  // for lanes (lane_arithmetic.h)
  WorkingState<Double> s;

  // 1. K = b^2/a^2 = 1 - e^2 turns tan(geodetic) into tan(geocentric).
  const double K = Store(kSquaredAxisRatio);

  // 2, 3. Geocentric latitudes: tan psi = K tan(latitude).
  s.A = Store(Rad(HomeLat));
  s.F = Broadcast<Double>(K);
  s.UseGivenXY = false;
  s.ResolveAngle();
  const Double psi1 = PerLane(Equator{}, s.A);
  s.A = Store(Rad(RemoteLat));
  s.F = Broadcast<Double>(K);
  s.ResolveAngle();
  const Double psi2 = PerLane(Equator{}, s.A);

  const auto p1 = SinCos(psi1);
  const auto p2 = SinCos(psi2);
  // The longitude difference, home minus remote; step 5 takes remote minus
  // home.
  const auto dL = Rad(Extend(HomeLong) - RemoteLong);
  const auto d = SinCos(dL);
  const auto sinRemoteMinusHome = PerLane(SineOfRemoteMinusHome{}, d.sin, HomeLong, RemoteLong);

  // 4. Central angle by the spherical cosine rule on the geocentric
  //    directions: cos sigma = cos dL cos psi1 cos psi2 + sin psi1 sin psi2.
  s.X = Store(d.cos * p1.cos * p2.cos + p1.sin * p2.sin);
  const Double X = s.X;
  s.Y = Store(CheckedSqrt(1 - Extend(s.X) * s.X));
  s.UseGivenXY = true;
  s.ResolveAngle();
  const Double sigma = s.A;
  const auto cs = SinCos(sigma);

  // 5. Initial azimuth: tan alpha = sin dL cos psi2 cos psi1 /
  //    (sin psi2 - sin psi1 cos sigma), brought into [0, 2 pi].
  s.Y = Store(sinRemoteMinusHome * p2.cos * p1.cos);
  s.X = Store(p2.sin - p1.sin * cs.cos);
  s.ResolveAngle();
  const Double alpha = PerLane(WithinTurn{}, s.A);

  // 6. lo <= hi among the two geocentric latitudes.
  const auto sinLo = PerLane(SineOfLower{}, psi1, psi2, p1.sin, p2.sin);
  const auto sinHi = PerLane(SineOfHigher{}, psi1, psi2, p1.sin, p2.sin);

  // 7. beta, the arc from the plane's equator crossing to the lower point:
  //    with sin psi = sin i sin theta along the plane, theta = beta and
  //    beta + sigma at the two points give tan beta = sin lo sin sigma /
  //    (sin hi - sin lo cos sigma).
  s.Y = Store(sinLo * cs.sin);
  s.X = Store(sinHi - sinLo * cs.cos);
  s.ResolveAngle();
  const Double beta = s.A;

  // 8. sin i from the point with the larger sin theta. The sine and cosine
  //    of beta serve step 11 too.
  const auto betaSinCos = SinCos(beta);
  const Double s1 = Store(betaSinCos.sin);
  const Double s2 = Store(Sine(Extend(beta) + sigma));
  s.Y = PerLane(SineOfInclination{}, sinLo, sinHi, s1, s2);

  // 9. gamma with tan gamma = (a/b) tan i, from (sin i, cos i * b/a).
  s.X = Store(SquareRoot(Abs(1 - Extend(s.Y) * s.Y)) * kAxisRatio);
  s.ResolveAngle();
  const Double gamma = s.A;

  // 10. The great ellipse's squared eccentricity N = e^2 sin^2 gamma.
  const auto sinGamma = Sine(gamma);
  const Double N = Store(sinGamma * sinGamma * (1 - static_cast<Extended>(K)));

  // 11. Parametric angles: tan u = tan theta / sqrt(1 - N).
  s.F = Store(Divide(1, CheckedSqrt(1 - Extend(N))));
  s.A = beta;
  s.UseGivenXY = false;
  s.ResolveAngle(betaSinCos);
  const Double u1 = s.A;
  s.A = Store(Extend(beta) + sigma);
  s.ResolveAngle();
  const Double u2 = s.A;

  Arc<Double> arc{alpha, N, u1, u2, {}};
  if constexpr (kWithBackAzimuth) arc.backAlpha = BackAzimuth(d, p1, p2, X, cs);
  return arc;
}

// The sines of the doubled parametric angles (doubling is exact, in double
// as in extended precision).
template <class Double>
auto DoubledSines(const Arc<Double>& arc) {
  struct {
    decltype(Sine(2 * arc.u2)) u2, u1;
  } sines{Sine(2 * arc.u2), Sine(2 * arc.u1)};
  return sines;
}

// 12. Arc length a * integral of sqrt(1 - N cos^2 u) du from u1 to u2, to
//     first order in N.
// N's double times the extended difference of the sines is the same
// product as N's: the form of the values may take it as a product by a
// double.
template <class Double, class Sines>
Double Distance(const Arc<Double>& arc, const Sines& sin2) {
  const auto N = Extend(arc.N);
  return Store(((Extend(arc.u2) - arc.u1) * (1 - N / 4) - arc.N * (sin2.u2 - sin2.u1) / 8) *
               kEquatorialRadius);
}

template <class Double>
Double Distance(const Arc<Double>& arc) {
  return Distance(arc, DoubledSines(arc));
}

template <class Double>
Double Bearing(const Double& alpha) {
  return Store(Extend(alpha) / kBearingDivisor);
}

// The rest of the great ellipse, from u2 on round to u1: a times the
// integral over 2 pi less the short arc, to the same first order in N.
template <class Double, class Sines>
Double LongPathDistance(const Arc<Double>& arc, const Sines& sin2) {
  const auto N = Extend(arc.N);
  return Store(((kTwoPi - (Extend(arc.u2) - arc.u1)) * (1 - N / 4) + arc.N * (sin2.u2 - sin2.u1) / 8) *
               kEquatorialRadius);
}

constexpr double kHalfTurnDegrees = 180;
constexpr double kTurnDegrees = 360;

// The bearing turned half round, within [0, 360). A sum just below 360
// (the bearing one unit below 180) can store as 360 itself: that is 0.
struct Reversed {
  double operator()(double bearing) const {
    Extended reversed = Extend(bearing) + kHalfTurnDegrees;
    if (reversed >= kTurnDegrees) reversed = reversed - kTurnDegrees;
    const double stored = Store(reversed);
    return stored == kTurnDegrees ? 0 : stored;
  }
};

// Every result of a path, in the form of its values.
template <class Double>
struct PathValues {
  Double distance;
  Double bearing;
  Double backBearing;
  Double longPathDistance;
  Double longPathBearing;
};

template <class Double>
PathValues<Double> AllResults(const Arc<Double>& arc) {
  const Double bearing = Bearing(arc.alpha);
  const auto sin2 = DoubledSines(arc);
  return {Distance(arc, sin2), bearing, Bearing(arc.backAlpha), LongPathDistance(arc, sin2),
          PerLane(Reversed{}, bearing)};
}
