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

// distbearing_inverse_n on pairs [0, n), in blocks that up to `jobs`
// threads (the calling thread among them) take in turn; fewer threads when
// some would have too little to do. Needs no Python state: call it without
// the GIL.
void SpreadInverse(std::size_t n, const PairColumns& columns, unsigned jobs);

}  // namespace distbearing::python
