// The grammar on the built-in sources (written by `scenario init`): every
// keyword the compiler's field table knows (from `scenario explain --json`)
// gets the keyword scope wherever it opens a record, every section header
// the section scope, every number its scope, every separator line the
// separator scope, and every station name the text scope.
// SCENARIO names the scenario program (default: build/default/tools/scenario).
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const vsctm = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const here = __dirname;
const scenario = process.env.SCENARIO || path.join(here, '..', '..', '..', 'build', 'default', 'tools', 'scenario');

async function loadGrammar() {
  const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm')).buffer;
  await oniguruma.loadWASM(wasm);
  const registry = new vsctm.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (s) => new oniguruma.OnigString(s),
    }),
    loadGrammar: async () =>
      vsctm.parseRawGrammar(fs.readFileSync(path.join(here, '..', 'syntaxes', 'scenario.tmLanguage.json'), 'utf8'),
        'scenario.tmLanguage.json'),
  });
  return registry.loadGrammar('source.scenario');
}

// Every line of a text with its tokens: [{text, scopes}].
function tokenize(grammar, text) {
  let state = vsctm.INITIAL;
  return text.split(/\r\n|\n|\r/).map((line) => {
    const r = grammar.tokenizeLine(line, state);
    state = r.ruleStack;
    return { line, tokens: r.tokens.map((t) => ({ text: line.slice(t.startIndex, t.endIndex), scopes: t.scopes })) };
  });
}

const has = (token, scope) => token.scopes.some((s) => s.startsWith(scope));

// The built-in sources and those of the blank scenario (one record of
// every kind), decoded from Windows-1252 as the editor decodes them.
function builtinSources() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scenario-grammar-'));
  execFileSync(scenario, ['init', dir]);
  execFileSync(scenario, ['init', '--blank', dir]);
  const decode = (name) => new TextDecoder('windows-1252').decode(fs.readFileSync(path.join(dir, name)));
  const sources = ['Corvale_Mirbosco_linea.txt', 'Corvale_Mirbosco_731-.txt', 'Nuova_linea.txt', 'Nuova_1-.txt'].map(decode);
  fs.rmSync(dir, { recursive: true });
  return sources;
}

test('every keyword, header, number, separator line and station name of the built-in texts gets its scope', async () => {
  const grammar = await loadGrammar();
  const records = JSON.parse(execFileSync(scenario, ['explain', '--json'], { encoding: 'utf8' })).records;
  const sources = builtinSources();
  const seen = new Set();
  let stations = 0;
  for (const text of sources) {
    let general = false;
    for (const { line, tokens } of tokenize(grammar, text)) {
      if (/^\s*\[generale\]/i.test(line)) general = true;
      if (!general || line.trim() === '') continue;
      if (/^\s*\[/.test(line)) {
        assert.ok(has(tokens.find((t) => t.text.trim() !== ''), 'entity.name.section'), `header: ${line}`);
        continue;
      }
      if (/^\s*-{2,}/.test(line)) {
        assert.ok(tokens.every((t) => t.text.trim() === '' || has(t, 'comment.line.separator')), `separator: ${line}`);
        continue;
      }
      const keyword = line.split(',')[0].trim();
      const token = tokens.find((t) => t.text.trim() !== '');
      assert.strictEqual(token.text.trim(), keyword, `the keyword is one token: ${line}`);
      assert.ok(has(token, 'keyword.other.record'), `keyword: ${line}`);
      seen.add(keyword.toLowerCase().replace(/^curva[ds][1-6]$/, 'curvad1').replace(/segnali [49] codici/, 'segnali 9 codici'));
      const fields = line.split(',').slice(1);
      for (const t of tokens)
        if (/^[+-]?\d+$/.test(t.text.trim())) assert.ok(has(t, 'constant.numeric'), `number "${t.text}": ${line}`);
      if (keyword === 'stazione') {
        const name = fields[fields.length - 1].trim();
        const nameToken = tokens.find((t) => t.text.trim() === name);
        assert.ok(nameToken && has(nameToken, 'string.unquoted'), `station name "${name}": ${line}`);
        stations += 1;
      }
    }
  }
  for (const r of records) assert.ok(seen.has(r.keyword), `the texts use "${r.keyword}" with its scope`);
  assert.strictEqual(stations, 34 + 2, 'the stations of the built-in train and of the blank one');
});

test('a keyword written in capitals, or glued to a curve class, is still a keyword; prose before [generale] is no record', async () => {
  const grammar = await loadGrammar();
  const lines = tokenize(grammar, 'CURVAS4, 100, 20\r\nStazione, 4200, 2');
  for (const { tokens } of lines) assert.ok(has(tokens[0], 'keyword.other.record'), tokens[0].text);
  const prose = tokenize(grammar, 'Sources of the Nuova line, 5 km')[0].tokens;
  assert.ok(!prose.some((t) => has(t, 'keyword.other.record')));
});
