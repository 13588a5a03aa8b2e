// The page for every student, in headless Chromium: a phone's touch screen
// through real touch events, what a screen reader finds (Chromium's
// accessibility tree, and axe-core), a second visit without the network, and
// the page embedded in another site's page with address parameters.
// Usage: node reach_test.mjs SITE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import os from 'node:os';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { startServer } from '../../web/serve.mjs';
import { kCallbackCounter, pause } from './pageprobes.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const require = createRequire(path.join(repo, 'web', 'package.json'));
const puppeteer = require('puppeteer-core');
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const site = path.resolve(process.argv[2]);
const kChromium = process.env.LAB3_CHROMIUM || '/usr/bin/chromium';
// A 360 x 640 phone with a touch screen, three device pixels to a CSS pixel.
const kPhone = puppeteer.KnownDevices['Galaxy S5'];
// The slack a real-time step may take on a busy machine, as the diagram's halves.
const kLateMs = 30;
// Timers never fire early; the page's clock reads in steps of 0.1 ms.
const kClockStepMs = 2;
const kPayloadGoalBytes = 150 * 1000;

// The words a screen reader hears of each picture's state.
const kSpoken = {
  m_black: 'black', m_green: 'green',
  m1_black: 'black', m1_green_green: 'both wires green', m1_green_red: 'gate wire green, output wire red',
  black_circle: 'black', green_circle: 'green', red_circle: 'red',
  arow_black_l: 'black', arow_green_l: 'green',
  arow_black_r: 'black', arow_green_r: 'green', arow_red_r: 'red',
};
const kIndicators = {
  m: ['bus indicator', ['m_black', 'm_green']],
  m1: ['counter link', ['m1_black', 'm1_green_green', 'm1_green_red']],
  circle: ['object lamp', ['black_circle', 'green_circle', 'red_circle']],
  arow_l: ['readiness arrow', ['arow_black_l', 'arow_green_l']],
  arow_r: ['control arrow', ['arow_black_r', 'arow_green_r', 'arow_red_r']],
};
const kFieldName = 'Скорость обмена данных с объектом';

let server;
let browser;

before(async () => {
  server = await startServer(site);
  const args = ['--disable-gpu'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: kChromium, headless: true, args });
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function ready(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  return page;
}

async function desktopPage(context = browser, url = server.url) {
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  return ready(page, url);
}

async function phonePage() {
  const page = await browser.newPage();
  await page.emulate(kPhone);
  return ready(page, server.url);
}

// The picture shown in each slot, by indicator.
const shownPictures = (page) => page.evaluate((indicators) => Object.fromEntries(Object.entries(indicators)
  .map(([indicator, [, names]]) => [indicator, names.find((name) => !document.getElementById(name).hidden)])),
kIndicators);

const centreOf = async (page, selector) => {
  const box = await (await page.$(selector)).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
};

const visibleIn = (rect, view) => rect.left >= 0 && rect.top >= 0 && rect.right <= view.width && rect.bottom <= view.height;

// ---- touch ------------------------------------------------------------

test('a phone: the window scrolls within the page\'s width by a finger, crisp, and a tap on Start runs the cycle', async () => {
  const page = await phonePage();
  const view = await page.evaluate(() => ({
    width: innerWidth, height: innerHeight, scale: visualViewport.scale, ratio: devicePixelRatio,
    zoom: Number(getComputedStyle(document.getElementById('window')).zoom),
  }));
  assert.deepEqual([view.width, view.height, view.scale], [360, 640, 1]);
  // One window pixel is a whole number of device pixels.
  assert.ok(Number.isInteger(view.zoom * view.ratio), `zoom ${view.zoom} at ${view.ratio} device pixels`);
  const layout = () => page.evaluate(() => ({
    overflow: document.documentElement.scrollWidth - innerWidth,
    start: document.getElementById('Button1').getBoundingClientRect().toJSON(),
  }));
  // A finger drags the window (from over panels, labels and pictures) to
  // either end: the first show puts Start, which has the focus, in view.
  const cdp = await page.createCDPSession();
  const swipe = async (from, to) => {
    const y = 150;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from, y }] });
    const step = Math.sign(to - from) * 20;
    for (let x = from + step; Math.abs(x - from) <= Math.abs(to - from); x += step)
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await pause(300);
  };
  const edges = () => page.evaluate(() => {
    const r = document.getElementById('window').getBoundingClientRect();
    return { left: r.left, right: r.right, overflow: document.documentElement.scrollWidth - innerWidth };
  });
  for (let tries = 0; tries < 4 && (await edges()).left < 0; ++tries) await swipe(40, 320);
  const leftEnd = await edges();
  assert.ok(leftEnd.left === 0 && leftEnd.overflow === 0, `the left end: ${JSON.stringify(leftEnd)}`);
  for (let tries = 0; tries < 4 && (await edges()).right > view.width; ++tries) await swipe(320, 40);
  const rightEnd = await edges();
  assert.ok(rightEnd.right === view.width && rightEnd.overflow === 0, `the right end: ${JSON.stringify(rightEnd)}`);
  const start = await page.evaluate(() => document.getElementById('Button1').getBoundingClientRect().toJSON());
  assert.ok(visibleIn(start, view), `Start at ${JSON.stringify(start)}`);

  const tap = async (selector) => {
    const { x, y } = await centreOf(page, selector);
    await page.touchscreen.tap(x, y);
  };
  await tap('#Button1');
  const started = await shownPictures(page);
  assert.equal(started.circle, 'green_circle');
  assert.equal(started.arow_l, 'arow_green_l');
  await page.waitForFunction(() => !document.getElementById('m_green').hidden, { timeout: 5000 });
  await tap('#Button2');
  assert.deepEqual(Object.values(await shownPictures(page)),
    ['m_black', 'm1_black', 'black_circle', 'arow_black_l', 'arow_black_r']);
  await page.close();
});

// A finger held on the up arrow for about 950 ms: the field's steps and the
// finger's press and release on the page's own clock, the field's text after.
async function holdUp() {
  const page = await phonePage();
  await page.evaluate(() => {
    window.lab3Hold = { steps: [], press: null, release: null };
    const counters = window.lab3Counters;
    let shown = counters.textsShown;
    Object.defineProperty(counters, 'textsShown', {
      get: () => shown,
      set: (value) => { shown = value; window.lab3Hold.steps.push(performance.now()); },
    });
    window.addEventListener('pointerdown', () => { window.lab3Hold.press = performance.now(); }, true);
    window.addEventListener('pointerup', () => { window.lab3Hold.release = performance.now(); }, true);
  });
  await page.evaluate(() => document.getElementById('up').scrollIntoView({ block: 'center', inline: 'center' }));
  const { x, y } = await centreOf(page, '#up');
  await page.touchscreen.touchStart(x, y);
  await pause(950);
  await page.touchscreen.touchEnd();
  await pause(200);
  const hold = await page.evaluate(() => window.lab3Hold);
  const run = {
    text: await page.$eval('#speed', (e) => e.value),
    focus: await page.evaluate(() => document.activeElement.id),
    held: hold.release - hold.press,
    times: hold.steps.map((t) => t - hold.press),
  };
  await page.close();
  run.report = `held ${run.held.toFixed(1)} ms, steps at ${run.times.map((t) => t.toFixed(1))} ms`;
  // One step when the 400 ms are up, then one every 100 ms while held, and
  // one as the finger lifts off the arrow; none missing before the lift.
  const repeats = run.times.slice(0, -1);
  const lift = run.times[run.times.length - 1] - run.held;
  run.late = repeats.length === 0 || repeats.some((t, k) => {
    const since = k === 0 ? t : t - repeats[k - 1];
    const wanted = k === 0 ? 400 : 100;
    return since < wanted - kClockStepMs || since > wanted + kLateMs;
  }) || run.held - repeats[repeats.length - 1] > 100 + kLateMs || lift < 0 || lift > kLateMs;
  return run;
}

test('a finger held on an arrow steps after 400 ms, then every 100 ms, and once as it lifts, on the page\'s own clock', async () => {
  // A hold whose steps came late is held once more: on a busy machine both are.
  const runs = [await holdUp()];
  if (runs[0].late) runs.push(await holdUp());
  for (const run of runs) {
    // Each step is 20 up, and the field has the focus.
    assert.equal(run.text, String(400 + 20 * run.times.length), run.report);
    assert.equal(run.focus, 'speed');
  }
  assert.ok(!runs[runs.length - 1].late, runs.map((run) => run.report).join('; '));
});

test('a long press opens no menu on the schematic and a double tap zooms nothing; the field keeps its menu', async () => {
  const page = await phonePage();
  await page.evaluate(() => {
    window.lab3Menus = [];
    // Seen after the page's own listeners.
    window.addEventListener('contextmenu', (event) => window.lab3Menus.push([event.target.id, event.defaultPrevented]));
  });
  const { x, y } = await centreOf(page, '#Label1');
  await page.touchscreen.touchStart(x, y);
  await pause(1000);
  await page.touchscreen.touchEnd();
  await page.touchscreen.tap(x, y);
  await pause(50);
  await page.touchscreen.tap(x, y);
  await pause(500);
  assert.equal(await page.evaluate(() => visualViewport.scale), 1);
  // A finger pans the window but does not zoom it by a double tap, and a
  // finger on an arrow is the arrow's alone.
  assert.deepEqual(await page.evaluate(() => ['window', 'arrows', 'speed']
    .map((id) => getComputedStyle(document.getElementById(id)).touchAction)),
  ['manipulation', 'none', 'auto']);
  // Headless Chromium opens no menu on a long touch; whatever it sends must be refused.
  for (const [target, refused] of await page.evaluate(() => window.lab3Menus)) assert.ok(refused, target);
  await page.close();

  // The menu the browser would open by a right press, in the window and out of it.
  const desktop = await desktopPage();
  await desktop.evaluate(() => {
    window.lab3Menus = [];
    window.addEventListener('contextmenu', (event) => {
      window.lab3Menus.push([event.target.id, event.defaultPrevented]);
      event.preventDefault(); // no real menu in a headless test
    });
  });
  for (const selector of ['#Label1', '#black_circle', '#m_black', '#speed', '#timing-title']) {
    const at = await centreOf(desktop, selector);
    await desktop.mouse.click(at.x, at.y, { button: 'right' });
  }
  const menus = await desktop.evaluate(() => window.lab3Menus);
  assert.deepEqual(menus.map(([, refused]) => refused), [true, true, true, false, false], JSON.stringify(menus));
  await desktop.close();
});

// ---- screen readers -----------------------------------------------------

// Chromium's accessibility tree: the nodes a screen reader reaches, with
// their role, name, value, properties and the text under them.
async function accessibleNodes(page) {
  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const textUnder = (node) => (node.childIds ?? []).map((id) => byId.get(id)).filter((child) => child && !child.ignored)
    .map((child) => (child.role?.value === 'StaticText' ? child.name?.value ?? '' : textUnder(child))).join('');
  return nodes.filter((node) => !node.ignored).map((node) => ({
    role: node.role?.value,
    name: node.name?.value ?? '',
    value: node.value?.value,
    properties: Object.fromEntries((node.properties ?? []).map((p) => [p.name, p.value.value])),
    text: textUnder(node),
  }));
}

const named = (nodes, role, name) => nodes.filter((node) => node.role === role && node.name === name);

async function assertIndicatorsTell(page, nodes) {
  const shown = await shownPictures(page);
  for (const [indicator, [name]] of Object.entries(kIndicators)) {
    const found = named(nodes, 'status', name);
    assert.equal(found.length, 1, name);
    assert.equal(found[0].text, kSpoken[shown[indicator]], `${name} shows ${shown[indicator]}`);
    assert.equal(found[0].properties.live, 'polite', name);
    assert.equal(found[0].properties.atomic, true, name);
  }
}

async function assertNoAxeViolation(page, moment) {
  if (!(await page.evaluate(() => typeof window.axe !== 'undefined'))) await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(() => window.axe.run(document));
  const violations = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  assert.deepEqual(violations, [], moment);
}

test('a screen reader finds the blocks, the spin button, its arrows and the five indicators, and axe finds nothing', async () => {
  // In English, whatever the browser prefers (lang_test.mjs has the choice).
  const page = await desktopPage(browser, server.url + '?lang=en');
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
  const languageOf = (selector) => page.evaluate((s) => [...document.querySelectorAll(s)]
    .map((e) => e.closest('[lang]').lang), selector);
  const chrome = await languageOf('#timing, #report-ok, .indicator, #up, #down');
  assert.deepEqual([...new Set(chrome)], ['en']);
  assert.equal(chrome.length, 2 + 5 + 2);
  // The Russian captions, and the title strip and the field named by one.
  assert.deepEqual(await languageOf('#Label2, #Label24, #Label26, #Label28, #Label30, #Panel5, #speed'), Array(7).fill('ru'));

  let nodes = await accessibleNodes(page);
  for (const block of ['CPU', 'PPI', 'PT', 'OBJ']) assert.equal(named(nodes, 'group', block).length, 1, block);
  const field = named(nodes, 'spinbutton', kFieldName);
  assert.equal(field.length, 1);
  // The whole int32 range, as the field has no bounds; Chromium keeps the
  // numbers in single precision.
  assert.deepEqual([field[0].properties.valuemin, field[0].properties.valuemax],
    [Math.fround(-2147483648), Math.fround(2147483647)]);
  assert.deepEqual(await page.$eval('#speed', (e) => [e.getAttribute('aria-valuemin'), e.getAttribute('aria-valuemax')]),
    ['-2147483648', '2147483647']);
  assert.equal(String(field[0].value), '400');
  for (const arrow of ['Increase', 'Decrease']) assert.equal(named(nodes, 'button', arrow).length, 1, arrow);
  // The glyphs and the pictures are not read out.
  assert.deepEqual(nodes.filter((n) => /[\u25b2\u25bc]/.test(n.name) || ['canvas', 'image', 'img'].includes(n.role)), []);
  await assertIndicatorsTell(page, nodes);
  await assertNoAxeViolation(page, 'at first show');

  // The value follows the field: typed, and stepped as an assistive tool's
  // click on an arrow steps it (no pointer pressed).
  await page.click('#speed');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.type('1980');
  await page.evaluate(() => document.getElementById('up').click());
  nodes = await accessibleNodes(page);
  assert.equal(String(named(nodes, 'spinbutton', kFieldName)[0].value), '2000');
  assert.equal(await page.$eval('#speed', (e) => e.getAttribute('aria-valuenow')), '2000');

  // Every change of an indicator's words, in batches of one handler each.
  await page.evaluate(() => {
    window.lab3Told = [];
    new MutationObserver((records) => {
      const batch = {};
      for (const record of records) {
        const e = (record.target.nodeType === Node.ELEMENT_NODE ? record.target : record.target.parentElement)
          ?.closest('.indicator');
        if (e) batch[e.id] = (batch[e.id] ?? []).concat(e.textContent);
      }
      window.lab3Told.push(batch);
    }).observe(document.getElementById('window'), { subtree: true, childList: true, characterData: true });
  });
  await page.click('#Button1');
  await page.waitForFunction(() => !document.getElementById('red_circle').hidden, { timeout: 15000 });
  nodes = await accessibleNodes(page);
  await assertIndicatorsTell(page, nodes);
  assert.equal(named(nodes, 'status', 'counter link')[0].text, 'gate wire green, output wire red');
  await assertNoAxeViolation(page, 'in the red half');
  await page.click('#Button2');
  await pause(100);
  const told = await page.evaluate(() => window.lab3Told);
  // Start, the start delay, the green half, the red half, Stop: each
  // indicator is told at most once a handler, and only a new state.
  assert.ok(told.length >= 5, JSON.stringify(told));
  const last = {};
  for (const batch of told)
    for (const [id, texts] of Object.entries(batch)) {
      assert.equal(texts.length, 1, `${id} told ${texts} in one handler`);
      assert.notEqual(texts[0], last[id], `${id} told ${texts[0]} again`);
      last[id] = texts[0];
    }
  assert.deepEqual(told.map((batch) => batch['indicator-circle']).filter(Boolean).flat(), ['green', 'red', 'black']);
  await assertIndicatorsTell(page, await accessibleNodes(page));
  await page.close();
});

// ---- offline and installable -------------------------------------------


async function until(what, check, ms = 10000) {
  const deadline = Date.now() + ms;
  for (;;) {
    if (await check()) return;
    assert.ok(Date.now() < deadline, `waited for ${what}`);
    await pause(50);
  }
}

async function startsTheCycle(page) {
  await page.click('#Button1');
  assert.equal((await shownPictures(page)).circle, 'green_circle');
  await page.waitForFunction(() => !document.getElementById('m_green').hidden, { timeout: 5000 });
  await page.click('#Button2');
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

test('installable and offline: the second visit works with the network gone, a new build replaces the old one', async () => {
  // The site's files gzip-compressed one by one, as a server sends them, fonts aside.
  const files = [];
  const walk = (dir) => readdirSync(dir).forEach((name) => {
    const file = path.join(dir, name);
    if (statSync(file).isDirectory()) walk(file);
    else files.push(file);
  });
  walk(site);
  const payload = files.filter((file) => !path.relative(site, file).startsWith('fonts' + path.sep))
    .reduce((sum, file) => sum + gzipSync(readFileSync(file), { level: 9 }).length, 0);
  console.log(`# payload: ${payload} bytes gzipped without the fonts`);
  assert.ok(payload <= kPayloadGoalBytes, `${payload} bytes`);

  // A copy of the site on a server of its own, which the test takes away.
  const dir = mkdtempSync(path.join(os.tmpdir(), 'lab3-offline-'));
  cpSync(site, dir, { recursive: true });
  let own = await startServer(dir);
  const url = own.url;
  const port = Number(new URL(url).port);
  const stop = () => new Promise((resolve) => { own.closeAllConnections(); own.close(resolve); });
  const context = await browser.createBrowserContext();
  try {
    const manifest = JSON.parse(readFileSync(path.join(dir, 'manifest.webmanifest'), 'utf8'));
    assert.ok(manifest.name && manifest.short_name && manifest.background_color && manifest.theme_color);
    const icon = manifest.icons.find((i) => i.type === 'image/png');
    // A PNG of the size it says.
    const png = readFileSync(path.join(dir, icon.src));
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes);

    const first = await context.newPage();
    await first.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
    await first.evaluateOnNewDocument(kCallbackCounter);
    const requests = [];
    first.on('request', (request) => requests.push(request.url()));
    await ready(first, url);
    assert.equal(await first.evaluate(() => document.querySelector('link[rel="manifest"]').href), url + 'manifest.webmanifest');
    await until('the worker to take the page', () => first.evaluate(() => navigator.serviceWorker.controller !== null));
    // Chromium finds the page installable and its manifest without fault;
    // only the test's own context, a private one, installs nothing.
    const cdp = await first.createCDPSession();
    assert.deepEqual((await cdp.send('Page.getAppManifest')).errors, []);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors
      .filter((error) => error.errorId !== 'in-incognito'), []);
    await cdp.detach();
    const version = readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/'lab3-([0-9a-f]{16})'/)[1];
    assert.deepEqual(await cacheNames(first), [`lab3-${version}`]);

    // With the worker there the idle page still runs nothing, and asks nothing.
    await startsTheCycle(first);
    await pause(300);
    const [callbacks, asked] = [await first.evaluate(() => window.lab3Callbacks), requests.length];
    await pause(2000);
    assert.equal(await first.evaluate(() => window.lab3Callbacks), callbacks, 'callbacks while idle');
    assert.equal(requests.length, asked, `requests while idle: ${requests.slice(asked)}`);
    await first.close();

    // The network gone: no server, and the browser offline.
    await stop();
    const second = await context.newPage();
    await second.setOfflineMode(true);
    await second.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
    await ready(second, url + '?speed=300&lang=ru');
    assert.equal(await second.title(), 'Lab3Form');
    assert.equal(await second.$eval('#speed', (e) => e.value), '300');
    // The Russian catalogue came from the cache: without it the page speaks English.
    assert.equal(await second.evaluate(() => document.documentElement.lang), 'ru');
    await startsTheCycle(second);
    await second.close();

    // A new build on the same address: a page with another version.
    writeFileSync(path.join(dir, 'index.html'),
      readFileSync(path.join(dir, 'index.html'), 'utf8').replace('<title>', '<meta name="lab3-build" content="next">\n<title>'));
    writeFileSync(path.join(dir, 'sw.js'), readFileSync(path.join(dir, 'sw.js'), 'utf8').replace(version, 'f'.repeat(16)));
    own = await startServer(dir, port);
    const third = await context.newPage();
    await ready(third, url);
    assert.equal(await third.$$eval('meta[name="lab3-build"]', (m) => m.length), 1, 'the new build on the next load');
    await until('the old cache to go', async () => JSON.stringify(await cacheNames(third)) === JSON.stringify([`lab3-${'f'.repeat(16)}`]));
    await third.close();
    await stop();
    const fourth = await context.newPage();
    await fourth.setOfflineMode(true);
    await ready(fourth, url);
    assert.equal(await fourth.$$eval('meta[name="lab3-build"]', (m) => m.length), 1, 'the new build kept');
    await fourth.close();
  } finally {
    await context.close();
    if (own.listening) own.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

// ---- embedded ---------------------------------------------------------

test('embedded in another site\'s page: the address sets the speed, palette, zoom and embed mode, a bad value is named once', async () => {
  const hostDir = mkdtempSync(path.join(os.tmpdir(), 'lab3-host-'));
  const frames = {
    taken: '?speed=250&palette=safe&zoom=2&embed=1',
    refused: '?speed=fast&palette=purple&zoom=7&embed=yes&lang=de',
  };
  writeFileSync(path.join(hostDir, 'index.html'), `<!DOCTYPE html><html lang="en"><title>A course</title>
${Object.entries(frames).map(([id, query]) => `<iframe id="${id}" src="${server.url}${query}" width="800" height="600" title="Lab3"></iframe>`).join('\n')}`);
  const host = await startServer(hostDir);
  assert.notEqual(new URL(host.url).origin, new URL(server.url).origin);
  const page = await browser.newPage();
  try {
    const warnings = [];
    page.on('console', (message) => { if (message.type() === 'warn') warnings.push(message.text()); });
    await page.setViewport({ width: 1700, height: 1300, deviceScaleFactor: 1 });
    await page.goto(host.url, { waitUntil: 'load' });
    const frameOf = async (id) => (await page.$(`#${id}`)).contentFrame();
    const seen = {};
    for (const id of Object.keys(frames)) {
      const frame = await frameOf(id);
      await frame.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
      seen[id] = await frame.evaluate(() => {
        const window_ = document.getElementById('window');
        const lamp = document.getElementById('green_circle');
        const [r, g, b] = lamp.getContext('2d').getImageData(lamp.width >> 1, lamp.height >> 1, 1, 1).data;
        return {
          speed: document.getElementById('speed').value,
          timing: getComputedStyle(document.getElementById('timing')).display,
          zoom: window_.getBoundingClientRect().width / parseFloat(window_.style.width),
          lamp: [r, g, b],
        };
      });
    }
    assert.deepEqual(seen.taken, { speed: '250', timing: 'none', zoom: 2, lamp: [0, 90, 181] });
    assert.deepEqual(seen.refused, { speed: '400', timing: 'block', zoom: 1, lamp: [0, 128, 0] });
    // The speed reached the cycle: the first half is 250 ms long.
    const taken = await frameOf('taken');
    assert.equal((await taken.evaluate(() => window.lab3Probes.field())).halfPeriodMs, 250);
    await pause(200);
    assert.deepEqual(warnings.sort(), [
      "lab3: embed takes 1 or 0, not 'yes': ignored",
      "lab3: lang takes 'ru' or 'en', not 'de': ignored",
      "lab3: palette takes 'default' or 'safe', not 'purple': ignored",
      "lab3: speed takes a number as the speed field reads it, not 'fast': ignored",
      "lab3: zoom takes a whole number from 1 to 4, not '7': ignored",
    ]);
  } finally {
    await page.close();
    host.close();
    rmSync(hostDir, { recursive: true, force: true });
  }
});
