// SPDX-License-Identifier: MIT
// createDistbearing(options) returns a promise of the ready module, in node
// as on a page, as a factory made with MODULARIZE does when it compiles
// asynchronously. (This one compiles as it loads and would otherwise hand
// back the module object itself.) Appended after the module's code
// (emscripten's --extern-post-js).
createDistbearing = ((factory) => (options) => factory(options).ready)(createDistbearing);
if (typeof exports === 'object' && typeof module === 'object') module.exports = createDistbearing;
