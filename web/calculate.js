// SPDX-License-Identifier: MIT
// The module's functions, appended to the module's code (emscripten's
// --post-js), where the compiled functions and memory are in scope. They
// only carry texts in and out; every rule is the compiled calculator's.
//
//   calculate(homeLong, homeLat, remoteLong, remoteLat, decimalSymbol)
//     -> {distance: "1143.36112527079 km", bearing: "110.076492066559 deg"}
//     or {errorClass: "EConvertError", message: "'abc' is not a valid floating point value"}
//
// The four texts are read exactly as typed into the window's boxes;
// decimalSymbol, one character, is the one they are read and written with
// ("." when left out). A text that is not a string is a TypeError, and a
// decimal symbol of other than one character, or one that would make texts
// read two ways (see decimalSymbolAmbiguity), a RangeError: faults of the
// caller, not results of the calculation.
//
//   errorReport(message) -> "'abc' is not a valid floating point value."
//
// The text the window's report shows for an error message: the message
// with a full stop appended where the report adds one.
//
//   decimalSymbolAmbiguity(symbol) -> "a digit belongs to numbers"
//
// Why a symbol cannot be the decimal symbol (a character that number texts
// give a meaning of their own: a digit, a space, a sign, E or e, ...), or
// "" when it can; the page then reads and writes with "." instead.

const encoder = new TextEncoder();
const decoder = new TextDecoder();
// Memory for the texts going in and their lengths, kept from call to call
// and grown when a call's texts need more.
let scratchAt = 0;
let scratchSize = 0;

// Calls a compiled function with the texts as UTF-8 bytes back to back and
// their lengths, and returns its result and the two texts of the outcome.
function callWithTexts(compiled, texts) {
  // At most three bytes of UTF-8 for each UTF-16 unit.
  const needed = 4 * texts.length + 3 * texts.reduce((sum, text) => sum + text.length, 0);
  if (needed > scratchSize) {
    _free(scratchAt);
    scratchSize = Math.max(needed, 2 * scratchSize, 256);
    scratchAt = _malloc(scratchSize);
    if (!scratchAt) {
      scratchSize = 0;
      throw new RangeError('the texts do not fit into memory');
    }
  }
  const lengthsAt = scratchAt;
  let at = scratchAt + 4 * texts.length;
  texts.forEach((text, i) => {
    const { written } = encoder.encodeInto(text, HEAPU8.subarray(at, scratchAt + scratchSize));
    HEAPU32[(lengthsAt >> 2) + i] = written;
    at += written;
  });
  const result = compiled(scratchAt + 4 * texts.length, lengthsAt);
  const outcome = [0, 1].map((which) => {
    const textAt = _distbearing_outcome_text(which);
    return decoder.decode(HEAPU8.subarray(textAt, textAt + _distbearing_outcome_length(which)));
  });
  return [result, ...outcome];
}

function requireStrings(texts) {
  for (const text of texts) {
    if (typeof text !== 'string') throw new TypeError('the texts are strings, not ' + typeof text);
  }
}

Module['calculate'] = function (homeLong, homeLat, remoteLong, remoteLat, decimalSymbol = '.') {
  const texts = [homeLong, homeLat, remoteLong, remoteLat, decimalSymbol];
  requireStrings(texts);
  if ([...decimalSymbol].length !== 1) {
    throw new RangeError('the decimal symbol is one character, not "' + decimalSymbol + '"');
  }
  const [calculated, first, second] = callWithTexts(_distbearing_calculate, texts);
  if (calculated < 0) {
    throw new RangeError('the decimal symbol cannot be "' + decimalSymbol + '": ' + first);
  }
  return calculated ? { distance: first, bearing: second } : { errorClass: first, message: second };
};

Module['errorReport'] = function (message) {
  requireStrings([message]);
  return callWithTexts((at, lengths) => _distbearing_report(at, HEAPU32[lengths >> 2]), [message])[1];
};

Module['decimalSymbolAmbiguity'] = function (symbol) {
  requireStrings([symbol]);
  return callWithTexts((at, lengths) => _distbearing_symbol_ambiguity(at, HEAPU32[lengths >> 2]),
    [symbol])[1];
};
