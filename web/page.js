// SPDX-License-Identifier: MIT
// The page's behaviour: the window's Calculate command on the module's
// calculate(), its error report as a modal box, and the decimal symbol of
// the browser's language. Every rule of reading and writing numbers is the
// module's; this file only moves texts between the controls and it.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const edits = [$('Edit1'), $('Edit2'), $('Edit3'), $('Edit4')];

  // The decimal symbol of the browser's language, as the user's locale
  // gives it to the window.
  function languageSymbol() {
    const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
    const decimal = parts.find((part) => part.type === 'decimal');
    return decimal ? decimal.value : '.';
  }
  // The symbol numbers are read and written with, taken at every
  // calculation, so that a change of language applies from the next one:
  // the language's, or "." where it would make texts read two ways.
  function decimalSymbol(m) {
    const symbol = languageSymbol();
    return m.decimalSymbolAmbiguity(symbol) === '' ? symbol : '.';
  }

  // The module. From a file (file://) a browser fetches nothing but
  // scripts: there the module comes with its WebAssembly inside the script.
  // Elsewhere the WebAssembly is compiled while it downloads.
  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error('The page cannot load ' + src + '.'));
      document.head.append(script);
    });
  }
  async function compile() {
    try {
      return await WebAssembly.compileStreaming(fetch('distbearing.wasm'));
    } catch (streamingFailed) {
      // A server that does not send the WebAssembly type: compile the bytes.
      const response = await fetch('distbearing.wasm');
      if (!response.ok) throw new Error('The page cannot load distbearing.wasm.');
      return WebAssembly.compile(await response.arrayBuffer());
    }
  }
  async function load() {
    if (location.protocol === 'file:') {
      await loadScript('distbearing-inline.js');
      return createDistbearing();
    }
    const [compiled] = await Promise.all([compile(), loadScript('distbearing.js')]);
    // The module binds its functions as it starts: the instance is made
    // at once, from the module compiled above.
    return createDistbearing({
      instantiateWasm(imports, receive) {
        const instance = new WebAssembly.Instance(compiled, imports);
        receive(instance, compiled);
        return instance.exports;
      },
    });
  }
  // Loading starts first; the language's number format takes a moment to
  // make the first time.
  const module = load();

  // The default texts are written with "."; they are shown with the
  // language's symbol, so that the first calculation reads them.
  const startSymbol = languageSymbol();
  const localized = (edit) => edit.defaultValue.replaceAll('.', startSymbol);
  for (const edit of edits) edit.value = localized(edit);
  // A symbol the module refuses: the untouched default texts go back to
  // "." (a module that does not load is reported below).
  module.then((m) => {
    if (decimalSymbol(m) === startSymbol) return;
    for (const edit of edits) if (edit.value === localized(edit)) edit.value = edit.defaultValue;
  }, () => {});

  // The error report: the message with its full stop in a modal box; the
  // focus goes back where it was when the box is closed.
  const errorBox = $('ErrorBox');
  let focusBeforeReport = null;
  function report(text) {
    if (errorBox.open) return;
    focusBeforeReport = document.activeElement;
    $('ErrorText').textContent = text;
    errorBox.showModal();
  }
  errorBox.addEventListener('close', () => {
    if (focusBeforeReport) focusBeforeReport.focus();
  });

  // The Calculate command: the four texts in, the two results out, or the
  // error report with the results left as they were.
  let calculated = false;
  async function label1Click() {
    let m;
    try {
      m = await module;
    } catch (error) {
      report(error.message);  // the module did not load
      return;
    }
    const outcome = m.calculate(...edits.map((edit) => edit.value), decimalSymbol(m));
    if ('errorClass' in outcome) {
      report(m.errorReport(outcome.message));
      return;
    }
    $('Label1').textContent = outcome.distance;
    $('Label2').textContent = outcome.bearing;
    if (!calculated) performance.mark('first-calculate');
    calculated = true;
  }

  // Calculate (a click, or Enter or Space while it has the focus) and a
  // click on the distance run it. Enter typed in a box does nothing, as in
  // the window, where the button is no default button: the browser would
  // otherwise submit the form.
  $('Form1').addEventListener('submit', (event) => {
    event.preventDefault();
    label1Click();
  });
  for (const edit of edits) {
    edit.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') event.preventDefault();
    });
  }
  $('Label1').addEventListener('click', label1Click);
  // A module that does not load is reported like an error, at once.
  module.catch((error) => report(error.message));

  // Installable and offline: the manifest, and the service worker that
  // keeps the page and the module (not from a file, where browsers read no
  // manifest and run no worker).
  if (location.protocol !== 'file:') {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }
})();
