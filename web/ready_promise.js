// SPDX-License-Identifier: MIT
// createDistbearing(options) returns a promise of the ready module, in node
// as on a page, as a factory made with MODULARIZE does when it compiles
// asynchronously. This one compiles as it loads, so the module is ready
// when the promise is made, and the promise carries the module's functions
// too: `await createDistbearing()`, `createDistbearing().then(...)` and
// `createDistbearing().calculate(...)` all reach the same module. Appended
// after the module's code (emscripten's --extern-post-js).
createDistbearing = ((factory) => (options) => {
  const module = factory(options);
  const ready = module.ready;
  for (const name of ['calculate', 'errorReport', 'decimalSymbolAmbiguity']) ready[name] = module[name];
  return ready;
})(createDistbearing);
if (typeof exports === 'object' && typeof module === 'object') module.exports = createDistbearing;
