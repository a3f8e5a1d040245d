// Writes the sources of a generated route of 1000000 m (the longest the
// line format allows) with objects every few hundred metres, for the
// browser suite's measure of a zoom step: Lunga_linea.txt and Lunga_1-.txt
// in the directory given, Windows-1252 (plain ASCII here) with CR LF.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const dir = process.argv[2];
mkdirSync(dir, { recursive: true });
const length = 1000000;
const line = ['[generale]', `lunghezza percorso, ${length}`, '[curve]'];
for (let x = 2000; x < length; x += 5000) line.push(`curva${x % 10000 ? 'd' : 's'}${1 + (x / 5000) % 6}, ${x}, 400`);
line.push('[pendenze]');
for (let x = 0; x < length; x += 1000) line.push(`pendenza, ${x}, ${(x / 1000) % 17 - 8}`);
line.push('[montagne]');
for (let x = 30000; x < length; x += 50000) line.push(`montagna, ${x}, ${x + 600}, 2`);
line.push('[cartelli]');
for (let x = 0; x < length; x += 10000) line.push(`indicatori_vmax, ${x + 350}, 100, 120, 120, 2, 100, 120, 120, 2`);
for (let x = 0; x < length; x += 40000) line.push(`cartello_indicatore, ${x + 850}, (Km ${x / 1000})`);
line.push('[fine]');

const train = ['[generale]', 'percentuale massa frenata, 130', 'numero vetture, 8', '[vel_limite]'];
for (let x = 0; x < length; x += 10000) train.push(`velocita, ${x}, ${100 + (x / 10000) % 5 * 20}`);
train.push('[aderenze]', 'aderenza, 0, 80', '[stazioni]');
for (let k = 0; k < 49; k++) {
  const x = 20000 * k + 15000;
  train.push(`stazione, ${x}, ${k % 2 ? 4 : 26}, 400, 0, 0, 0, 0,0,0, 0,0,0, 0, ${6 + Math.floor(k / 6)},${(k * 7) % 60},0, Stazione ${k + 1}`);
}
train.push('[segnali]');
for (let x = 0; x < length; x += 500) train.push(`segnale, ${x + 250}, 2, 2, 3, 1, 0, 2, 2, 1, 1, 0`);
train.push('[codici]');
for (let x = 0; x < length; x += 1000) train.push(`abbattimento, ${x + 700}, 270`);
train.push('[fine]');

writeFileSync(join(dir, 'Lunga_linea.txt'), line.join('\r\n') + '\r\n');
writeFileSync(join(dir, 'Lunga_1-.txt'), train.join('\r\n') + '\r\n');
