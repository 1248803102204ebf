// SPDX-License-Identifier: MIT
// The text-to-number reading per text, on coordinates as a batch file holds
// them (4 to 8 decimals), on the long texts a program writes when it prints
// every digit (17 significant digits), and on texts with an exponent.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "calculator/text_to_float.h"

namespace {

using namespace distbearing;

// Texts cycled through by every benchmark: a power of two, and few enough
// to stay in the cache.
constexpr std::size_t kTextCount = 4096;
constexpr std::uint64_t kSeed = 20240601;

// Longitudes and latitudes in turn, uniform, each written by `format` with
// a precision drawn from [low, high].
std::vector<std::string> MakeTexts(const char* format, int low, int high) {
  std::mt19937_64 random(kSeed);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> precision(low, high);
  std::vector<std::string> texts(kTextCount);
  for (std::size_t i = 0; i < kTextCount; ++i) {
    const double value = unit(random) * (i % 2 == 0 ? 180 : 90);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, format, precision(random), value);
    texts[i] = buffer;
  }
  return texts;
}

void ReadTexts(benchmark::State& state, const std::vector<std::string>& texts) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(calculator::TextToFloat(texts[i], "."));
    i = (i + 1) & (kTextCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

void TextToFloatCoordinates(benchmark::State& state) {
  static const std::vector<std::string> texts = MakeTexts("%.*f", 4, 8);
  ReadTexts(state, texts);
}
BENCHMARK(TextToFloatCoordinates);

void TextToFloatSeventeenDigits(benchmark::State& state) {
  static const std::vector<std::string> texts = MakeTexts("%.*g", 17, 17);
  ReadTexts(state, texts);
}
BENCHMARK(TextToFloatSeventeenDigits);

void TextToFloatExponent(benchmark::State& state) {
  static const std::vector<std::string> texts = MakeTexts("%.*e", 4, 12);
  ReadTexts(state, texts);
}
BENCHMARK(TextToFloatExponent);

}  // namespace
