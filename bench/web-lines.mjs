// SPDX-License-Identifier: MIT
// Runs every line of a TAB-separated pairs file through the module's
// calculate(), writes the output lines as the batch driver does and prints
// the seconds the loop over the lines took (the file is read and the
// module loaded before).
//   node bench/web-lines.mjs MODULE_JS PAIRS_FILE OUTPUT_FILE
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

const [modulePath, pairsPath, outputPath] = process.argv.slice(2);
const module = await createRequire(import.meta.url)(resolve(modulePath))();
const lines = readFileSync(pairsPath, 'utf8').split('\n');
lines.pop();

const start = process.hrtime.bigint();
const out = new Array(lines.length);
for (let i = 0; i < lines.length; ++i) {
  const [a, b, c, d] = lines[i].split('\t');
  const r = module.calculate(a, b, c, d, '.');
  out[i] = 'distance' in r ? `${r.distance}\t${r.bearing}` : `error\t${r.errorClass}\t${r.message}`;
}
console.log(Number(process.hrtime.bigint() - start) / 1e9);
writeFileSync(outputPath, out.join('\n') + '\n');
