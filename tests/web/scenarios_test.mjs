// The shared run table (tests/shared/scenarios.json) played on the page in
// headless Chromium with real input: puppeteer's mouse and keyboard, and the
// browser's clipboard under a real Ctrl+V, each action at its time from the
// first one. The page's own Download CSV button gives the recording, which
// must hold lab3-trace's events in the same order, each within the tolerance
// of its ideal time (tests/shared/scenarios.py compare).
//
// A loaded machine is told from a slow page as the window's driver does: a
// run whose actions went out late, or whose times are off, is played once
// more, and the scenario passes when that run does (both are reported). A run
// on time whose events differ fails at once.
//
// Usage: node scenarios_test.mjs SITE_DIR LAB3_TRACE WORKDIR [PYTHON3]
// LAB3_TRACE is a native build's lab3-trace: the web build makes none.
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { startServer } from '../../web/serve.mjs';
import { launch } from './engines.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');

const [site, lab3Trace, workdir, python = 'python3'] = process.argv.slice(2);
const kTable = path.join(repo, 'tests', 'shared', 'scenarios.json');
const kScenariosPy = path.join(repo, 'tests', 'shared', 'scenarios.py');
const kTolerance = Number(process.env.LAB3_E2E_TOLERANCE_MS || 50);
// After the first show the page is still settling (fonts, the first frames);
// input sent then would be late for a reason of its own.
const kSettleMs = 300;
const kReadyTimeoutMs = 20000;
const kDownloadTimeoutMs = 20000;

// The table's key names as the keys a user presses: [key, modifier].
const kKeys = {
  tab: ['Tab'], backtab: ['Tab', 'Shift'], enter: ['Enter'], space: ['Space'], escape: ['Escape'],
  up: ['ArrowUp'], down: ['ArrowDown'], left: ['ArrowLeft'], right: ['ArrowRight'],
  home: ['Home'], end: ['End'], backspace: ['Backspace'],
};

const now = () => performance.now();
// Node's timers count whole milliseconds and may fire a fraction early.
async function sleepUntil(moment) {
  while (now() < moment) await new Promise((resolve) => setTimeout(resolve, Math.ceil(moment - now())));
}

// A paste's text is written out, or a repeated character and a tail.
const textOf = (argument) =>
  typeof argument === 'object' ? argument.repeat.repeat(argument.count) + argument.tail : argument;
const shown = (text) => (text.length <= 24 ? text : `${text.slice(0, 12)}...${text.slice(-12)} (${text.length} bytes)`);

function scenariosPy(args) {
  const run = spawnSync(python, [kScenariosPy, ...args], { encoding: 'utf8', maxBuffer: 1 << 26 });
  if (run.error || run.status === null || run.status > 1) throw new Error(`scenarios.py ${args[0]}: ${run.error ?? run.stderr}`);
  return run;
}

// lab3-trace's recording of the scenario on the virtual clock.
function reference(scenario) {
  const script = path.join(workdir, `${scenario.name}.txt`);
  const out = path.join(workdir, `${scenario.name}.reference.csv`);
  writeFileSync(script, scenariosPy(['script', scenario.name]).stdout);
  execFileSync(lab3Trace, [script, '-o', out]);
  return out;
}

// Puts a paste's text on the browser's clipboard, made in the page: ten
// megabytes cross no pipe.
async function toClipboard(page, argument) {
  await page.evaluate((a) => navigator.clipboard.writeText(
    typeof a === 'object' ? a.repeat.repeat(a.count) + a.tail : a), argument);
}

// Sends an action's input events in one batch, as a user's hand or the X
// server's test extension would, without waiting for the page to take each
// (puppeteer writes each to the browser before it returns, in order); the
// promise is kept once the page has taken them all.
function perform(page, places, [, kind, argument]) {
  const { keyboard, mouse } = page;
  const events = [];
  switch (kind) {
  case 'click':
    events.push(mouse.move(places[argument].x, places[argument].y), mouse.down(), mouse.up());
    break;
  case 'key': {
    const [key, modifier] = kKeys[argument];
    if (modifier) events.push(keyboard.down(modifier));
    events.push(keyboard.down(key), keyboard.up(key));
    if (modifier) events.push(keyboard.up(modifier));
    break;
  }
  case 'type':
    for (const character of argument) events.push(keyboard.down(character), keyboard.up(character));
    break;
  case 'paste':
    events.push(keyboard.down('Control'), keyboard.down('v'), keyboard.up('v'), keyboard.up('Control'));
    break;
  case 'press':
    events.push(mouse.move(places[argument].x, places[argument].y), mouse.down());
    break;
  case 'release':
    events.push(mouse.up());
    break;
  default:
    throw new Error(`cannot play ${kind}`);
  }
  return Promise.all(events);
}

async function centreOf(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// Waits for the one file a download folder should get.
async function downloaded(dir, name) {
  const deadline = now() + kDownloadTimeoutMs;
  while (!existsSync(path.join(dir, name))) {
    if (now() > deadline) throw new Error(`no ${name} downloaded; the folder holds ${readdirSync(dir).join(', ') || 'nothing'}`);
    await sleepUntil(now() + 50);
  }
  return path.join(dir, name);
}

// One play of a scenario on a fresh page, and its comparison.
async function play(browser, server, scenario, referenceCsv, attempt) {
  const run = { name: scenario.name, log: [], sentLateMs: 0, worstMs: 0, worstWhat: null, differs: true };
  const began = now();
  const dir = path.join(workdir, `${scenario.name}.page${attempt}`);
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  const context = await browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: dir } });
  try {
    await context.overridePermissions(server.url.replace(/\/$/, ''),
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForSelector('body[data-ready="true"]', { timeout: kReadyTimeoutMs });
    await page.bringToFront();
    const places = {
      start: await centreOf(page, '#Button1'), stop: await centreOf(page, '#Button2'),
      up: await centreOf(page, '#up'), down: await centreOf(page, '#down'),
    };
    // Each paste's text goes on the clipboard after the paste before it, the
    // first before the run: the clipboard holds one text.
    const pastes = scenario.actions.filter(([, kind]) => kind === 'paste');
    if (pastes.length) await toClipboard(page, pastes.shift()[2]);
    const origin = now() + kSettleMs;
    // The next action goes at its time whether or not the page has taken the
    // last: a page slow to take it shows in the recording's times.
    const played = [];
    for (const action of scenario.actions) {
      const [at, kind] = action;
      const due = origin + at;
      await sleepUntil(due);
      const woke = now();
      const taken = perform(page, places, action).then(() => ({ done: now() }), (error) => ({ error }));
      const sent = now();
      played.push({ action, due, woke, sent, taken });
      run.sentLateMs = Math.max(run.sentLateMs, sent - due);
      // The browser reads the clipboard when the page takes the Ctrl+V.
      if (kind === 'paste' && pastes.length) {
        await taken;
        await toClipboard(page, pastes.shift()[2]);
      }
    }
    await sleepUntil(origin + scenario.end);
    for (const { action: [at, kind, argument], due, woke, sent, taken } of played) {
      const { done, error } = await taken;
      if (error) throw error;
      run.log.push(`${String(at).padStart(6)} ms  ${kind.padEnd(7)} ${shown(textOf(argument)).padEnd(28)} ` +
        `woke ${(woke - due).toFixed(1).padStart(5)} ms late, sent ${(sent - due).toFixed(1).padStart(5)} ms late, ` +
        `taken by the page in ${(done - sent).toFixed(1).padStart(5)} ms`);
    }
    run.log.push(`actions sent at most ${run.sentLateMs.toFixed(1)} ms late`);
    // The page's own button, clicked with the mouse: the whole run as a file.
    await (await page.$('#download-csv')).click();
    const trace = path.join(workdir, `${scenario.name}.page${attempt}.csv`);
    copyFileSync(await downloaded(dir, 'lab3-trace.csv'), trace);
    run.wallS = (now() - began) / 1000;

    const compared = scenariosPy(['compare', scenario.name, referenceCsv, trace]);
    run.problems = compared.stdout.split('\n').filter((line) => line);
    if (compared.status !== 0 && !run.problems.length) run.problems.push(`${scenario.name}: compare: ${compared.stderr}`);
    const worst = JSON.parse(scenariosPy(['worst', referenceCsv, trace]).stdout);
    run.worstMs = worst.worst_ms;
    run.worstWhat = worst.what;
    run.differs = worst.differs;
    for (const error of errors) run.problems.push(`${scenario.name}: page error: ${error}`);
    await page.close();
  } catch (error) {
    run.problems = [`${scenario.name}: player: ${error.message}`];
    run.wallS = (now() - began) / 1000;
  } finally {
    await context.close();
  }
  run.disturbed = run.sentLateMs > kTolerance || Math.abs(run.worstMs) > kTolerance;
  return run;
}

const verdict = (run) => (!run.problems.length ? 'pass' : run.differs ? 'events differ' : 'late');
const line = (run) => `${run.name}: ${verdict(run)}, worst time deviation ${run.worstMs >= 0 ? '+' : ''}` +
  `${run.worstMs.toFixed(1)} ms${run.worstWhat ? ` (${run.worstWhat})` : ''}, actions sent at most ` +
  `${run.sentLateMs.toFixed(1)} ms late, wall ${run.wallS.toFixed(1)} s`;
const details = (run, indent) => [...run.problems, ...run.log].map((l) => `${indent}${l}\n`).join('');

// Whether the scenario passes; prints its runs.
async function check(browser, server, scenario) {
  const referenceCsv = reference(scenario);
  const first = await play(browser, server, scenario, referenceCsv, 1);
  if (!first.problems.length) {
    process.stdout.write(`PASS ${line(first)}\n`);
    return true;
  }
  if (first.differs && !first.disturbed) {
    process.stdout.write(`FAIL ${line(first)}\n${details(first, '  ')}`);
    return false;
  }
  const second = await play(browser, server, scenario, referenceCsv, 2);
  if (!second.problems.length) {
    process.stdout.write(`PASS ${line(second)}\n  first run ${verdict(first)}, on time when played again: ` +
      `the machine's load (load average ${os.loadavg()[0].toFixed(2)})\n  first: ${line(first)}\n${details(first, '    ')}`);
    return true;
  }
  process.stdout.write(`FAIL ${line(second)}\n  first: ${line(first)}\n${details(first, '    ')}` +
    `  second: ${line(second)}\n${details(second, '    ')}`);
  return false;
}

async function main() {
  if (!site || !lab3Trace || !workdir) {
    console.error('usage: node scenarios_test.mjs SITE_DIR LAB3_TRACE WORKDIR [PYTHON3]');
    return 2;
  }
  if (!existsSync(lab3Trace)) {
    console.error(`${lab3Trace} is missing: the run table's reference comes from a native build's lab3-trace ` +
      '(make build, or cmake --preset plain && cmake --build --preset plain --target lab3-trace)');
    return 1;
  }
  mkdirSync(workdir, { recursive: true });
  const began = now();
  const scenarios = JSON.parse(readFileSync(kTable, 'utf8')).scenarios;
  console.log(`tolerance ${kTolerance} ms`);
  const server = await startServer(site);
  const browser = await launch('chromium');
  const results = [];
  try {
    for (const scenario of scenarios) results.push(await check(browser, server, scenario));
  } finally {
    await browser.close();
    server.close();
  }
  const passed = results.filter((ok) => ok).length;
  console.log(`wall ${((now() - began) / 1000).toFixed(1)} s`);
  console.log(`${passed} passed, ${results.length - passed} failed`);
  return passed === results.length ? 0 : 1;
}

process.exitCode = await main();
