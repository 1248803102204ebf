// SPDX-License-Identifier: MIT
// The vector operations of the lane kernels for four lanes in one AVX2
// register, a lane's condition as all ones or zeros in that lane. Included
// by lane_kernels_avx2.cpp alone, inside its unnamed namespace, before the
// kernels' text (lane_kernel_text.h); built for AVX2 and FMA.

using Vec = __m256d;
using Bits = __m256i;
using Mask = __m256d;

[[gnu::always_inline]] inline Vec Splat(double x) { return _mm256_set1_pd(x); }
[[gnu::always_inline]] inline Bits Splat64(std::uint64_t v) {
  return _mm256_set1_epi64x(static_cast<long long>(v));
}
[[gnu::always_inline]] inline Vec Fma(Vec a, Vec b, Vec c) { return _mm256_fmadd_pd(a, b, c); }
[[gnu::always_inline]] inline Vec Fnma(Vec a, Vec b, Vec c) { return _mm256_fnmadd_pd(a, b, c); }
[[gnu::always_inline]] inline Vec Fms(Vec a, Vec b, Vec c) { return _mm256_fmsub_pd(a, b, c); }
[[gnu::always_inline]] inline Vec Round(Vec a) {
  return _mm256_round_pd(a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
}
[[gnu::always_inline]] inline Vec Sqrt(Vec a) { return _mm256_sqrt_pd(a); }
[[gnu::always_inline]] inline Vec Min(Vec a, Vec b) { return _mm256_min_pd(a, b); }
[[gnu::always_inline]] inline Vec Max(Vec a, Vec b) { return _mm256_max_pd(a, b); }
// Bitwise, on values.
[[gnu::always_inline]] inline Vec AndBits(Vec a, Vec b) { return _mm256_and_pd(a, b); }
[[gnu::always_inline]] inline Vec AndNotBits(Vec a, Vec b) { return _mm256_andnot_pd(a, b); }  // ~a & b
[[gnu::always_inline]] inline Vec XorBits(Vec a, Vec b) { return _mm256_xor_pd(a, b); }
[[gnu::always_inline]] inline Vec OrBits(Vec a, Vec b) { return _mm256_or_pd(a, b); }
[[gnu::always_inline]] inline Bits AsBits(Vec a) { return _mm256_castpd_si256(a); }
[[gnu::always_inline]] inline Vec AsVec(Bits a) { return _mm256_castsi256_pd(a); }

// Comparisons (ordered: false with a NaN) and their combinations.
[[gnu::always_inline]] inline Mask Less(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
[[gnu::always_inline]] inline Mask Greater(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
[[gnu::always_inline]] inline Mask AtLeast(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
[[gnu::always_inline]] inline Mask AtMost(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
[[gnu::always_inline]] inline Mask Equal(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
[[gnu::always_inline]] inline Mask Equal64(Bits a, Bits b) { return AsVec(_mm256_cmpeq_epi64(a, b)); }
[[gnu::always_inline]] inline Mask Both(Mask a, Mask b) { return _mm256_and_pd(a, b); }
[[gnu::always_inline]] inline Mask Either(Mask a, Mask b) { return _mm256_or_pd(a, b); }
[[gnu::always_inline]] inline Mask Differ(Mask a, Mask b) { return _mm256_xor_pd(a, b); }
[[gnu::always_inline]] inline Mask ButNot(Mask a, Mask b) { return _mm256_andnot_pd(b, a); }  // a & ~b
// yes where the mask holds, no elsewhere; v or 0; bits or 0.
[[gnu::always_inline]] inline Vec Select(Mask m, Vec yes, Vec no) { return _mm256_blendv_pd(no, yes, m); }
[[gnu::always_inline]] inline Vec Keep(Mask m, Vec v) { return _mm256_and_pd(m, v); }
[[gnu::always_inline]] inline Bits Keep64(Mask m, Bits v) { return _mm256_and_si256(AsBits(m), v); }
// The lanes where the mask holds as bits, lane i as bit i.
[[gnu::always_inline]] inline unsigned LaneMask(Mask m) {
  return static_cast<unsigned>(_mm256_movemask_pd(m));
}

// 64-bit integer lanes.
[[gnu::always_inline]] inline Bits Add64(Bits a, Bits b) { return _mm256_add_epi64(a, b); }
[[gnu::always_inline]] inline Bits Sub64(Bits a, Bits b) { return _mm256_sub_epi64(a, b); }
[[gnu::always_inline]] inline Bits And64(Bits a, Bits b) { return _mm256_and_si256(a, b); }
[[gnu::always_inline]] inline Bits Or64(Bits a, Bits b) { return _mm256_or_si256(a, b); }
template <int kShift>
[[gnu::always_inline]] inline Bits ShiftLeft64(Bits a) {
  return _mm256_slli_epi64(a, kShift);
}
template <int kShift>
[[gnu::always_inline]] inline Bits ShiftRight64(Bits a) {
  return _mm256_srli_epi64(a, kShift);
}

// Four doubles from memory, each with its own load: the callers write them
// one by one, and a single 32-byte load could not take its bytes from four
// pending stores but would wait for them to reach the cache. (Read through
// volatile, which keeps the compiler from merging the loads again.)
[[gnu::always_inline]] inline Vec LoadLanes(const double* p) {
  const volatile double* lanes = p;
  return _mm256_set_pd(lanes[3], lanes[2], lanes[1], lanes[0]);
}

// The lanes to memory with one store: a load of a single lane takes its
// bytes from it directly.
[[gnu::always_inline]] inline void StoreLanes(Vec v, double* p) { _mm256_storeu_pd(p, v); }

// The lanes of integer-valued v as indices. The tables' loads below take
// each lane's entry by the index of its first double (the entry's index
// times its doubles, scaled in the vector), which the load's address then
// scales by the double's 8 bytes.
[[gnu::always_inline]] inline void StoreIndices(Bits v, std::int64_t* out) {
  _mm256_storeu_si256(reinterpret_cast<Bits*>(out), v);
}

// The lanes' entries of a table of four doubles an entry, one 32-byte load
// each, transposed into the four fields.
struct FourFields {
  Vec f0, f1, f2, f3;
};

[[gnu::always_inline]] inline FourFields LoadFourFields(const double* table,
                                                       const std::int64_t* k) {
  const Vec r0 = _mm256_loadu_pd(table + k[0]);
  const Vec r1 = _mm256_loadu_pd(table + k[1]);
  const Vec r2 = _mm256_loadu_pd(table + k[2]);
  const Vec r3 = _mm256_loadu_pd(table + k[3]);
  const Vec even01 = _mm256_unpacklo_pd(r0, r1);  // f0 of 0 and 1, f2 of 0 and 1
  const Vec odd01 = _mm256_unpackhi_pd(r0, r1);
  const Vec even23 = _mm256_unpacklo_pd(r2, r3);
  const Vec odd23 = _mm256_unpackhi_pd(r2, r3);
  return {_mm256_permute2f128_pd(even01, even23, 0x20), _mm256_permute2f128_pd(odd01, odd23, 0x20),
          _mm256_permute2f128_pd(even01, even23, 0x31), _mm256_permute2f128_pd(odd01, odd23, 0x31)};
}

// The same for two doubles an entry, one 16-byte load each: lanes 0 and 2
// in one register, 1 and 3 in the other, then split into the fields.
struct TwoFields {
  Vec f0, f1;
};

[[gnu::always_inline]] inline TwoFields LoadTwoFields(const double* table, const std::int64_t* k) {
  const Vec e02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(table + k[0])),
                                       _mm_loadu_pd(table + k[2]), 1);
  const Vec e13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(table + k[1])),
                                       _mm_loadu_pd(table + k[3]), 1);
  return {_mm256_unpacklo_pd(e02, e13), _mm256_unpackhi_pd(e02, e13)};
}

// Each lane's (low, high) 64-bit words as one 16-byte value at out, each
// written with one 16-byte store, which an x87 load of the value can take
// its bytes from directly.
[[gnu::always_inline]] inline void StoreImages(Bits low, Bits high, void* out) {
  const Bits even = _mm256_unpacklo_epi64(low, high);  // lanes 0 and 2
  const Bits odd = _mm256_unpackhi_epi64(low, high);   // lanes 1 and 3
  __m128i* const image = static_cast<__m128i*>(out);
  _mm_storeu_si128(image, _mm256_castsi256_si128(even));
  _mm_storeu_si128(image + 1, _mm256_castsi256_si128(odd));
  _mm_storeu_si128(image + 2, _mm256_extracti128_si256(even, 1));
  _mm_storeu_si128(image + 3, _mm256_extracti128_si256(odd, 1));
}
