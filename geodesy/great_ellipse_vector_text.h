// SPDX-License-Identifier: MIT
// The computation on one vector width's lanes: math's vector texts and the
// computation's own text over the values of vector_lanes.h, all inside
// this width's namespace. Included by each width's file (in the namespace
// geodesy::avx2 or geodesy::avx512, after that width's vector operations
// and under its target instructions). Everything here is internal to its
// file but the two entry points.

namespace pi = math::pi;
#include "math/lane_kernel_text.h"
#include "math/lane_pair_arithmetic_text.h"

namespace {

using math::DoubleSplit;
// The scalar steps the text also uses (vector_lanes.h declares the same
// names for vectors, which would hide them).
using geodesy::CheckedSqrt;
using geodesy::Divide;
using geodesy::Extend;
using geodesy::PerLane;
using geodesy::SquareRoot;
using geodesy::Store;

#include "geodesy/vector_lanes.h"
#include "geodesy/great_ellipse_text.h"

// The text's steps that choose per value, as selections on all the lanes,
// each the scalar step's value in every lane (lanes a choice leaves to the
// one-pair computation are marked so).

[[gnu::always_inline]] inline VExtended SelectWhere(const Mask (&which)[kParts],
                                                    const VExtended& yes, const VExtended& no) {
  VExtended r;
  for (std::size_t k = 0; k < kParts; ++k) {
    r.p[k] = SelectPair(which[k], yes.p[k], no.p[k]);
    r.ok[k] = SelectMask(which[k], yes.ok[k], no.ok[k]);
  }
  return r;
}

VDouble PerLane(Equator, const VDouble& psi) {
  VDouble r = psi;
  for (std::size_t k = 0; k < kParts; ++k) {
    r.v[k] = Select(Equal(psi.v[k], Splat(0)), Splat(0), psi.v[k]);
  }
  return r;
}

// The sine is zero only for a zero difference (RemoteLong = HomeLong),
// whose zero sine keeps the sign of the difference in double.
VExtended PerLane(SineOfRemoteMinusHome, const VExtended& sinHomeMinusRemote,
                  const VDouble& HomeLong, const VDouble& RemoteLong) {
  VExtended r = -sinHomeMinusRemote;
  for (std::size_t k = 0; k < kParts; ++k) {
    const Mask zero = Equal(sinHomeMinusRemote.p[k].hi, Splat(0));
    r.p[k].hi = Select(zero, RemoteLong.v[k] - HomeLong.v[k], r.p[k].hi);
    r.ok[k] = Both(r.ok[k], Both(HomeLong.ok[k], RemoteLong.ok[k]));
  }
  return r;
}

VDouble PerLane(WithinTurn, const VDouble& alpha) {
  const VDouble turned = Store(Extend(alpha) + kTwoPi);
  VDouble r;
  for (std::size_t k = 0; k < kParts; ++k) {
    const Mask negative = Less(alpha.v[k], Splat(0));
    r.v[k] = Select(negative, turned.v[k], alpha.v[k]);
    r.ok[k] = SelectMask(negative, turned.ok[k], alpha.ok[k]);
  }
  return r;
}

// sin1 where psi1 >= psi2, sin2 elsewhere (or the other way round), as the
// one-pair steps choose; a lane whose latitudes are not both ok is marked
// through them.
[[gnu::always_inline]] inline VExtended ByLatitudes(const VDouble& psi1, const VDouble& psi2,
                                                    const VExtended& whenFirstHigher,
                                                    const VExtended& otherwise) {
  Mask firstHigher[kParts];
  for (std::size_t k = 0; k < kParts; ++k) firstHigher[k] = AtLeast(psi1.v[k], psi2.v[k]);
  VExtended r = SelectWhere(firstHigher, whenFirstHigher, otherwise);
  for (std::size_t k = 0; k < kParts; ++k) r.ok[k] = Both(r.ok[k], Both(psi1.ok[k], psi2.ok[k]));
  return r;
}

VExtended PerLane(SineOfLower, const VDouble& psi1, const VDouble& psi2, const VExtended& sin1,
                  const VExtended& sin2) {
  return ByLatitudes(psi1, psi2, sin2, sin1);
}

VExtended PerLane(SineOfHigher, const VDouble& psi1, const VDouble& psi2, const VExtended& sin1,
                  const VExtended& sin2) {
  return ByLatitudes(psi1, psi2, sin1, sin2);
}

// The quotient by the larger of |s1| and |s2|; where both are zero, 0
// (the lane's quotient is then 0/1, which raises nothing).
VDouble PerLane(SineOfInclination, const VExtended& sinLo, const VExtended& sinHi,
                const VDouble& s1, const VDouble& s2) {
  Mask byFirst[kParts];
  Mask empty[kParts];
  VDouble divisor;
  for (std::size_t k = 0; k < kParts; ++k) {
    byFirst[k] = Greater(Abs(s1.v[k]), Abs(s2.v[k]));
    empty[k] = ButNot(Equal(s2.v[k], Splat(0)), byFirst[k]);
    divisor.v[k] = Select(empty[k], Splat(1), Select(byFirst[k], s1.v[k], s2.v[k]));
    divisor.ok[k] = Both(s1.ok[k], s2.ok[k]);
  }
  VExtended dividend = SelectWhere(byFirst, sinLo, sinHi);
  for (std::size_t k = 0; k < kParts; ++k) {
    dividend.p[k] = SelectPair(empty[k], Pair{Splat(0), Splat(0)}, dividend.p[k]);
    dividend.ok[k] = Both(sinLo.ok[k], sinHi.ok[k]);
  }
  return Store(Divide(dividend, divisor));
}

// bearing + 180, less 360 where that reaches 360: r >= 360 for the pair
// r = hi + lo is hi > 360, or hi = 360 with lo >= 0. A sum that stores as
// 360 is 0.
VDouble PerLane(Reversed, const VDouble& bearing) {
  const VExtended reversed = Extend(bearing) + kHalfTurnDegrees;
  const VExtended less = reversed - kTurnDegrees;
  Mask wraps[kParts];
  for (std::size_t k = 0; k < kParts; ++k) {
    const Pair& r = reversed.p[k];
    wraps[k] = Either(Greater(r.hi, Splat(kTurnDegrees)),
                      Both(Equal(r.hi, Splat(kTurnDegrees)), AtLeast(r.lo, Splat(0))));
  }
  VDouble stored = Store(SelectWhere(wraps, less, reversed));
  for (std::size_t k = 0; k < kParts; ++k)
    stored.v[k] = Select(Equal(stored.v[k], Splat(kTurnDegrees)), Splat(0), stored.v[k]);
  return stored;
}

}  // namespace

unsigned DistanceAndBearingFast(const double* HomeLong, const double* HomeLat,
                                const double* RemoteLong, const double* RemoteLat, double* distance,
                                double* bearing) {
  const Arc<VDouble> arc = ResolveArc(LoadCoordinates(HomeLong), LoadCoordinates(HomeLat),
                                      LoadCoordinates(RemoteLong), LoadCoordinates(RemoteLat));
  const VDouble d = Distance(arc);
  const VDouble b = Bearing(arc.alpha);
  StoreResults(d, distance);
  StoreResults(b, bearing);
  return LanesOk(d.ok) & LanesOk(b.ok);
}

unsigned PathResultsFast(const double* HomeLong, const double* HomeLat, const double* RemoteLong,
                         const double* RemoteLat, const PathResultArrays& results) {
  const PathValues<VDouble> v =
      AllResults(ResolveArc<true>(LoadCoordinates(HomeLong), LoadCoordinates(HomeLat),
                                  LoadCoordinates(RemoteLong), LoadCoordinates(RemoteLat)));
  StoreResults(v.distance, results.distance);
  StoreResults(v.bearing, results.bearing);
  StoreResults(v.backBearing, results.backBearing);
  StoreResults(v.longPathDistance, results.longPathDistance);
  StoreResults(v.longPathBearing, results.longPathBearing);
  return LanesOk(v.distance.ok) & LanesOk(v.bearing.ok) & LanesOk(v.backBearing.ok) &
         LanesOk(v.longPathDistance.ok) & LanesOk(v.longPathBearing.ok);
}
