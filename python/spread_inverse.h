// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include "distbearing/distbearing.h"

namespace distbearing::python {

// Contiguous columns of n pairs, their results and their statuses.
struct PairColumns {
  const double* homeLong;
  const double* homeLat;
  const double* remoteLong;
  const double* remoteLat;
  double* distance;
  double* bearing;
  distbearing_status* status;
};

// A thread is given at least this many pairs (some milliseconds of work),
// so that starting it costs next to nothing beside them.
inline constexpr std::size_t kMinPairsPerThread = 8192;

// The threads `n` pairs are spread over: `jobs`, fewer when some would get
// less than kMinPairsPerThread pairs, at least 1.
unsigned ThreadsFor(std::size_t n, unsigned jobs);

// distbearing_inverse_n on pairs [0, n), in blocks that ThreadsFor(n, jobs)
// threads (the calling thread among them) take in turn. Needs no Python
// state: call it without the GIL.
void SpreadInverse(std::size_t n, const PairColumns& columns, unsigned jobs);

}  // namespace distbearing::python
