// SPDX-License-Identifier: MIT
// The vector operations of the lane kernels for eight lanes in one AVX-512
// register, a lane's condition as one bit of a mask register. Included by
// lane_kernels_avx512.cpp alone, inside its unnamed namespace, before the
// kernels' text (lane_kernel_text.h); built for AVX-512 F and DQ.

using Vec = __m512d;
using Bits = __m512i;
using Mask = __mmask8;

[[gnu::always_inline]] inline Vec Splat(double x) { return _mm512_set1_pd(x); }
[[gnu::always_inline]] inline Bits Splat64(std::uint64_t v) {
  return _mm512_set1_epi64(static_cast<long long>(v));
}
[[gnu::always_inline]] inline Vec Fma(Vec a, Vec b, Vec c) { return _mm512_fmadd_pd(a, b, c); }
[[gnu::always_inline]] inline Vec Fnma(Vec a, Vec b, Vec c) { return _mm512_fnmadd_pd(a, b, c); }
[[gnu::always_inline]] inline Vec Fms(Vec a, Vec b, Vec c) { return _mm512_fmsub_pd(a, b, c); }
[[gnu::always_inline]] inline Vec Round(Vec a) {
  return _mm512_roundscale_pd(a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
}
[[gnu::always_inline]] inline Vec Sqrt(Vec a) { return _mm512_sqrt_pd(a); }
[[gnu::always_inline]] inline Vec Min(Vec a, Vec b) { return _mm512_min_pd(a, b); }
[[gnu::always_inline]] inline Vec Max(Vec a, Vec b) { return _mm512_max_pd(a, b); }
// Bitwise, on values.
[[gnu::always_inline]] inline Vec AndBits(Vec a, Vec b) { return _mm512_and_pd(a, b); }
[[gnu::always_inline]] inline Vec AndNotBits(Vec a, Vec b) { return _mm512_andnot_pd(a, b); }  // ~a & b
[[gnu::always_inline]] inline Vec XorBits(Vec a, Vec b) { return _mm512_xor_pd(a, b); }
[[gnu::always_inline]] inline Vec OrBits(Vec a, Vec b) { return _mm512_or_pd(a, b); }
[[gnu::always_inline]] inline Bits AsBits(Vec a) { return _mm512_castpd_si512(a); }
[[gnu::always_inline]] inline Vec AsVec(Bits a) { return _mm512_castsi512_pd(a); }

// Comparisons (ordered: false with a NaN) and their combinations.
[[gnu::always_inline]] inline Mask Less(Vec a, Vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
[[gnu::always_inline]] inline Mask Greater(Vec a, Vec b) {
  return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ);
}
[[gnu::always_inline]] inline Mask AtLeast(Vec a, Vec b) {
  return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ);
}
[[gnu::always_inline]] inline Mask AtMost(Vec a, Vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
[[gnu::always_inline]] inline Mask Equal(Vec a, Vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
[[gnu::always_inline]] inline Mask Equal64(Bits a, Bits b) { return _mm512_cmpeq_epi64_mask(a, b); }
[[gnu::always_inline]] inline Mask Both(Mask a, Mask b) { return static_cast<Mask>(a & b); }
[[gnu::always_inline]] inline Mask Either(Mask a, Mask b) { return static_cast<Mask>(a | b); }
[[gnu::always_inline]] inline Mask Differ(Mask a, Mask b) { return static_cast<Mask>(a ^ b); }
[[gnu::always_inline]] inline Mask ButNot(Mask a, Mask b) { return static_cast<Mask>(a & ~b); }
// yes where the mask holds, no elsewhere; v or 0; bits or 0.
[[gnu::always_inline]] inline Vec Select(Mask m, Vec yes, Vec no) {
  return _mm512_mask_blend_pd(m, no, yes);
}
[[gnu::always_inline]] inline Vec Keep(Mask m, Vec v) { return _mm512_maskz_mov_pd(m, v); }
[[gnu::always_inline]] inline Bits Keep64(Mask m, Bits v) { return _mm512_maskz_mov_epi64(m, v); }
// The lanes where the mask holds as bits, lane i as bit i.
[[gnu::always_inline]] inline unsigned LaneMask(Mask m) { return m; }

// 64-bit integer lanes.
[[gnu::always_inline]] inline Bits Add64(Bits a, Bits b) { return _mm512_add_epi64(a, b); }
[[gnu::always_inline]] inline Bits Sub64(Bits a, Bits b) { return _mm512_sub_epi64(a, b); }
[[gnu::always_inline]] inline Bits And64(Bits a, Bits b) { return _mm512_and_si512(a, b); }
[[gnu::always_inline]] inline Bits Or64(Bits a, Bits b) { return _mm512_or_si512(a, b); }
template <int kShift>
[[gnu::always_inline]] inline Bits ShiftLeft64(Bits a) {
  return _mm512_slli_epi64(a, kShift);
}
template <int kShift>
[[gnu::always_inline]] inline Bits ShiftRight64(Bits a) {
  return _mm512_srli_epi64(a, kShift);
}

// Eight doubles from memory, each with its own load: the callers write
// them one by one, and a single wide load could not take its bytes from
// eight pending stores but would wait for them to reach the cache. (Read
// through volatile, which keeps the compiler from merging the loads again.)
[[gnu::always_inline]] inline Vec LoadLanes(const double* p) {
  const volatile double* lanes = p;
  return _mm512_set_pd(lanes[7], lanes[6], lanes[5], lanes[4], lanes[3], lanes[2], lanes[1],
                       lanes[0]);
}

// The lanes to memory with one store: a load of a single lane takes its
// bytes from it directly.
[[gnu::always_inline]] inline void StoreLanes(Vec v, double* p) { _mm512_storeu_pd(p, v); }

// The lanes of integer-valued v as indices. The tables' loads below take
// each lane's entry by the index of its first double (the entry's index
// times its doubles, scaled in the vector), which the load's address then
// scales by the double's 8 bytes.
[[gnu::always_inline]] inline void StoreIndices(Bits v, std::int64_t* out) {
  _mm512_storeu_si512(out, v);
}

// The lanes' entries of a table of four doubles an entry, one 32-byte load
// each, two entries to a register, then gathered into the four fields.
struct FourFields {
  Vec f0, f1, f2, f3;
};

[[gnu::always_inline]] inline Vec TwoEntries(const double* table, std::int64_t k0, std::int64_t k1) {
  return _mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_loadu_pd(table + k0)),
                            _mm256_loadu_pd(table + k1), 1);
}

[[gnu::always_inline]] inline FourFields LoadFourFields(const double* table,
                                                       const std::int64_t* k) {
  const Vec e01 = TwoEntries(table, k[0], k[1]);
  const Vec e23 = TwoEntries(table, k[2], k[3]);
  const Vec e45 = TwoEntries(table, k[4], k[5]);
  const Vec e67 = TwoEntries(table, k[6], k[7]);
  // Fields 0 and 2 (even) or 1 and 3 (odd) of entries 0, 2, 1, 3, and of
  // 4, 6, 5, 7: f0 of 0, f0 of 2, f2 of 0, f2 of 2, f0 of 1, f0 of 3, ...
  const Vec even0123 = _mm512_unpacklo_pd(e01, e23);
  const Vec odd0123 = _mm512_unpackhi_pd(e01, e23);
  const Vec even4567 = _mm512_unpacklo_pd(e45, e67);
  const Vec odd4567 = _mm512_unpackhi_pd(e45, e67);
  // Positions of the first and of the second field of each: entries 0 to 3
  // from the first register, 4 to 7 from the second (8 and up).
  const Bits first = _mm512_set_epi64(13, 9, 12, 8, 5, 1, 4, 0);
  const Bits second = _mm512_set_epi64(15, 11, 14, 10, 7, 3, 6, 2);
  return {_mm512_permutex2var_pd(even0123, first, even4567),
          _mm512_permutex2var_pd(odd0123, first, odd4567),
          _mm512_permutex2var_pd(even0123, second, even4567),
          _mm512_permutex2var_pd(odd0123, second, odd4567)};
}

// The same for two doubles an entry, one 16-byte load each: the even
// lanes in one register, the odd in the other, then split into the fields.
struct TwoFields {
  Vec f0, f1;
};

[[gnu::always_inline]] inline Vec FourEntries(const double* table, std::int64_t k0, std::int64_t k1,
                                             std::int64_t k2, std::int64_t k3) {
  Vec v = _mm512_castpd128_pd512(_mm_loadu_pd(table + k0));
  v = _mm512_insertf64x2(v, _mm_loadu_pd(table + k1), 1);
  v = _mm512_insertf64x2(v, _mm_loadu_pd(table + k2), 2);
  return _mm512_insertf64x2(v, _mm_loadu_pd(table + k3), 3);
}

[[gnu::always_inline]] inline TwoFields LoadTwoFields(const double* table, const std::int64_t* k) {
  const Vec even = FourEntries(table, k[0], k[2], k[4], k[6]);
  const Vec odd = FourEntries(table, k[1], k[3], k[5], k[7]);
  return {_mm512_unpacklo_pd(even, odd), _mm512_unpackhi_pd(even, odd)};
}

// Each lane's (low, high) 64-bit words as one 16-byte value at out, each
// written with one 16-byte store, which an x87 load of the value can take
// its bytes from directly.
[[gnu::always_inline]] inline void StoreImages(Bits low, Bits high, void* out) {
  const Bits even = _mm512_unpacklo_epi64(low, high);  // lanes 0, 2, 4 and 6
  const Bits odd = _mm512_unpackhi_epi64(low, high);   // lanes 1, 3, 5 and 7
  __m128i* const image = static_cast<__m128i*>(out);
  _mm_storeu_si128(image, _mm512_castsi512_si128(even));
  _mm_storeu_si128(image + 1, _mm512_castsi512_si128(odd));
  _mm_storeu_si128(image + 2, _mm512_extracti64x2_epi64(even, 1));
  _mm_storeu_si128(image + 3, _mm512_extracti64x2_epi64(odd, 1));
  _mm_storeu_si128(image + 4, _mm512_extracti64x2_epi64(even, 2));
  _mm_storeu_si128(image + 5, _mm512_extracti64x2_epi64(odd, 2));
  _mm_storeu_si128(image + 6, _mm512_extracti64x2_epi64(even, 3));
  _mm_storeu_si128(image + 7, _mm512_extracti64x2_epi64(odd, 3));
}
