#include "geodesy/great_ellipse.h"

#include <cmath>

#include "geodesy/extended_math.h"
#include "geodesy/fpu_faults.h"

namespace distbearing::geodesy {
namespace {

// Every expression below is evaluated in long double (64-bit mantissa) and
// rounded to double, through Store, exactly where a value is assigned to a
// named quantity or to the working state. The rounding points are part of
// the result: moving one changes the fifteenth digit for some inputs.

constexpr double kEquatorialRadius = 6378.0;  // a, km; scale of the distance
constexpr double kPolarRadius = 6356.0;       // b, km

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kTwoPi = 2 * kPi;
// Degrees to radians, applied to every input angle at extended precision.
constexpr long double kDegree = kPi / 180;
// The bearing is converted back with the same factor rounded to double.
constexpr double kBearingDivisor = static_cast<double>(kDegree);

long double Rad(long double degrees) { return degrees * kDegree; }

// The working state shared by the computation and its inner step.
struct WorkingState {
  double A = 0;  // the angle being resolved, radians
  double F = 0;  // factor applied to sin A when UseGivenXY is false
  double X = 0;  // cosine-like component
  double Y = 0;  // sine-like component
  bool UseGivenXY = false;

  // With UseGivenXY false: A := atan(F tan A) in A's own quadrant.
  // With UseGivenXY true: A := the angle of the prepared pair (Y, X).
  void ResolveAngle() {
    if (!UseGivenXY) {
      const SineCosine sc = SinCos(A);
      Y = Store(F * sc.sin);
      X = Store(sc.cos);
    }
    A = Store(ArcTan2(Y, X));
  }
};

// A geocentric latitude of -0 is the equator: keep it +0, so that the
// ordering of step 6 and the signs of step 7 see the same point as for +0.
double Equator(double psi) { return psi == 0 ? 0.0 : psi; }

// What steps 1 to 11 leave for step 12.
struct Arc {
  double alpha;  // bearing at home, radians in [0, 2 pi]
  double N;      // squared eccentricity of the great ellipse
  double u1;     // parametric angles of the two points on it
  double u2;
};

Arc ResolveArc(double HomeLong, double HomeLat, double RemoteLong,
               double RemoteLat) {
  WorkingState s;

  // 1. K = b^2/a^2 = 1 - e^2 turns tan(geodetic) into tan(geocentric).
  const double K = Store(static_cast<long double>(kPolarRadius) * kPolarRadius /
                         (static_cast<long double>(kEquatorialRadius) * kEquatorialRadius));

  // 2, 3. Geocentric latitudes: tan psi = K tan(latitude).
  s.A = Store(Rad(HomeLat));
  s.F = K;
  s.UseGivenXY = false;
  s.ResolveAngle();
  const double psi1 = Equator(s.A);
  s.A = Store(Rad(RemoteLat));
  s.F = K;
  s.ResolveAngle();
  const double psi2 = Equator(s.A);

  const SineCosine p1 = SinCos(psi1);
  const SineCosine p2 = SinCos(psi2);
  // The longitude difference, home minus remote; step 5 takes remote minus
  // home, exactly its negative, so its sine is the negated sine, but for a
  // zero, which keeps the sign of its own difference.
  const long double dL = Rad(static_cast<long double>(HomeLong) - RemoteLong);
  const SineCosine d = SinCos(dL);
  const long double sinRemoteMinusHome =
      d.sin != 0 ? -d.sin : Sine(Rad(static_cast<long double>(RemoteLong) - HomeLong));

  // 4. Central angle by the spherical cosine rule on the geocentric
  //    directions: cos sigma = cos dL cos psi1 cos psi2 + sin psi1 sin psi2.
  s.X = Store(d.cos * p1.cos * p2.cos + p1.sin * p2.sin);
  s.Y = Store(CheckedSqrt(1 - static_cast<long double>(s.X) * s.X));
  s.UseGivenXY = true;
  s.ResolveAngle();
  const double sigma = s.A;
  const SineCosine cs = SinCos(sigma);

  // 5. Initial azimuth: tan alpha = sin dL cos psi2 cos psi1 /
  //    (sin psi2 - sin psi1 cos sigma), brought into [0, 2 pi].
  s.Y = Store(sinRemoteMinusHome * p2.cos * p1.cos);
  s.X = Store(p2.sin - p1.sin * cs.cos);
  s.ResolveAngle();
  double alpha = s.A;
  if (alpha < 0) alpha = Store(alpha + kTwoPi);

  // 6. lo <= hi among the two geocentric latitudes.
  const bool exchange = psi1 >= psi2;
  const long double sinLo = exchange ? p2.sin : p1.sin;
  const long double sinHi = exchange ? p1.sin : p2.sin;

  // 7. beta, the arc from the plane's equator crossing to the lower point:
  //    with sin psi = sin i sin theta along the plane, theta = beta and
  //    beta + sigma at the two points give tan beta = sin lo sin sigma /
  //    (sin hi - sin lo cos sigma).
  s.Y = Store(sinLo * cs.sin);
  s.X = Store(sinHi - sinLo * cs.cos);
  s.ResolveAngle();
  const double beta = s.A;

  // 8. sin i from the point with the larger sin theta. When that divisor is
  //    zero (then both are, and sigma = 0) the plane is undetermined and the
  //    arc is empty: take sin i = 0.
  const double s1 = Store(Sine(beta));
  const double s2 = Store(Sine(static_cast<long double>(beta) + sigma));
  if (std::fabs(s1) > std::fabs(s2)) {
    s.Y = Store(Divide(sinLo, s1));
  } else {
    s.Y = s2 == 0 ? 0.0 : Store(Divide(sinHi, s2));
  }

  // 9. gamma with tan gamma = (a/b) tan i, from (sin i, cos i * b/a).
  s.X = Store(SquareRoot(std::fabs(1 - static_cast<long double>(s.Y) * s.Y)) *
              (static_cast<long double>(kPolarRadius) / kEquatorialRadius));
  s.ResolveAngle();
  const double gamma = s.A;

  // 10. The great ellipse's squared eccentricity N = e^2 sin^2 gamma.
  const long double sinGamma = Sine(gamma);
  const double N = Store(sinGamma * sinGamma * (1 - static_cast<long double>(K)));

  // 11. Parametric angles: tan u = tan theta / sqrt(1 - N).
  s.F = Store(Divide(1, CheckedSqrt(1 - static_cast<long double>(N))));
  s.A = beta;
  s.UseGivenXY = false;
  s.ResolveAngle();
  const double u1 = s.A;
  s.A = Store(static_cast<long double>(beta) + sigma);
  s.ResolveAngle();
  const double u2 = s.A;

  return {alpha, N, u1, u2};
}

// 12. Arc length a * integral of sqrt(1 - N cos^2 u) du from u1 to u2, to
//     first order in N.
double Distance(const Arc& arc) {
  const long double N = arc.N;
  // Doubling is exact, in double as in extended precision.
  const long double sin2u2 = Sine(2 * arc.u2);
  const long double sin2u1 = Sine(2 * arc.u1);
  return Store(((static_cast<long double>(arc.u2) - arc.u1) * (1 - N / 4) -
                N * (sin2u2 - sin2u1) / 8) *
               kEquatorialRadius);
}

double Bearing(const Arc& arc) {
  return Store(static_cast<long double>(arc.alpha) / kBearingDivisor);
}

}  // namespace

double CalcDistOrBearing(bool WantDistance, double HomeLong, double HomeLat,
                         double RemoteLong, double RemoteLat) {
  const Arc arc = ResolveArc(HomeLong, HomeLat, RemoteLong, RemoteLat);
  return WantDistance ? Distance(arc) : Bearing(arc);
}

DistanceAndBearing CalcDistAndBearing(double HomeLong, double HomeLat,
                                      double RemoteLong, double RemoteLat) {
  const Arc arc = ResolveArc(HomeLong, HomeLat, RemoteLong, RemoteLat);
  return {Distance(arc), Bearing(arc)};
}

}  // namespace distbearing::geodesy
