/*
 * Computes atan(a/b) as the sum of two long doubles, a high part and a small correction. The
 * quotient is matched to the nearest k/128, whose arc tangent is in a table, and the small angle
 * left over, atan u, comes from a short odd polynomial. Until the return line joins the two, the
 * rounding error of each high part is carried along in a low part. The table literals fill 64
 * significand bits, so a long double no wider than a double would lose their last bits.
 */
#include "geodesy/atan_kernel.h"

#include <array>

namespace distbearing::geodesy {
namespace {

// atan(k/128) for k = 0..128, each rounded to a pair (within 2^-128).
constexpr std::array<ExtendedPair, 129> kTable = {{
    {0.0L, 0.0L},
    {0xfffeaaadddd4b968p-71L, 0xc46a3f77cc15e8edp-140L},
    {0xfffaaadddb94d5bcp-70L, -0xc39d4dff5044fdbfp-137L},
    {0xbff700c252e1ad7ap-69L, -0xc4fe051aa56d7239p-135L},
    {0xffeaaddd4bb12542p-69L, 0xef3aeedbb518c427p-134L},
    {0x9feb2f8b4e4ec8b9p-68L, 0xc29c59186d397b0cp-135L},
    {0xbfdc0c2186d14fcfp-68L, 0x8838435877d5bb1cp-134L},
    {0xdfc6ef89ce221cecp-68L, 0xe5a6ac02c3aeb269p-138L},
    {0xffaaddb967ef4e37p-68L, -0xd361b48fc747cabbp-134L},
    {0x8fc36df8416ac6f7p-67L, -0xbb8ee65df024f01bp-132L},
    {0x9facf873e2aceb59p-67L, -0xcc75e881ee326413p-132L},
    {0xaf91927e96bd9315p-67L, 0xda4401318dfab39dp-134L},
    {0xbf70c13017887461p-67L, -0xd953030f660f9313p-132L},
    {0xcf4a0a9e7ee78b46p-67L, 0xcb875a711f8151eap-132L},
    {0xdf1cf5f3783e1befp-67L, 0xe3ca681661cbb3ddp-132L},
    {0xeee90b80f5d3732ap-67L, -0x80194480d40a94cep-133L},
    {0xfeadd4d5617b6e33p-67L, -0xdda19d8305ddc422p-133L},
    {0x87356e67a0440c52p-66L, -0xd18ddcc6869c697bp-132L},
    {0x8f0fd7d821b93726p-66L, -0x85914dacf8bea0ccp-131L},
    {0x96e5ed97dd0ff98fp-66L, 0xa1c155854d14fcabp-132L},
    {0x9eb77746331362c3p-66L, 0x8ec33a4a06c1fd0bp-131L},
    {0xa6843d4ed278ba3ep-66L, 0xc8fc6b7c55e60fbcp-131L},
    {0xae4c08f1f6134efbp-66L, -0x95658021e7a42cd8p-131L},
    {0xb60ea44c499ec6d7p-66L, -0xa94ec07884d5b2fap-131L},
    {0xbdcbda5e72d81134p-66L, 0xf6169f103938e90fp-131L},
    {0xc58377143ce145ddp-66L, -0xcd30308c4f41a74bp-133L},
    {0xcd35474b643130e8p-66L, -0x9fe184bcb722298bp-131L},
    {0xd4e118da0193ca1dp-66L, 0xbbe89cca8550eb0dp-133L},
    {0xdc86ba9493051023p-66L, -0x9de5a3e34aad0fd8p-134L},
    {0xe425fc53a1736e6ap-66L, 0x845f2fa2bb36a90dp-131L},
    {0xebbeaef902b9b38dp-66L, -0xdcbab2e9a0850e31p-131L},
    {0xf350a474b7626b0dp-66L, -0xa6efeb044d7e5f8dp-132L},
    {0xfadbafc96406eb15p-66L, 0xdb8f3debef442fcbp-131L},
    {0x812fd288332dad32p-65L, -0xb7da0cbe91e96b44p-130L},
    {0x84ee2cbec31b12c6p-65L, -0xdc6379a3cd50b175p-131L},
    {0x88a8d1b1218e4d64p-65L, 0xdc8dbe21184f206ap-130L},
    {0x8c5fad185f8bc131p-65L, -0xd6e2dd3901df59ccp-131L},
    {0x9012ab3f23e4aee8p-65L, -0xc8ca3d0a43999f70p-131L},
    {0x93c1b902bf7a2df1p-65L, 0xc8b2480dfc288f49p-134L},
    {0x976cc3d411e7f1b9p-65L, 0x92c7500964d0de35p-132L},
    {0x9b13b9b83f5e5e6ap-65L, -0xe9512d9cb6143360p-131L},
    {0x9eb689493889a227p-65L, -0xd6f8cda9d85cc79ap-134L},
    {0xa25521b615784d45p-65L, 0x86f0ea931171b3c7p-130L},
    {0xa5ef72c34487361bp-65L, 0x8e20f7562a4eafd0p-131L},
    {0xa9856cca8e6a4edbp-65L, -0xcc901108104c2e7ep-130L},
    {0xad1700baf07a7227p-65L, 0xdea3e0b915d077adp-130L},
    {0xb0a420184e7f0cb2p-65L, -0x95c55c47bfebe07bp-130L},
    {0xb42cbcfafd37efb7p-65L, -0xbc0a68d6d4e12d95p-130L},
    {0xb7b0ca0f26f78474p-65L, -0xeab9bdba460376fap-130L},
    {0xbb303a940ba80f89p-65L, -0x88bc8e63b00017b0p-130L},
    {0xbeab025b1d9fbad4p-65L, -0xdde8f536d97ddfb4p-130L},
    {0xc22115c6fcaebbafp-65L, -0xafeb325f251e2e24p-131L},
    {0xc59269ca50d92b6ep-65L, -0xbd1722dc15ebae44p-130L},
    {0xc8fef3e686331221p-65L, -0xbe77fab4ac94139dp-132L},
    {0xcc66aa2a6b58c33dp-65L, -0x9b3b817ac49920f2p-131L},
    {0xcfc98330b4000c70p-65L, -0x9c11f250e69f9612p-130L},
    {0xd327761e611fe5b6p-65L, 0x84f92bd2003ce26dp-130L},
    {0xd6807aa1102c5bf9p-65L, -0xcf31db8b46044208p-130L},
    {0xd9d488ed32e3635cp-65L, 0xc3d8e5282018d175p-131L},
    {0xdd2399bc31252aa3p-65L, 0xd0da37257f494e76p-131L},
    {0xe06da64a764f7c68p-65L, -0xe73849a619cd1ff1p-131L},
    {0xe3b2a8556b8fc517p-65L, -0xe2ffdc10f91e0561p-130L},
    {0xe6f29a19609a84bap-65L, 0xc16ef9c394db8591p-130L},
    {0xea2d764f64315989p-65L, 0x8422c7df25a6928ep-130L},
    {0xed63382b0dda7b45p-65L, 0xdfc88bd978751a07p-130L},
    {0xf093db583a257f6ap-65L, 0xf679c672b554616fp-130L},
    {0xf3bf5bf8bad1a21dp-65L, -0xb08f9032f2a4180cp-130L},
    {0xf6e5b6a1fc21a702p-65L, -0x976330884e3b3647p-130L},
    {0xfa06e85aa0a0be5cp-65L, 0xcda478fabb91d984p-130L},
    {0xfd22ee981492c46bp-65L, 0xa708f5c9d2d4c43cp-130L},
    {0x801ce39e0d205c9ap-64L, -0xb252727564d8f4d3p-129L},
    {0x81a5b84928244190p-64L, -0xc98e4f557e01579cp-129L},
    {0x832bf4a6d9867e2ap-64L, 0x96d41396c34a2b82p-129L},
    {0x84af98430d2c7eeep-64L, -0xd9050ad4f96aa8abp-131L},
    {0x8630a2dada1ed066p-64L, -0xb05ec4abfb0d720ap-130L},
    {0x87af145b3f14a801p-64L, -0xcee4e81366f2fd7bp-129L},
    {0x892aecdfde9547b5p-64L, 0x94478fc472b4afb9p-132L},
    {0x8aa42cb1bb234d69p-64L, -0x9f1522fcf0c2f78cp-129L},
    {0x8c1ad445f3e09b8cp-64L, 0x873b0030c040b242p-129L},
    {0x8d8ee43c8214276fp-64L, 0xb9ba88386b8a2ccep-132L},
    {0x8f005d5ef7f59f9bp-64L, 0xb906bc2ccb886e8fp-129L},
    {0x906f409f411d8d0ep-64L, -0xeba9f5dba1ebd52ap-130L},
    {0x91db8f1664f350e2p-64L, 0x8727ce08937010ffp-131L},
    {0x93454a034b6d3074p-64L, 0x9a4502639e639304p-129L},
    {0x94ac72c9847186f6p-64L, 0xc6279c9fbc5197c8p-131L},
    {0x96110af012232fd7p-64L, -0xe04368e92f83b2f3p-129L},
    {0x97731420365e538cp-64L, -0xa85803cc1ca2929bp-129L},
    {0x98d2902443a5f282p-64L, -0xd51e1614f6edab7ap-129L},
    {0x9a2f80e671bdda20p-64L, 0x844df1c4409fe77ap-129L},
    {0x9b89e86fb6281facp-64L, 0x8761fce9f92db74fp-130L},
    {0x9ce1c8e6a0b8cdbap-64L, -0x8663b17e8b30ee3ap-132L},
    {0x9e37248e3c6e243dp-64L, 0xebdac0bd16251738p-129L},
    {0x9f89fdc4f4b7a1edp-64L, -0xe96db3761f1fc40cp-133L},
    {0xa0da57037f52089fp-64L, -0x9f5acd889ae27530p-129L},
    {0xa22832dbcadaae09p-64L, -0xda02c7ef390a1e34p-129L},
    {0xa37393f7f238af63p-64L, 0x8c9c8f7666e7bf4ep-130L},
    {0xa4bc7d1934f70924p-64L, 0xcd43f9522bed64f7p-131L},
    {0xa602f116f4a7247fp-64L, -0xb07c27cbb7b75c57p-129L},
    {0xa746f2ddb7602294p-64L, 0xcf6facde5ae9c032p-129L},
    {0xa888856e2f6c0924p-64L, -0x8ca5f3567087845cp-130L},
    {0xa9c7abdc4830f5c9p-64L, -0xdd2af694830d9814p-129L},
    {0xab04694e3861a332p-64L, 0xe73c37a022001faap-129L},
    {0xac3ec0fb997dd6a2p-64L, -0xb93b18b52a0ae218p-129L},
    {0xad76b62c84a8bae6p-64L, 0x97b8a54a1b36d645p-130L},
    {0xaeac4c38b4d8c080p-64L, 0xa392f179f2903850p-131L},
    {0xafdf8686ae624f93p-64L, -0xcfd000b7157d4676p-130L},
    {0xb110688aebdc6f6ap-64L, 0x87acaf1173ed4f6ap-129L},
    {0xb23ef5c7105c7f85p-64L, -0xa04023a51cf336f5p-130L},
    {0xb36b31c91f043691p-64L, 0xb20282e888c5f274p-129L},
    {0xb495202ab7db53b3p-64L, -0xd1a95c574d1c6b0fp-129L},
    {0xb5bcc49059ecc4b0p-64L, -0xe186231438df0551p-133L},
    {0xb6e222a8aa9d7790p-64L, 0xef39518fae4324c0p-131L},
    {0xb8053e2bc2319e74p-64L, -0xd3496ab7bd6eef0bp-130L},
    {0xb9261ada7d73d865p-64L, 0x8b32db3499af1180p-130L},
    {0xba44bc7dd470782fp-64L, 0xca9859621285c70cp-129L},
    {0xbb6126e636360233p-64L, -0xb6ab948df0dd4a34p-129L},
    {0xbc7b5deae98af281p-64L, -0xafbb3fe45fc135c0p-130L},
    {0xbd9365697287ec63p-64L, -0xdf30411fb274373bp-135L},
    {0xbea94144fd049aacp-64L, 0x821e2f3aa94173e8p-131L},
    {0xbfbcf565cbc4c3fbp-64L, -0x8d5fc54b77cbb694p-129L},
    {0xc0ce85b8ac526641p-64L, -0xec453a7722da0bb6p-129L},
    {0xc1ddf62e6f711099p-64L, -0xf8efb00393d76e32p-129L},
    {0xc2eb4abb661628b6p-64L, -0x9918037473c88c0ap-129L},
    {0xc3f68756e2d1510bp-64L, -0xa526a80b439ea9a3p-132L},
    {0xc4ffaffabf8fbd55p-64L, -0xe69785de86c3fbbdp-129L},
    {0xc606c8a2e7a4eb7dp-64L, 0x901db710cca2c8abp-129L},
    {0xc70bd54ce602ee14p-64L, -0xc1558217b06a0e40p-131L},
    {0xc80ed9f7778c3ad1p-64L, -0xcd0d4fe1b84238afp-130L},
    {0xc90fdaa22168c235p-64L, -0xece675d1fc8f8cbbp-130L},
}};

// atan u - u = u^3 (kA3 + u^2 (kA5 + ...)), Taylor coefficients rounded.
constexpr long double kA3 = -1.0L / 3;
// The signs alternate from term to term, as the series of the arc tangent requires. The L suffix
// makes the division itself long double; 1.0 / 5 would be rounded to a double first.
constexpr long double kA5 = 1.0L / 5;
constexpr long double kA7 = -1.0L / 7;
constexpr long double kA9 = 1.0L / 9;
constexpr long double kA11 = -1.0L / 11;
// The last term kept. With |u| at most about 2^-8, the first one dropped, u^15/15, is no more than
// about 2^-116 of u.
constexpr long double kA13 = 1.0L / 13;

}  // namespace

// Needs b > 0 and 0 <= a <= b: k then lies in 0..128 and can index the table, which is read
// without a bounds check. The steps below are traced for a = 1, b = 3.
ExtendedPair ArcTanKernel(long double a, long double b) {
  // Adding 0.5 and truncating rounds to nearest only because the quotient is not negative. Here
  // 42.67 + 0.5 gives k = 43. If rounding in a / b tips a near tie the other way, u merely takes
  // the other sign at about the same size, since the same c is used throughout.
  const auto k = static_cast<int>(a / b * 128 + 0.5L);
  // Dividing by a power of two is exact, so c is precisely the argument of table entry k. Here c =
  // 0.3359375.
  const long double c = static_cast<long double>(k) / 128;

  // a - c b and b + c a as pairs.
  const ExtendedPair cb = TwoProduct(c, b);
  // a and c b nearly cancel when k > 0, so the rounding error of the product, held in cb.lo,
  // matters beside what is left and is subtracted on the next line. Here 1 - 1.0078125 leaves
  // -0.0078125. When a equals b, k is 128, n is zero and the result is the table's last entry,
  // pi/4.
  const ExtendedPair acb = TwoSum(a, -cb.hi);
  const ExtendedPair n = FastTwoSum(acb.hi, acb.lo - cb.lo);
  const ExtendedPair ca = TwoProduct(c, a);
  // Both terms have the same sign, so nothing cancels: d lies between b and 2b and cannot be zero.
  // Here d = 3.3359375.
  const ExtendedPair bca = TwoSum(b, ca.hi);
  const ExtendedPair d = FastTwoSum(bca.hi, bca.lo + ca.lo);

  // u = n / d with the remainder of the first quotient.
  const long double uh = n.hi / d.hi;
  // Multiplying the rounded quotient back without losing bits shows how far uh, here about
  // -0.0023419, misses n / d.
  const ExtendedPair ud = TwoProduct(uh, d.hi);
  // The order of the subtractions matters. n.hi and ud.hi agree in nearly all their bits, so their
  // difference comes first, before the small terms join. Regrouping, as fast-math options permit,
  // could destroy the very error that ul measures. As ul is only a tiny correction to uh, dividing
  // by d.hi alone is accurate enough.
  const long double ul = ((((n.hi - ud.hi) - ud.lo) + n.lo) - uh * d.lo) / d.hi;

  const long double u2 = uh * uh;
  // What atan(uh + ul) adds beyond uh + ul. The slope of the arc tangent at uh is about 1 - u2, so
  // ul counts as ul - u2 * ul; its first part is added in the return line, the second here. The
  // whole tail is below about 2^-17 of uh, so plain long double arithmetic suffices.
  const long double tail =
      uh * u2 * (kA3 + u2 * (kA5 + u2 * (kA7 + u2 * (kA9 + u2 * (kA11 + u2 * kA13))))) -
      u2 * ul;
  const ExtendedPair& t = kTable[k];
  // TwoSum takes its terms in either order of size, which is needed here: for k = 0 the table
  // entry is zero and uh is the larger.
  const ExtendedPair s = TwoSum(t.hi, uh);
  // The small terms are added to each other before they meet s.lo, so that they are not rounded
  // away against a larger number, and FastTwoSum then makes the result a proper pair again. In the
  // example 0.32409247 - 0.00234192 gives 0.32175055, the arc tangent of 1/3.
  return FastTwoSum(s.hi, s.lo + (t.lo + (ul + tail)));
}

}  // namespace distbearing::geodesy
