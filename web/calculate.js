// SPDX-License-Identifier: MIT
// calculate(): the module's one function, appended to the module's code
// (emscripten's --post-js), where the compiled functions and memory are in
// scope. It only carries texts in and out; every rule is the compiled
// calculator's.
//
//   calculate(homeLong, homeLat, remoteLong, remoteLat, decimalSymbol)
//     -> {distance: "1143.36112527079 km", bearing: "110.076492066559 deg"}
//     or {errorClass: "EConvertError", message: "'abc' is not a valid floating point value"}
//
// The four texts are read exactly as typed into the window's boxes;
// decimalSymbol, one character, is the one they are read and written with
// ("." when left out). A text that is not a string is a TypeError and a
// decimal symbol of other than one character a RangeError: both are faults
// of the caller, not results of the calculation.
Module['calculate'] = function (homeLong, homeLat, remoteLong, remoteLat, decimalSymbol = '.') {
  const texts = [homeLong, homeLat, remoteLong, remoteLat, decimalSymbol];
  for (const text of texts) {
    if (typeof text !== 'string') throw new TypeError('calculate() takes its texts as strings');
  }
  if ([...decimalSymbol].length !== 1) {
    throw new RangeError('the decimal symbol is one character, not "' + decimalSymbol + '"');
  }
  const encoder = new TextEncoder();
  const bytes = texts.map((text) => encoder.encode(text));
  const total = bytes.reduce((sum, b) => sum + b.length, 0);
  const textsAt = _malloc(total + 1);
  const lengthsAt = _malloc(4 * bytes.length);
  let calculated;
  try {
    let at = textsAt;
    bytes.forEach((b, i) => {
      HEAPU8.set(b, at);
      at += b.length;
      HEAPU32[(lengthsAt >> 2) + i] = b.length;
    });
    calculated = _distbearing_calculate(textsAt, lengthsAt);
  } finally {
    _free(textsAt);
    _free(lengthsAt);
  }
  const decoder = new TextDecoder();
  const [first, second] = [0, 1].map((which) => {
    const at = _distbearing_outcome_text(which);
    return decoder.decode(HEAPU8.subarray(at, at + _distbearing_outcome_length(which)));
  });
  return calculated ? { distance: first, bearing: second } : { errorClass: first, message: second };
};
