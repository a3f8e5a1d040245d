// scenario watch --serve as an author uses it, in headless Chromium: the
// page of a small scenario is opened and zoomed; the train source is saved
// with one more signal, then with a broken record; each time the open page
// must show the change within 2 seconds, without a reload and keeping its
// view. At the end the watch's input is closed and it must end by itself
// with status 0. Every wait is bounded; the whole run is stopped after 90 s.
//
// Usage: node tests/watch/watch_page.mjs SCENARIO_EXE
// puppeteer-core comes from the browser suite's own install (tests/report),
// whose run script runs this file after its own tests.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { mkdtempSync, rmSync, writeFileSync, renameSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, '..', 'report', 'package.json'));
const puppeteer = require('puppeteer-core');

const exe = process.argv[2];
if (!exe) {
  console.error('usage: node watch_page.mjs SCENARIO_EXE');
  process.exit(64);
}
const overall = setTimeout(() => fail('the test took more than 90 s'), 90000);

const line = [
  '[generale]', 'lunghezza percorso,    10000', '[pendenze]', 'pendenza,    0,    2', '[fine]', '',
].join('\r\n');
const signal = (at) => `segnale,    ${at},   2, 4, 1,  1, 0,    2,  2,1,1, 115`;
const train = (...signals) => [
  '[generale]', 'numero vetture,    4', '[vel_limite]', 'velocita,    0,    100', '[segnali]',
  ...signals, '[fine]', '',
].join('\r\n');

const dir = mkdtempSync(join(tmpdir(), 'watch-page-'));
const save = (name, text) => {
  // As an editor saves: a new file renamed over the old one.
  writeFileSync(join(dir, name + '.new'), text, 'latin1');
  renameSync(join(dir, name + '.new'), join(dir, name));
};
writeFileSync(join(dir, 'R_linea.txt'), line, 'latin1');
writeFileSync(join(dir, 'R_1-.txt'), train(signal(2800)), 'latin1');

let watch, browser;
let stderr = '';

function fail(message) {
  console.error('watch page: FAILED: ' + message);
  if (stderr) console.error('--- scenario watch said:\n' + stderr);
  try { watch && watch.kill('SIGKILL'); } catch {}
  try { browser && browser.process() && browser.process().kill('SIGKILL'); } catch {}
  rmSync(dir, { recursive: true, force: true });
  process.exit(1);
}

async function within(ms, what, test) {
  const start = Date.now();
  for (;;) {
    if (await test()) return Date.now() - start;
    if (Date.now() - start > ms) fail(`${what}: not within ${ms} ms`);
    await new Promise((r) => setTimeout(r, 25));
  }
}

try {
  watch = spawn(exe, ['watch', 'R_linea.txt', 'R_1-.txt', '--serve', '0'], { cwd: dir, stdio: ['pipe', 'pipe', 'pipe'] });
  watch.stderr.on('data', (b) => { stderr += b.toString(); });
  const address = await new Promise((resolve, reject) => {
    let out = '';
    watch.stdout.on('data', (b) => {
      out += b.toString();
      const m = out.match(/^(http:\/\/127\.0\.0\.1:\d+\/)\n/);
      if (m) resolve(m[1]);
    });
    watch.on('exit', (code) => reject(new Error('scenario watch ended with ' + code)));
    const t = setTimeout(() => reject(new Error('no address printed within 10 s')), 10000);
    watch.stdout.on('data', () => { if (/\n/.test(out)) clearTimeout(t); });
  });

  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--disable-quic'],
  });
  const page = await browser.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(String(e)));
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction(() => window.scenarioReport && window.scenarioReport.data(), { timeout: 10000 });

  // A mark on the window tells a reload (which would lose it) from an update.
  await page.evaluate(() => { window.keptAcrossRounds = true; window.scenarioReport.setView(2000, 4000); });
  const signals = () => page.evaluate(() => window.scenarioReport.data().signals.length);
  const errors = () => page.evaluate(() => window.scenarioReport.data().diagnostics.filter((d) => d.severity === 'error').length);
  const shownRows = (id) => page.evaluate((id) => document.querySelectorAll(`#${id} tbody tr`).length, id);
  const before = await signals();
  if (before !== 1) fail(`the page shows ${before} signals, not 1`);
  if ((await errors()) !== 0) fail('the first round shows an error');

  save('R_1-.txt', train(signal(2800), signal(5600)));
  const tookSignal = await within(2000, 'the new signal on the page', async () =>
    (await signals()) === 2 && (await shownRows('signal-table')) === 2);

  save('R_1-.txt', train(signal(2800), signal(5600), signal(5610)));
  const tookError = await within(2000, 'the new error on the page', async () =>
    (await errors()) === 1 &&
    (await page.evaluate(() => document.querySelector('#diagnostic-list').textContent))
      .includes('the cell of a signal is already occupied'));

  if (!(await page.evaluate(() => window.keptAcrossRounds === true))) fail('the page was reloaded');
  const view = await page.evaluate(() => window.scenarioReport.view());
  if (Math.abs(view.from - 2000) > 1 || Math.abs(view.to - 4000) > 1)
    fail(`the view moved to ${view.from}-${view.to} m`);
  if (problems.length) fail('console errors: ' + problems.join('; '));

  await browser.close();
  browser = null;
  watch.stdin.end();
  const code = await new Promise((resolve) => {
    const t = setTimeout(() => resolve('still running after 10 s'), 10000);
    watch.on('exit', (c) => { clearTimeout(t); resolve(c); });
  });
  if (code !== 0) fail('scenario watch did not end with 0 when its input closed: ' + code);
  if (!stderr.includes('scenario watch: ended')) fail('no closing line');

  console.log(`watch page: the new signal shown after ${tookSignal} ms, the new error after ${tookError} ms; ` +
    'no reload, the view kept, and the watch ended with its input');
  clearTimeout(overall);
  rmSync(dir, { recursive: true, force: true });
} catch (e) {
  fail(e && e.stack ? e.stack : String(e));
}
