// SPDX-License-Identifier: MIT
// The module's calculate() against the native driver, byte for byte: the
// texts of the calculator's own tests and generated texts of every
// spelling the number rule reads (and many it rejects), with "." and with
// "," as the decimal symbol, each run through `distbearing-cli --batch`
// and through the module.
//   node tests/web/exactness_test.mjs MODULE_JS NATIVE_CLI
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';

const [modulePath, cliPath] = process.argv.slice(2).map((p) => resolve(p));
if (!modulePath || !cliPath) {
  console.error('usage: node tests/web/exactness_test.mjs MODULE_JS NATIVE_CLI');
  process.exit(2);
}
const sourceDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const createDistbearing = createRequire(import.meta.url)(modulePath);
const module = await createDistbearing();

const kDefaults = ['140.3765', '-25.3', '151.3456', '-28.432'];
const kRandomLines = 40000;

// One output line of the batch driver for the module's outcome.
function batchLine(outcome) {
  return 'distance' in outcome
    ? `${outcome.distance}\t${outcome.bearing}`
    : `error\t${outcome.errorClass}\t${outcome.message}`;
}

// A record the batch file can carry as it is: no TAB, line end or CR in a
// text, and not a line the driver copies as a comment or a blank line.
function batchCarries(texts) {
  const line = texts.join('\t');
  return !/[\t\n\r]/.test(texts.join('')) && !line.startsWith('#') && line.trim() !== '';
}

// Runs the records through the driver and the module; every line the same.
function expectSameAsDriver(records, separator) {
  const input = records.map((texts) => texts.join('\t') + '\n').join('');
  const run = spawnSync(cliPath, ['--batch', '--decimal-separator', separator], {
    input, maxBuffer: 1 << 30, encoding: 'utf8',
  });
  assert.ok(run.status === 0 || run.status === 1, `${cliPath} failed: ${run.stderr}`);
  const native = run.stdout.split('\n');
  assert.equal(native.pop(), '');
  assert.equal(native.length, records.length);
  const differing = [];
  records.forEach((texts, i) => {
    const web = batchLine(module.calculate(...texts, separator));
    if (web !== native[i]) differing.push(`${JSON.stringify(texts)}: ${web} | ${native[i]}`);
  });
  assert.deepEqual(differing.slice(0, 10), [], `${differing.length} of ${records.length} differ`);
}

// Every string literal of a C++ source, its escapes resolved.
function stringLiterals(path) {
  const source = readFileSync(path, 'utf8').replace(/^#include.*$/gm, '');
  const escapes = { t: '\t', n: '\n', r: '\r', 0: '\0', '\\': '\\', '"': '"', "'": "'" };
  return [...source.matchAll(/"((?:[^"\\\n]|\\.)*)"/g)].map(([, body]) =>
    body.replace(/\\(x[0-9a-fA-F]{2}|u[0-9a-fA-F]{4}|.)/g, (_, e) =>
      e.length > 1 ? String.fromCharCode(parseInt(e.slice(1), 16)) : escapes[e] ?? e));
}

// A small generator with a fixed seed (mulberry32), so that every run
// checks the same texts.
function generator(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (n) => Math.floor(next() * n);
  const pick = (items) => items[int(items.length)];
  const digits = (n) => Array.from({ length: n }, () => String(int(10))).join('');
  return { next, int, pick, digits };
}

// A text of the number rule: spaces, a sign, integer digits, the separator
// and fraction digits, an exponent, spaces; mostly coordinates of everyday
// size, some with long digit strings and exponents up to and past the
// extended range, and some broken in one of the ways the rule rejects.
function randomText(g, separator) {
  const other = separator === '.' ? ',' : '.';
  const spaces = () => ' '.repeat(g.next() < 0.85 ? 0 : 1 + g.int(2));
  const sign = () => g.pick(['', '', '', '-', '-', '+']);
  const kind = g.next();
  let body;
  if (kind < 0.6) {
    body = g.digits(g.int(4)) + (g.next() < 0.9 ? separator + g.digits(g.int(18)) : '');
    if (g.next() < 0.1) body += g.pick(['e', 'E']) + sign() + g.digits(g.int(3));
  } else if (kind < 0.88) {
    body = g.digits(g.int(30)) + (g.next() < 0.7 ? separator + g.digits(g.int(30)) : '');
    if (g.next() < 0.6) {
      const exponent = g.pick([g.digits(1 + g.int(3)), String(495 + g.int(10)), '4999', '5000', '']);
      body += g.pick(['e', 'E']) + sign() + exponent;
    }
  } else {
    body = g.digits(1 + g.int(5)) + separator + g.digits(g.int(6));
    const at = g.int(body.length + 1);
    const wrong = g.pick([other, ' ', 'e', '-', '+', 'x', separator, '\u00e9', '\u066b', '']);
    body = body.slice(0, at) + wrong + body.slice(at);
  }
  return spaces() + sign() + body + spaces();
}

// Pairs a few millimetres to metres apart, and a remote longitude a tiny
// step east of home: distances near the smallest the computation resolves
// and bearings down to 1e-30 degrees, written in the scientific form; and
// from longitude 0 a step east down to 1e-320 degrees, whose bearing is
// as small, down among the subnormal doubles.
function nearbyRecord(g, separator) {
  if (g.next() < 0.3) {
    const step = String(1 + g.int(9)) + 'e-' + (11 + g.int(310));
    return ['0', g.digits(1 + g.int(1)), step, g.digits(1 + g.int(1)) + separator + g.digits(g.int(4))];
  }
  const degrees = String(g.int(180));
  const step = separator + '0'.repeat(3 + g.int(28)) + (1 + g.int(9));
  return [degrees, g.digits(1 + g.int(1)), degrees + step, g.pick(['-', '']) + g.digits(1 + g.int(1)) + separator + g.digits(g.int(6))];
}

function randomRecords(seed, separator) {
  const g = generator(seed);
  const records = [];
  while (records.length < kRandomLines) {
    const record = g.next() < 0.05
      ? nearbyRecord(g, separator)
      : Array.from({ length: 4 }, () => randomText(g, separator));
    if (batchCarries(record)) records.push(record);
  }
  return records;
}

test('the factory gives the same module awaited, through then() and at once', async () => {
  const expected = { distance: '1143.36112527079 km', bearing: '110.076492066559 deg' };
  assert.deepEqual((await createDistbearing()).calculate(...kDefaults), expected);
  assert.deepEqual(await createDistbearing().then((m) => m.calculate(...kDefaults)), expected);
  assert.deepEqual(createDistbearing().calculate(...kDefaults), expected);
  assert.equal(createDistbearing().errorReport('x'), 'x.');
});

test('the default pair, an invalid text and the comma', () => {
  assert.deepEqual(module.calculate(...kDefaults, '.'),
    { distance: '1143.36112527079 km', bearing: '110.076492066559 deg' });
  assert.deepEqual(module.calculate('abc', ...kDefaults.slice(1), '.'),
    { errorClass: 'EConvertError', message: "'abc' is not a valid floating point value" });
  assert.deepEqual(module.calculate('140,3765', '-25,3', '151,3456', '-28,432', ','),
    { distance: '1143,36112527079 km', bearing: '110,076492066559 deg' });
  assert.equal(module.calculate(...kDefaults, ',').errorClass, 'EConvertError');
});

test("the report's text adds the full stop where the window's report does", () => {
  assert.equal(module.errorReport("'abc' is not a valid floating point value"),
    "'abc' is not a valid floating point value.");
  assert.equal(module.errorReport('Floating point overflow'), 'Floating point overflow.');
  for (const message of ['ends with -', 'done.', '']) assert.equal(module.errorReport(message), message);
  assert.equal(module.errorReport("'\u00e9\0' is"), "'\u00e9\0' is.");
  assert.throws(() => module.errorReport(undefined), TypeError);
});

test("the calculator tests' texts read as the native driver reads them", () => {
  const literals = ['calculate_test.cpp', 'text_to_float_test.cpp', 'float_to_text_test.cpp']
    .flatMap((name) => stringLiterals(join(sourceDir, 'tests', 'calculator', name)));
  assert.ok(literals.length > 100, `only ${literals.length} texts found`);
  const long = ['0.' + '0'.repeat(100000) + '1e999', '0'.repeat(100000) + '12.5', '12.5' + '0'.repeat(5000)];
  const records = [];
  for (const text of [...new Set(literals), ...long]) {
    records.push([text, ...kDefaults.slice(1)], [...kDefaults.slice(0, 3), text]);
  }
  // Four texts of one test case side by side, as the tests give them.
  for (let i = 0; i + 4 <= literals.length; ++i) records.push(literals.slice(i, i + 4));
  for (const separator of ['.', ',']) expectSameAsDriver(records.filter(batchCarries), separator);
});

test('random texts with "." as the decimal symbol', () => {
  expectSameAsDriver(randomRecords(20261225, '.'), '.');
});

test('random texts with "," as the decimal symbol', () => {
  expectSameAsDriver(randomRecords(20261226, ','), ',');
});

// Texts a batch line cannot hold reach the command whole all the same.
test('texts with TAB, line ends and NUL are quoted whole', () => {
  for (const text of ['\t1', '1\t', '1\n', '\r1', '1\0' + '2', '\0']) {
    assert.deepEqual(module.calculate(text, '0', '0', '0', '.'),
      { errorClass: 'EConvertError', message: `'${text}' is not a valid floating point value` });
  }
});

test("arguments that are not texts are the caller's fault", () => {
  assert.throws(() => module.calculate(140.3765, '-25.3', '151.3456', '-28.432', '.'), TypeError);
  assert.throws(() => module.calculate(...kDefaults, ''), RangeError);
  assert.throws(() => module.calculate(...kDefaults, '..'), RangeError);
  // Symbols that would make a text read two ways, as the driver refuses them.
  for (const symbol of ['5', ' ', '-', '+', 'e', 'E', '#', '"', '\t']) {
    assert.throws(() => module.calculate(...kDefaults, symbol), RangeError, symbol);
    assert.notEqual(module.decimalSymbolAmbiguity(symbol), '', symbol);
    const run = spawnSync(cliPath, ['--batch', '--decimal-separator', symbol], { input: '' });
    assert.equal(run.status, 2, `the driver takes ${JSON.stringify(symbol)}`);
  }
  for (const symbol of ['.', ',', '\u066b']) assert.equal(module.decimalSymbolAmbiguity(symbol), '');
  assert.deepEqual(module.calculate(...kDefaults), module.calculate(...kDefaults, '.'));
  assert.equal(module.calculate('1\u066b5', '0', '0', '0', '\u066b').distance, '166\u066b975649538302 km');
});
