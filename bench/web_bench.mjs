// The browser edition measured in headless Chromium: the payload, the load
// to the first complete paint beside an empty page, the half-period accuracy,
// the idle page and long pastes into the speed field. Prints one summary
// table.
// Usage: node bench/web_bench.mjs SITE_DIR
import { createRequire } from 'node:module';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import os from 'node:os';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..');
const { startServer } = await import(path.join(repo, 'web', 'serve.mjs'));
const { startPing, stopPing, gapHolding, pause, markPaste, bareTextBox, kCallbackCounter } = await import(path.join(repo, 'tests', 'web', 'pageprobes.mjs'));
const puppeteer = createRequire(path.join(repo, 'web', 'package.json'))('puppeteer-core');

const site = path.resolve(process.argv[2]);
const kLoads = 15;
const kLoadGoalRatio = 2.5;
const kHalves = 120; // at least 100, after the first ones are dropped
const kSkippedHalves = 4;
const kIdleMs = 10000;
const kPayloadGoalBytes = 150 * 1000;
const kPasteSizes = [100 * 1000, 1000 * 1000, 10 * 1000 * 1000];
const kPasteGoalMs = 50;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.ceil((values.length * p) / 100) - 1];
const loadAverage = () => os.loadavg().map((v) => v.toFixed(2)).join(' ');

// The site's files, gzip-compressed one by one as a server would send them,
// without the font folder.
function payload() {
  const files = [];
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const file = path.join(dir, name);
      if (statSync(file).isDirectory()) walk(file);
      else files.push(file);
    }
  };
  walk(site);
  let raw = 0;
  let gzipped = 0;
  const parts = [];
  for (const file of files) {
    const relative = path.relative(site, file);
    if (relative.startsWith('fonts' + path.sep)) continue;
    const bytes = readFileSync(file);
    const packed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += packed;
    parts.push(`${relative} ${packed}`);
  }
  return { raw, gzipped, parts };
}

// Marks the first frame after `ready()` holds: a message sent from an
// animation frame callback arrives once that frame is painted, and the next
// frame's callbacks run after it at the latest (Chromium may hold the message
// back behind other tasks), whichever comes first.
const kPaintProbe = `
  window.lab3Bench = { painted: null };
  const probe = () => {
    if (!(READY)) return false;
    const painted = () => { window.lab3Bench.painted ??= performance.now(); };
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = painted;
      channel.port2.postMessage(0);
      requestAnimationFrame(painted);
    });
    return true;
  };
  const watch = () => { if (!probe()) new MutationObserver((_, observer) => { if (probe()) observer.disconnect(); })
    .observe(document, { subtree: true, childList: true, attributes: true }); };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', watch); else watch();`;

// Chromium starts a renderer of its own for each new context and loads its
// toolbar's pages into it (the omnibox popup: about 0.5 to 0.8 s of CPU on
// this machine), which a user's browser does once at start. The load waits
// until that is over, for either page alike.
const kContextSettleMs = 1500;

async function loadOnce(browser, url, ready) {
  // A fresh context each time: nothing cached.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(kPaintProbe.replace('READY', ready));
  await new Promise((resolve) => setTimeout(resolve, kContextSettleMs));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.lab3Bench.painted !== null, { timeout: 20000 });
  const painted = await page.evaluate(() => window.lab3Bench.painted);
  await context.close();
  return painted;
}

// The pages' loads taken in turn, so that a change in the machine's load
// weighs on each alike; the median of each.
async function loadTimes(browser, pages) {
  const times = pages.map(() => []);
  for (let i = 0; i < kLoads; ++i)
    for (const [k, { url, ready }] of pages.entries()) times[k].push(await loadOnce(browser, url, ready));
  return times.map(median);
}

async function openPage(browser, url, height = 600) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height, deviceScaleFactor: 1 });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  return page;
}

async function clickCentre(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

// Halves of H by real input: the field typed over, then Start. Each moment
// is taken where the page applies a handler's changes; a half runs from one
// change of the lamp's colour to the next. The page is tall enough to show
// the live diagram below the window, which is drawn as the run goes; each
// redraw is kept as [start, end], to tell whether one ran over the moment a
// countdown fell due.
const kTallViewport = 1200;
async function halves(browser, url, h) {
  const page = await openPage(browser, url, kTallViewport);
  const diagramBox = await page.evaluate(() => {
    const svg = document.querySelector('#diagram > svg');
    const box = svg?.getBoundingClientRect();
    return box ? { top: box.top, bottom: box.bottom, height: box.height } : null;
  });
  if (!diagramBox || diagramBox.height === 0 || diagramBox.bottom > kTallViewport)
    throw new Error(`the live diagram is not in view: ${JSON.stringify(diagramBox)}`);
  await clickCentre(page, '#speed');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.type(String(h));
  await page.evaluate(() => {
    window.lab3Bench = { lamp: [], redraws: [] };
    const counters = window.lab3Counters;
    let paintedAt = counters.paintedAt;
    let diagrams = counters.diagrams;
    Object.defineProperty(counters, 'paintedAt', {
      get: () => paintedAt,
      set: (value) => {
        paintedAt = value;
        const red = !document.getElementById('red_circle').hidden;
        const green = !document.getElementById('green_circle').hidden;
        if (red || green) window.lab3Bench.lamp.push([value, red]);
      },
    });
    // Counted once a redraw is done, its length beside it.
    Object.defineProperty(counters, 'diagrams', {
      get: () => diagrams,
      set: (value) => {
        diagrams = value;
        const end = performance.now();
        window.lab3Bench.redraws.push([end - counters.diagramMs, end]);
      },
    });
  });
  await clickCentre(page, '#Button1');
  const wanted = kHalves + kSkippedHalves + 2;
  await page.waitForFunction((n) => {
    const lamp = window.lab3Bench.lamp;
    return lamp.filter((entry, i) => i > 0 && entry[1] !== lamp[i - 1][1]).length >= n;
  }, { timeout: (wanted * h + 5000) * 2, polling: 200 }, wanted);
  await clickCentre(page, '#Button2');
  const { lamp, redraws } = await page.evaluate(() => window.lab3Bench);
  await page.close();
  const changes = lamp.filter((entry, i) => i > 0 && entry[1] !== lamp[i - 1][1]).map(([t]) => t);
  const errors = [];
  const first = kSkippedHalves + 1;
  const last = Math.min(changes.length, first + kHalves);
  for (let i = first; i < last; ++i) errors.push(Math.abs(changes[i] - changes[i - 1] - h));
  // Over the halves measured: the redraws, and those running at the moment
  // the next countdown fell due: H after the last change before the redraw
  // began (its handler started that countdown a fraction of a millisecond
  // before it applied the change).
  const measured = redraws.filter(([, end]) => end > changes[first - 1] && end <= changes[last - 1]);
  const overDue = measured.filter(([start, end]) => {
    const before = changes.filter((t) => t <= start);
    const due = before[before.length - 1] + h;
    return start < due && due < end;
  });
  const costs = measured.map(([start, end]) => end - start);
  return { h, count: errors.length, median: median(errors), p95: percentile(errors, 95), max: Math.max(...errors),
    redraws: measured.length, overDue: overDue.length,
    diagramMedian: costs.length ? median(costs) : 0, diagramMax: costs.length ? Math.max(...costs) : 0 };
}


async function idle(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(kCallbackCounter);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  // A run first, so that its timers would show if any were left behind.
  await clickCentre(page, '#Button1');
  await page.waitForFunction(() => !document.getElementById('red_circle').hidden, { timeout: 10000 });
  await clickCentre(page, '#Button2');
  const running = await page.evaluate(() => window.lab3Callbacks);
  const before = await page.evaluate(() => [window.lab3Callbacks, performance.now()]);
  await new Promise((resolve) => setTimeout(resolve, kIdleMs));
  const after = await page.evaluate(() => [window.lab3Callbacks, performance.now()]);
  await page.close();
  return { running, callbacks: after[0] - before[0], seconds: (after[1] - before[1]) / 1000 };
}

async function keys(page, modifier, ...presses) {
  await page.keyboard.down(modifier);
  for (const key of presses) await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

// The JavaScript heap after a full collection, and the module's memory and
// its allocator's bytes in use (the module's memory never shrinks).
const memory = (page) => page.evaluate(() => {
  window.gc();
  return { js: performance.memory.usedJSHeapSize, ...window.lab3Probes.memory() };
});

// `bytes` of zeros ending in 300, by a real Ctrl+V over the field's whole
// text while the cycle runs; then Home and a key typed into it, and the text
// replaced by 20. Beside it, the browser's own paste of the same text into a
// bare text box of the same origin that only takes the text in.
async function longPaste(browser, url, bytes) {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(url.replace(/\/$/, ''), ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const text = (n) => navigator.clipboard.writeText('0'.repeat(n - 3) + '300');

  const bare = await bareTextBox(context, url);
  await bare.evaluate(text, bytes);
  await bare.click('#bare');
  await markPaste(bare);
  await startPing(bare);
  await keys(bare, 'Control', 'v');
  await bare.waitForFunction((n) => window.lab3Pasted === n, {}, bytes);
  await pause(200);
  const bareGap = gapHolding(await stopPing(bare), await bare.evaluate(() => window.lab3Paste.at));
  await bare.close();

  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await clickCentre(page, '#Button1');
  await page.evaluate(text, bytes);
  await clickCentre(page, '#speed');
  await keys(page, 'Control', 'a');
  const before = await memory(page);
  await markPaste(page);
  await startPing(page);
  const shownBefore = await page.evaluate(() => window.lab3Counters.textsShown);
  await keys(page, 'Control', 'v');
  await page.waitForFunction((n) => window.lab3Probes.field().bytes === n, { timeout: 60000, polling: 50 }, bytes);
  await pause(1000);
  const shown = await page.evaluate((count) => (window.lab3Counters.textsShown > count ? window.lab3Counters.textShownAt : null),
    shownBefore);
  await page.keyboard.press('Home');
  await page.keyboard.type('0');
  await pause(300);
  const ping = await stopPing(page);
  const marks = await page.evaluate(() => window.lab3Paste);
  const withText = await memory(page);
  const field = await page.evaluate(() => window.lab3Probes.field());
  await keys(page, 'Control', 'a');
  await page.keyboard.type('20');
  const after = await memory(page);
  await clickCentre(page, '#Button2');
  await context.close();
  const pasteTurn = gapHolding(ping, marks.at);
  return {
    bytes, errors, field, before, withText, after, bareGap, pasteTurn,
    pasteMs: shown - marks.at,
    listenersMs: marks.handled - marks.read,
    readMs: marks.read - marks.at,
    longestElse: Math.max(0, ...ping.gaps.filter(([from, to]) => !(from <= marks.at && marks.at <= to)).map(([f, t]) => t - f)),
  };
}

const loadStart = loadAverage();
const size = payload();
const server = await startServer(site);
const emptyDir = mkdtempSync(path.join(os.tmpdir(), 'lab3-empty-'));
writeFileSync(path.join(emptyDir, 'index.html'), '<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>empty</title></head><body></body></html>\n');
const emptyServer = await startServer(emptyDir);
const args = ['--force-device-scale-factor=1', '--disable-gpu'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.LAB3_CHROMIUM || '/usr/bin/chromium', headless: true, args });
try {
  const version = await browser.version();
  // The window complete and working, its captions in their face: what
  // the page builds after its first paint (the timing diagram's panel, the
  // service worker) is no part of it.
  const [empty, lab3] = await loadTimes(browser, [
    { url: emptyServer.url, ready: 'document.body !== null' },
    { url: server.url, ready: 'document.body && document.body.dataset.window === "shown"' },
  ]);
  const runs = [];
  for (const h of [400, 100, 20]) runs.push(await halves(browser, server.url, h));
  const quiet = await idle(browser, server.url);
  // gc() and exact heap figures for the paste's memory, in a browser of its own.
  const pasteBrowser = await puppeteer.launch({
    executablePath: process.env.LAB3_CHROMIUM || '/usr/bin/chromium', headless: true,
    args: [...args, '--enable-precise-memory-info', '--js-flags=--expose-gc'] });
  const pastes = [];
  try {
    for (const bytes of kPasteSizes) pastes.push(await longPaste(pasteBrowser, server.url, bytes));
  } finally {
    await pasteBrowser.close();
  }
  const loadEnd = loadAverage();

  const yes = (ok) => (ok ? 'yes' : 'NO');
  const row = (what, value, goal = '', met = '') =>
    console.log(`  ${what.padEnd(50)} ${value.padEnd(34)} ${goal.padEnd(18)} ${met}`);
  console.log(`In the browser: ${version}, ${os.cpus().length} cores, ${os.cpus()[0].model}; ` +
    `load average ${loadStart} at start, ${loadEnd} at end`);
  row('Measure', 'Figure', 'Goal', 'Met');
  row('Payload, gzip -9 per file, without fonts/', `${size.gzipped} bytes (${size.raw} raw)`,
    `<= ${kPayloadGoalBytes} bytes`, yes(size.gzipped <= kPayloadGoalBytes));
  console.log(`    ${size.parts.join(', ')}`);
  const ratio = lab3 / empty;
  row(`Load to first complete paint, median of ${kLoads}`,
    `${lab3.toFixed(1)} ms (empty page ${empty.toFixed(1)} ms): ${ratio.toFixed(2)} x`, `<= ${kLoadGoalRatio} x`,
    yes(ratio <= kLoadGoalRatio));
  for (const run of runs) {
    row(`Half H = ${run.h} ms, live diagram shown: |half - H| median / max`,
      `${run.median.toFixed(2)} / ${run.max.toFixed(2)} ms (${run.count} halves)`, '<= 1 / <= 4 ms',
      yes(run.median <= 1 && run.max <= 4));
    row('  95th percentile', `${run.p95.toFixed(2)} ms`);
    row('  live diagram: redraws / over a countdown falling due',
      `${run.redraws} / ${run.overDue}`, '- / 0', yes(run.overDue === 0));
    row('  live diagram: one redraw, median / max',
      `${run.diagramMedian.toFixed(2)} / ${run.diagramMax.toFixed(2)} ms`);
  }
  // The two goals side by side, as the summary of this run.
  console.log(`  Summary: load ${ratio.toFixed(2)} x the empty page (goal <= ${kLoadGoalRatio} x); ` +
    `|half - H| max ${runs.map((run) => `${run.max.toFixed(1)} ms at H = ${run.h}`).join(', ')} (goal <= 4 ms)`);
  row(`Idle ${quiet.seconds.toFixed(1)} s after a run: timer and frame callbacks`, String(quiet.callbacks), '0',
    yes(quiet.callbacks === 0));
  const mib = (b) => (b / (1 << 20)).toFixed(1);
  // A turn no longer than the pings' own resolution.
  const turn = (ms) => (ms === null ? '<= 2 ms' : `${ms.toFixed(1)} ms`);
  const sized = (b) => (b >= 1000 * 1000 ? `${b / (1000 * 1000)} MB` : `${b / 1000} KB`);
  // Timings are shown against their goals, as the halves are; what does not
  // depend on the machine's load decides the exit status.
  let pastesMet = true;
  for (const p of pastes) {
    pastesMet &&= p.errors.length === 0 && p.field.value === 300 && p.field.bytes === p.bytes + 1 &&
      p.after.inUseBytes <= p.before.inUseBytes + (1 << 20);
    row(`Ctrl+V of ${sized(p.bytes)}: the paste event to the text shown`, `${p.pasteMs.toFixed(1)} ms`);
    if (p.errors.length) console.log(`    page errors: ${p.errors.join('; ')}`);
    row('  its turn (the browser reading the clipboard / the page)',
      `${turn(p.pasteTurn)} (${p.readMs.toFixed(1)} / ${p.listenersMs.toFixed(1)} ms)`,
      `page <= ${kPasteGoalMs} ms`, yes(p.listenersMs <= kPasteGoalMs));
    row('  the same paste into a bare text box: its turn', turn(p.bareGap));
    row('  every other turn, Home and a key typed included', `<= ${p.longestElse.toFixed(1)} ms`,
      `<= ${kPasteGoalMs} ms`, yes(p.longestElse <= kPasteGoalMs && p.errors.length === 0));
    row('  module memory before / with the text / after 20',
      `${mib(p.before.heapBytes)} / ${mib(p.withText.heapBytes)} / ${mib(p.after.heapBytes)} MiB`);
    row('  allocator in use before / with the text / after 20',
      `${mib(p.before.inUseBytes)} / ${mib(p.withText.inUseBytes)} / ${mib(p.after.inUseBytes)} MiB`, 'back to before',
      yes(p.after.inUseBytes <= p.before.inUseBytes + (1 << 20)));
    row('  JavaScript heap before / with the text / after 20',
      `${mib(p.before.js)} / ${mib(p.withText.js)} / ${mib(p.after.js)} MiB`);
  }
  process.exitCode = size.gzipped <= kPayloadGoalBytes && quiet.callbacks === 0 && pastesMet ? 0 : 1;
} finally {
  await browser.close();
  server.close();
  emptyServer.close();
  rmSync(emptyDir, { recursive: true, force: true });
}
