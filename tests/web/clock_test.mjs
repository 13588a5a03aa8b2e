// The lab clock in the page, driven from its bar with real clicks in one
// browser engine: a pause keeps each phase's remaining time, Step gives the
// next state of the run, one tenth stretches every phase, and the diagram
// and the downloads keep the lab's times.
// Usage: node clock_test.mjs SITE_DIR [chromium|firefox|webkit]
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from '../../web/serve.mjs';
import { launch } from './engines.mjs';
import { pause } from './pageprobes.mjs';

const site = process.argv[2];
const engine = process.argv[3] || 'chromium';
const kTolerance = Number(process.env.LAB3_E2E_TOLERANCE_MS || 50);
const kStartDelay = 400;
const kHalf = 400;
const kSlowHalf = 1000; // room for a click's round trip

let server;
let browser;
let page;

before(async () => {
  server = await startServer(site);
  browser = await launch(engine);
  console.log(`# ${engine}: ${await browser.version()}`);
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh page whose every picture change is kept with its moment on the
// page's clock: [time, picture shown].
async function openPage() {
  page = await browser.newPage();
  await page.setViewport({ width: 900, height: 900, deviceScaleFactor: 1 });
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  // Firefox gives keys only to the tab it has focused.
  await page.bringToFront();
  await page.evaluate(() => {
    window.shown = [];
    const observer = new MutationObserver((records) => {
      const now = performance.now();
      for (const record of records)
        if (!record.target.hidden) window.shown.push([now, record.target.id]);
    });
    for (const canvas of document.querySelectorAll('#window canvas'))
      observer.observe(canvas, { attributes: true, attributeFilter: ['hidden'] });
    // How late the browser runs each timeout the page sets, against its
    // delay: [due, late] on the page's clock. A loaded machine shows here.
    window.lateTimeouts = [];
    const setTimeoutOfPage = window.setTimeout;
    window.setTimeout = (callback, delay, ...rest) => {
      const due = performance.now() + (delay || 0);
      return setTimeoutOfPage.call(window, () => {
        window.lateTimeouts.push([due, performance.now() - due]);
        callback(...rest);
      }, delay);
    };
  });
}

// The latest the browser ran a timeout due between `from` and `to`.
function browserLateness(from, to) {
  return page.evaluate((a, b) => Math.max(0, ...window.lateTimeouts.filter(([due]) => due >= a && due <= b)
    .map(([, late]) => late)), from, to);
}

// What a wait ended on: puppeteer hands back a handle, the WebKit driver the
// value itself.
const valueOf = (handle) => (typeof handle?.jsonValue === 'function' ? handle.jsonValue() : handle);

// The speed field's whole text replaced by typing, as a user does.
async function typeSpeed(text) {
  await click('#speed');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.type(text);
}

// A choice of the slow-motion list, as puppeteer's own select() makes it:
// the value set and the list's input and change events sent.
function chooseSlow(value) {
  return page.$eval('#clock-slow', (list, chosen) => {
    list.value = chosen;
    list.dispatchEvent(new Event('input', { bubbles: true }));
    list.dispatchEvent(new Event('change', { bubbles: true }));
  }, value);
}

// A real click; the moment the page got it, on the page's clock.
async function click(selector) {
  await page.evaluate(() => {
    window.clicked = null;
    document.addEventListener('click', () => { window.clicked = performance.now(); }, { capture: true, once: true });
  });
  const box = await (await page.$(selector)).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  return valueOf(await page.waitForFunction(() => window.clicked));
}

// When `picture` was next shown from `from` on, waiting for it. A click's
// own task shows its picture at the click's moment: Firefox's clock has
// whole milliseconds. The wait polls on an interval, not on every frame: an
// animation-frame loop in the page makes Firefox run the page's next long
// timeout a quarter of a second late, and the page itself runs no such loop.
async function shownAfter(picture, from, timeout = 8000) {
  const handle = await page.waitForFunction((name, t) => window.shown.find(([at, p]) => p === name && at >= t)?.[0],
    { timeout, polling: 50 }, picture, from);
  return valueOf(handle);
}

const visible = (picture) => page.$eval(`#${picture}`, (e) => !e.hidden);
const stateText = () => page.$eval('#clock-state', (e) => e.textContent);
const now = () => page.evaluate(() => performance.now());

// From the run's CSV: the lab time from Start to the first tick, and
// between the ticks after it, in whole ms (a countdown starts a few
// microseconds after the click that started it is stamped).
async function tickGaps() {
  const csv = await page.evaluate(() => window.lab3Probes.file('lab3-trace.csv'));
  const rows = csv.trim().split('\r\n').slice(1).map((line) => line.split(','));
  const times = rows.filter(([, event]) => event === 'start' || event === 'tick').map(([time]) => Number(time));
  return times.slice(1).map((t, i) => Math.round(t - times[i]));
}

function near(measured, nominal, what) {
  assert.ok(Math.abs(measured - nominal) <= kTolerance, `${what}: ${measured.toFixed(1)} ms, nominal ${nominal}`);
}

// The same for a phase from `from` to `to`, except when the browser itself
// ran that phase's timeout late by half the tolerance or more: a loaded
// machine, not the page, and the run tells nothing. Then the reason.
async function nearUnlessDisturbed(measured, nominal, what, from, to) {
  if (Math.abs(measured - nominal) <= kTolerance) return null;
  const late = await browserLateness(from, to);
  if (late >= kTolerance / 2)
    return `${what}: ${measured.toFixed(1)} ms, nominal ${nominal}, the browser ran its timeout ${late.toFixed(1)} ms late`;
  near(measured, nominal, what);
  return null;
}

// Runs `attempt` until it tells something: a disturbed run is tried again,
// up to three times.
async function untilUndisturbed(attempt) {
  const kTries = 3;
  for (let tries = 1; ; ++tries) {
    const disturbed = await attempt();
    await page.close();
    if (!disturbed) return;
    console.log(`# disturbed: ${disturbed}`);
    assert.ok(tries < kTries, `every run was disturbed; the last: ${disturbed}`);
  }
}

// A run of pauses, one in each phase, each as soon as the phase has begun:
// the phase then ends after the time it had left. A pause that the browser
// delivers only after its phase ended (a loaded machine: a click's round
// trip can take half a second) cannot tell anything: the run is tried again.
async function pauseInEachPhase() {
  await openPage();
  await typeSpeed(String(kSlowHalf));
  let began = await click('#Button1');
  const kStood = 1200; // longer than any phase: a running clock would show
  const phases = [
    { name: 'start delay', length: kStartDelay, ends: 'm_green' },
    { name: 'green half', length: kSlowHalf, ends: 'red_circle', begins: 'arow_green_r' },
    { name: 'red half', length: kSlowHalf, ends: 'green_circle' },
  ];
  for (const phase of phases) {
    if (phase.begins) began = await shownAfter(phase.begins, began);
    const paused = await click('#clock-pause');
    if (paused - began >= phase.length - kTolerance) return `the pause came ${paused - began} ms into the ${phase.name}`;
    assert.equal(await stateText(), 'Paused');
    await pause(kStood);
    assert.equal(await visible(phase.ends), false, `${phase.name}: nothing happens while paused`);
    const resumed = await click('#clock-pause');
    assert.equal(await stateText(), 'Real time');
    const ended = await shownAfter(phase.ends, resumed);
    const disturbed = await nearUnlessDisturbed(ended - resumed, phase.length - (paused - began),
      `rest of the ${phase.name}`, resumed, ended);
    if (disturbed) return disturbed;
    began = ended;
  }
  await click('#Button2');
  return null;
}

test('a pause in the start delay, a green half and a red half keeps each one\'s remaining time', () =>
  untilUndisturbed(pauseInEachPhase));

test('each Step shows the next state of the run at once, then the display stands', async () => {
  // Paused before Start: Start still lights the lamp, and its start delay
  // waits for the steps, however long the clicks take.
  await openPage();
  await click('#clock-pause');
  await click('#Button1');
  assert.equal(await visible('green_circle'), true);
  const rows = [
    { shows: 'm_green', states: ['m_green', 'm1_green_green', 'green_circle', 'arow_green_l', 'arow_black_r'] },
    { shows: 'arow_green_r', states: ['m_green', 'm1_green_green', 'green_circle', 'arow_green_l', 'arow_green_r'] },
    { shows: 'red_circle', states: ['m_green', 'm1_green_red', 'red_circle', 'arow_green_l', 'arow_red_r'] },
    { shows: 'green_circle', states: ['m_green', 'm1_green_green', 'green_circle', 'arow_green_l', 'arow_green_r'] },
  ];
  for (const row of rows) {
    const stepped = await click('#clock-step');
    const shown = await shownAfter(row.shows, stepped);
    assert.ok(shown - stepped < kTolerance, `${row.shows} ${(shown - stepped).toFixed(1)} ms after the step`);
    await pause(kHalf + kTolerance);
    for (const picture of row.states) assert.equal(await visible(picture), true, `${row.shows}: ${picture}`);
  }
  assert.equal(await stateText(), 'Paused');
  // Paused, the diagram is not drawn again; the run's file has the ideal
  // times of the run, however long the steps took.
  const drawn = await page.evaluate(() => window.lab3Counters.diagrams);
  await pause(kHalf);
  assert.equal(await page.evaluate(() => window.lab3Counters.diagrams), drawn);
  assert.deepEqual(await tickGaps(), [kStartDelay, kHalf, kHalf, kHalf]);
  await page.close();
});

// At one tenth, a 400 ms start delay lasts 4 s and 100 ms halves 1 s.
async function oneTenth() {
  await openPage();
  await chooseSlow('10');
  assert.equal(await stateText(), 'Slow motion 1/10');
  await typeSpeed('100');
  const started = await click('#Button1');
  const buses = await shownAfter('m_green', started);
  const green = await shownAfter('arow_green_r', buses);
  const red = await shownAfter('red_circle', green);
  const phases = [
    [buses - started, 10 * kStartDelay, 'start delay at 1/10', started, buses],
    [green - buses, 1000, 'buses lit at 1/10', buses, green],
    [red - green, 1000, 'green half at 1/10', green, red],
  ];
  for (const [measured, nominal, what, from, to] of phases) {
    const disturbed = await nearUnlessDisturbed(measured, nominal, what, from, to);
    if (disturbed) return disturbed;
  }
  // In lab time: 400 ms from Start, then 100 ms halves, each as late as
  // its phase was on the wall clock, a tenth of it.
  const gaps = await tickGaps();
  [kStartDelay, 100, 100].forEach((nominal, i) =>
    assert.ok(Math.abs(gaps[i] - nominal) <= kTolerance / 10, `lab times ${gaps}, nominal ${kStartDelay},100,100`));
  return null;
}

test('at one tenth a 400 ms start delay lasts 4 s and 100 ms halves last 1 s; the file keeps the lab\'s times', () =>
  untilUndisturbed(oneTenth));
