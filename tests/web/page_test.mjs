// The browser page in headless Chromium, driven with real input events
// (puppeteer's mouse and keyboard) and read back from the page and the screen.
// Usage: node page_test.mjs SITE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { startServer } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const require = createRequire(path.join(repo, 'web', 'package.json'));
const puppeteer = require('puppeteer-core');
const cases = JSON.parse(readFileSync(path.join(repo, 'tests', 'shared', 'speedfield_cases.json'), 'utf8'));
// Each slot's visible ink in each state, as the desktop's end-to-end helper computes it.
const slotInk = JSON.parse(readFileSync(path.join(repo, 'tests', 'shared', 'slot_ink.json'), 'utf8'));

const site = process.argv[2];
const kChromium = process.env.LAB3_CHROMIUM || '/usr/bin/chromium';
const kSilver = [192, 192, 192];
const kBlackPictures = {
  m: 'm_black', m1: 'm1_black', circle: 'black_circle', arow_l: 'arow_black_l', arow_r: 'arow_black_r',
};

let server;
let browser;
let page;

before(async () => {
  server = await startServer(site);
  const args = ['--force-device-scale-factor=1', '--disable-gpu'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: kChromium, headless: true, args });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh page for each test, as a new user opens it.
async function openPage(context = browser) {
  page = await context.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  return page;
}

const kSlots = {
  m: ['m_black', 'm_green'],
  m1: ['m1_black', 'm1_green_green', 'm1_green_red'],
  circle: ['black_circle', 'green_circle', 'red_circle'],
  arow_l: ['arow_black_l', 'arow_green_l'],
  arow_r: ['arow_black_r', 'arow_green_r', 'arow_red_r'],
};

// The picture shown in each slot.
async function states() {
  return page.evaluate((slots) => {
    const out = {};
    for (const [slot, names] of Object.entries(slots))
      out[slot] = names.filter((name) => !document.getElementById(name).hidden).join(',');
    return out;
  }, kSlots);
}

const shown = (picture) => `!document.getElementById('${picture}').hidden`;

const fieldText = () => page.$eval('#speed', (e) => e.value);
const beeps = () => page.evaluate(() => window.lab3Counters.beeps);

async function centreOf(selector) {
  const box = await (await page.$(selector)).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function click(selector) {
  const { x, y } = await centreOf(selector);
  await page.mouse.click(x, y);
}

// Focus the field by mouse, select its whole text and type over it.
async function typeIntoField(text) {
  await click('#speed');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  if (text === '') await page.keyboard.press('Backspace');
  else await page.keyboard.type(text);
}

async function pixel(x, y) {
  const png = await page.screenshot({ clip: { x, y, width: 1, height: 1 }, encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(1, 1);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return [...context.getImageData(0, 0, 1, 1).data.slice(0, 3)];
  }, png);
}

// A rectangle of the screen as RGBA bytes.
async function screen(x, y, width, height) {
  const png = await page.screenshot({ clip: { x, y, width, height }, encoding: 'base64' });
  return page.evaluate(async (data, w, h) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const context = new OffscreenCanvas(w, h).getContext('2d');
    context.drawImage(image, 0, 0);
    return [...context.getImageData(0, 0, w, h).data];
  }, png, width, height);
}

// The core's own buffer of a picture, from a second instance of the module.
async function corePicture(name) {
  return page.evaluate(async (picture) => {
    window.lab3Core ??= await createLab3();
    const image = window.lab3Core.picture(picture);
    return { width: image.width, height: image.height, rgba: [...image.rgba] };
  }, name);
}

// The picture shown in each slot is on the screen exactly as the core drew it.
async function assertSlotsOnScreen() {
  const shownNow = await states();
  for (const picture of Object.values(shownNow)) {
    // The picture at its own size from the slot's corner, clipped to the slot.
    const box = await (await page.$('#' + picture)).boundingBox();
    const core = await corePicture(picture);
    const width = Math.min(box.width, core.width);
    const height = Math.min(box.height, core.height);
    const onScreen = await screen(box.x, box.y, width, height);
    // Where a block's edge lies over the slot the block shows, as on the desktop.
    const uncovered = await page.evaluate((id, w, h) => {
      const canvas = document.getElementById(id);
      const r = canvas.getBoundingClientRect();
      const out = [];
      for (let y = 0; y < h; ++y)
        for (let x = 0; x < w; ++x) out.push(document.elementFromPoint(r.left + x + 0.5, r.top + y + 0.5) === canvas);
      return out;
    }, picture, width, height);
    let differing = 0;
    for (let y = 0; y < height; ++y)
      for (let x = 0; x < width; ++x)
        for (let c = 0; c < 4; ++c)
          if (uncovered[y * width + x] && onScreen[(y * width + x) * 4 + c] !== core.rgba[(y * core.width + x) * 4 + c])
            ++differing;
    assert.equal(onScreen.length, width * height * 4, picture);
    assert.equal(differing, 0, `${picture} differs from the core's buffer on screen`);
  }
}

test('first show: the window caption, every indicator black, 400, Start focused', async () => {
  await openPage();
  assert.equal(await page.title(), 'Lab3Form');
  assert.deepEqual(await states(), kBlackPictures);
  assert.equal(await fieldText(), '400');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
  assert.deepEqual(await pixel(2, 2), kSilver);
  await assertSlotsOnScreen();
  await page.close();
});

// Every shown canvas holds the core's buffer; names and pixels are read in one
// turn of the page, so no handler runs between. Returns the shown pictures.
async function checkCanvases() {
  const result = await page.evaluate(async (slots) => {
    window.lab3Core ??= await createLab3();
    const out = { shown: [], bad: [] };
    for (const names of Object.values(slots))
      for (const name of names) {
        const canvas = document.getElementById(name);
        if (canvas.hidden) continue;
        out.shown.push(name);
        const core = window.lab3Core.picture(name);
        const width = Math.min(canvas.width, core.width);
        const height = Math.min(canvas.height, core.height);
        const drawn = canvas.getContext('2d').getImageData(0, 0, width, height).data;
        for (let y = 0; y < height; ++y)
          for (let x = 0; x < width * 4; ++x)
            if (drawn[y * width * 4 + x] !== core.rgba[y * core.width * 4 + x]) {
              out.bad.push(name);
              y = height;
              break;
            }
      }
    return out;
  }, kSlots);
  assert.deepEqual(result.bad, []);
  assert.equal(result.shown.length, 5);
  return result.shown;
}

test('every picture canvas equals the core buffer in every state of a normal run', async () => {
  await openPage();
  const seen = new Set(await checkCanvases());
  await click('#Button1');
  // Two periods at 400 ms pass every state of the run.
  const deadline = Date.now() + 2500;
  while (Date.now() < deadline) {
    (await checkCanvases()).forEach((name) => seen.add(name));
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  await click('#Button2');
  (await checkCanvases()).forEach((name) => seen.add(name));
  await assertSlotsOnScreen();
  assert.deepEqual([...seen].sort(), Object.values(kSlots).flat().sort());
  await page.close();
});

test('the red half: the lamp and the control arrow in red on the screen', async () => {
  await openPage();
  // Long halves, so the screen is read well inside the red one.
  await typeIntoField('3000');
  await click('#Button1');
  await page.waitForFunction(shown('red_circle'), { timeout: 15000 });
  assert.equal((await states()).arow_r, 'arow_red_r');
  const kRed = [255, 0, 0];
  for (const picture of ['red_circle', 'arow_red_r']) {
    // The first pixel the core inks red, and the centre of the lamp.
    const core = await corePicture(picture);
    const at = core.rgba.findIndex((v, i) => i % 4 === 0 && v === 255 && core.rgba[i + 1] === 0 && core.rgba[i + 2] === 0) / 4;
    assert.ok(at >= 0, picture);
    const box = await (await page.$('#' + picture)).boundingBox();
    assert.deepEqual(await pixel(box.x + (at % core.width), box.y + Math.floor(at / core.width)), kRed, picture);
  }
  await click('#Button2');
  await page.close();
});

test('the ink counts of each slot in a red half are the desktop figures', async () => {
  await openPage();
  await typeIntoField('3000');
  await click('#Button1');
  await page.waitForFunction(shown('red_circle'), { timeout: 15000 });
  // The whole client area at one moment of the red half.
  const before = await states();
  const [width, height] = await page.evaluate(() => {
    const r = document.getElementById('window').getBoundingClientRect();
    return [r.width, r.height];
  });
  const png = await page.screenshot({ clip: { x: 0, y: 0, width, height }, encoding: 'base64' });
  assert.deepEqual(await states(), before, 'the red half ended while the screen was read');
  // Each slot's place on the screen: where a block's edge covers it, the
  // edge's colours show, which are none of the inks.
  const counted = await page.evaluate(async (data, shownNow) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const context = new OffscreenCanvas(image.width, image.height).getContext('2d');
    context.drawImage(image, 0, 0);
    const inks = { black: [0, 0, 0], green: [0, 128, 0], red: [255, 0, 0] };
    const out = {};
    for (const [slot, picture] of Object.entries(shownNow)) {
      const r = document.getElementById(picture).getBoundingClientRect();
      const pixels = context.getImageData(r.left, r.top, r.width, r.height).data;
      const counts = { black: 0, green: 0, red: 0 };
      for (let i = 0; i < pixels.length; i += 4)
        for (const [ink, [red, green, blue]] of Object.entries(inks))
          if (pixels[i] === red && pixels[i + 1] === green && pixels[i + 2] === blue) counts[ink] += 1;
      out[slot] = counts;
    }
    return out;
  }, png, before);
  for (const [slot, picture] of Object.entries(before))
    assert.deepEqual(counted[slot], slotInk.ink[slot][slotInk.redHalf[slot]], `${slot} (${picture})`);
  await click('#Button2');
  await page.close();
});

// The times at which the lamp turns red, from the page's own clock.
async function watchLamp() {
  await page.evaluate(() => {
    window.lamp = [];
    new MutationObserver(() => {
      if (!document.getElementById('red_circle').hidden) window.lamp.push(performance.now());
    }).observe(document.getElementById('red_circle'), { attributes: true, attributeFilter: ['hidden'] });
  });
}

test('typing 1200 gives 1200 ms halves', async () => {
  await openPage();
  await typeIntoField('1200');
  await watchLamp();
  await click('#Button1');
  await page.waitForFunction(() => window.lamp.length >= 2, { timeout: 15000 });
  const [first, second] = await page.evaluate(() => window.lamp);
  // One period is a green and a red half.
  const half = (second - first) / 2;
  assert.ok(half > 1100 && half < 1400, `half ${half} ms`);
  await click('#Button2');
  await page.close();
});

test('a keyboard-only run: Tab, Tab, type, Tab, Enter', async () => {
  await openPage();
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Button2');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'speed');
  // Entering by Tab selects the whole text, so typing replaces it.
  await page.keyboard.type('100');
  assert.equal(await fieldText(), '100');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
  await page.keyboard.press('Enter');
  assert.equal((await states()).circle, 'green_circle');
  await page.waitForFunction(shown('red_circle'), { timeout: 5000 });
  await page.keyboard.press('Tab');
  await page.keyboard.press('Space');
  assert.deepEqual(await states(), kBlackPictures);
  await page.close();
});

test('focus rules: arrows between the buttons, Shift+Tab back, Escape does nothing', async () => {
  await openPage();
  const focused = () => page.evaluate(() => document.activeElement.id);
  for (const [key, after] of [['ArrowRight', 'Button2'], ['ArrowDown', 'Button1'], ['ArrowLeft', 'Button2'],
    ['ArrowUp', 'Button1'], ['Escape', 'Button1']]) {
    await page.keyboard.press(key);
    assert.equal(await focused(), after, key);
  }
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(), 'speed');
  // Entering by key selects the whole text.
  assert.equal(await page.evaluate(() => document.activeElement.selectionEnd - document.activeElement.selectionStart), 3);
  assert.deepEqual(await states(), kBlackPictures);
  await page.close();
});

test('Start runs the cycle, Stop blacks everything out', async () => {
  await openPage();
  await click('#Button1');
  const afterStart = await states();
  assert.equal(afterStart.circle, 'green_circle');
  assert.equal(afterStart.arow_l, 'arow_green_l');
  assert.equal(afterStart.m, 'm_black');
  await page.waitForFunction(shown('m_green'), { timeout: 5000 });
  await page.waitForFunction(shown('arow_red_r'),
    { timeout: 5000 });
  await click('#Button2');
  assert.deepEqual(await states(), kBlackPictures);
  await page.close();
});

test('typed digits reach the cycle: 0 stands the cycle still', async () => {
  await openPage();
  await click('#Button1');
  await page.waitForFunction(shown('arow_green_r'),
    { timeout: 5000 });
  await typeIntoField('0');
  assert.equal(await fieldText(), '0');
  const frozen = await states();
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.deepEqual(await states(), frozen);
  await page.close();
});

test('typing over the selection: the shared cases', async () => {
  await openPage();
  for (const row of cases.typing) {
    await typeIntoField(row.type);
    assert.equal(await fieldText(), row.after, row.type);
  }
  assert.equal(await beeps(), 0);
  await page.close();
});

test('the key filter: the shared cases', async () => {
  await openPage();
  await typeIntoField(cases.keys.start);
  for (const press of cases.keys.presses) {
    const before = await fieldText();
    const beepsBefore = await beeps();
    await page.keyboard.press(press.key === ' ' ? 'Space' : press.key);
    const expected = press.accepted ? before + press.key : before;
    assert.equal(await fieldText(), expected, JSON.stringify(press.key));
    assert.equal(await beeps(), beepsBefore + (press.accepted ? 0 : 1), JSON.stringify(press.key));
  }
  assert.equal(await fieldText(), cases.keys.after);
  await page.close();
});

test('steps by the arrow keys: the shared cases', async () => {
  await openPage();
  for (const row of cases.steps) {
    await typeIntoField(row.text);
    await page.keyboard.press(row.key);
    assert.equal(await fieldText(), row.after, `${JSON.stringify(row.text)} ${row.key}`);
  }
  await page.close();
});

test('holding an arrow: the shared cases', async () => {
  for (const row of cases.holds) {
    await openPage();
    const { x, y } = await centreOf('#' + row.arrow);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await new Promise((resolve) => setTimeout(resolve, row.ms));
    await page.mouse.up();
    assert.equal(await fieldText(), row.after, `${row.arrow} for ${row.ms} ms`);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'speed');
    await page.close();
  }
});

// The diagram's 1-bit lanes and the picture each one is high under.
const kWires = {
  lamp_green: ['green_circle'],
  lamp_red: ['red_circle'],
  readiness_arrow_green: ['arow_green_l'],
  bus_green: ['m_green'],
  counter0_gate_green: ['m1_green_green', 'm1_green_red'],
  counter0_out_green: ['m1_green_green'],
  counter0_out_red: ['m1_green_red'],
  control_arrow_green: ['arow_green_r'],
  control_arrow_red: ['arow_red_r'],
};
const kClicks = ['start', 'stop'];

// A timing diagram's axis and lanes, read from its SVG document (run in the
// page): the axis's own tick labels, and each lane's plot and high stretches.
function readDiagram(svg) {
  const ticks = [...svg.querySelectorAll('g[text-anchor="middle"] > text')]
    .map((t) => [Number(t.getAttribute('x')), Number(t.textContent) * 1000]);
  const lanes = {};
  for (const lane of svg.querySelectorAll('g[id]')) {
    const baseline = lane.querySelector('line');
    lanes[lane.id] = {
      left: baseline ? Number(baseline.getAttribute('x1')) : null,
      right: baseline ? Number(baseline.getAttribute('x2')) : null,
      high: [...lane.querySelectorAll('rect')].map((r) => ({
        left: Number(r.getAttribute('x')), right: Number(r.getAttribute('x')) + Number(r.getAttribute('width')),
        fill: r.getAttribute('fill'),
      })),
    };
  }
  return { ticks, lanes };
}

// The time, in microseconds, at x on a diagram's axis.
function timeAt(diagram, x) {
  const [[x0, t0], [x1, t1]] = [diagram.ticks[0], diagram.ticks[diagram.ticks.length - 1]];
  return t0 + (x - x0) * (t1 - t0) / (x1 - x0);
}

// The schematic's colour at a picture's centre, as the core draws it.
async function centreColour(picture) {
  const core = await corePicture(picture);
  const at = (Math.floor(core.height / 2) * core.width + Math.floor(core.width / 2)) * 4;
  return '#' + core.rgba.slice(at, at + 3).map((v) => v.toString(16).padStart(2, '0')).join('');
}

test('the timing diagram below the window follows the run in the schematic colours', async () => {
  await openPage();
  // The panel lies wholly below the window's client area.
  const [windowBottom, panelTop] = await page.evaluate(() => [
    document.getElementById('window').getBoundingClientRect().bottom,
    document.getElementById('timing').getBoundingClientRect().top]);
  assert.ok(panelTop >= windowBottom, `panel at ${panelTop}, window to ${windowBottom}`);
  await typeIntoField('200');
  await watchLamp();
  await click('#Button1');
  // Past the twenty halves the diagram holds.
  await page.waitForFunction(() => window.lamp.length >= 11, { timeout: 20000 });
  // The shown pictures and the diagram in one turn of the page.
  const { shownNow, diagram, drawn } = await page.evaluate(`(() => {
    const readDiagram = ${readDiagram};
    const wires = ${JSON.stringify(kWires)};
    return {
      shownNow: Object.fromEntries(Object.entries(wires).map(([wire, pictures]) =>
        [wire, pictures.some((p) => !document.getElementById(p).hidden)])),
      diagram: readDiagram(document.querySelector('#diagram > svg')),
      drawn: window.lab3Counters.diagrams,
    };
  })()`);
  assert.ok(drawn >= 11 * 2, `${drawn} diagrams drawn`);
  const lamp = diagram.lanes.lamp_red;
  const span = timeAt(diagram, lamp.right) - timeAt(diagram, lamp.left);
  // Twenty halves to the present and a fifth of one beyond.
  assert.ok(Math.abs(span - (20 + 1 / 5) * 200000) < 1000, `the diagram spans ${span} us`);
  const green = await centreColour('green_circle');
  const red = await centreColour('red_circle');
  for (const [wire, pictures] of Object.entries(kWires)) {
    const lane = diagram.lanes[wire];
    // Each lane's ink is its colour's, and its right end shows what the window shows now.
    const colour = wire.endsWith('green') ? green : red;
    assert.deepEqual([...new Set(lane.high.map((r) => r.fill))], [colour], wire);
    // The state a handler has just set shows: at least a unit wide.
    const highAtEnd = lane.high.some((r) => Math.abs(r.right - lane.right) < 0.01 && r.right - r.left >= 1);
    assert.equal(highAtEnd, shownNow[wire], `${wire} (${pictures}) at the end of the diagram`);
  }
  // The lamp alternates in halves of 200 ms.
  const halves = [...diagram.lanes.lamp_green.high, ...lamp.high]
    .filter((r) => r.left > lamp.left + 0.01 && r.right < lamp.right - 0.01)
    .map((r) => (timeAt(diagram, r.right) - timeAt(diagram, r.left)) / 1000);
  assert.ok(halves.length >= 15, `${halves.length} whole halves`);
  for (const half of halves) assert.ok(Math.abs(half - 200) < 30, `a half of ${half} ms`);
  await click('#Button2');
  await page.close();
});

// The wires again, by the indicators' states the CSV names.
const kWireStates = {
  lamp_green: ['circle', ['green']],
  lamp_red: ['circle', ['red']],
  readiness_arrow_green: ['arow_l', ['green']],
  bus_green: ['m', ['green']],
  counter0_gate_green: ['m1', ['green_green', 'green_red']],
  counter0_out_green: ['m1', ['green_green']],
  counter0_out_red: ['m1', ['green_red']],
  control_arrow_green: ['arow_r', ['green']],
  control_arrow_red: ['arow_r', ['red']],
};

function micros(ms) {
  const [whole, fraction] = ms.split('.');
  return Number(whole) * 1000 + Number(fraction);
}

// The CSV's rows as each wire's changes (time, wire, 0 or 1), the clicks, and
// the level of every wire at a given time.
function readCsv(text) {
  const rows = text.split('\r\n').filter((line) => line).map((line) => line.split(','));
  assert.deepEqual(rows[0], ['time_ms', 'event', 'indicator', 'state', 'value']);
  const states = {};
  const clicks = { start: [], stop: [] };
  const changes = [];
  const moments = []; // [time, levels]
  let levels = null;
  for (const [time, event, indicator, state] of rows.slice(1)) {
    const t = micros(time);
    if ((event === 'initial' || event === 'indicator') && indicator) states[indicator] = state;
    if (event in clicks) clicks[event].push(t);
    const now = Object.fromEntries(Object.entries(kWireStates).map(([wire, [ind, high]]) =>
      [wire, high.includes(states[ind]) ? 1 : 0]));
    if (levels && event === 'indicator')
      for (const wire of Object.keys(kWireStates)) if (now[wire] !== levels[wire]) changes.push([t, wire, now[wire]]);
    if (event !== 'initial' && event !== 'dropped') moments.push([t, now]);
    levels = now;
    if (event === 'initial') moments.splice(0, moments.length, [t, now]);
  }
  const levelAt = (t) => moments.filter(([at]) => at <= t).pop()[1];
  return { rows: rows.slice(1), changes, clicks, levelAt, end: micros(rows[rows.length - 1][0]) };
}

// A value change dump's initial values and changes, by a small reader of the format.
function readVcd(text) {
  const names = {};
  const initial = {};
  const changes = [];
  let now = 0;
  let dumping = false;
  const tokens = text.split(/\s+/).filter((t) => t);
  for (let i = 0; i < tokens.length; ++i) {
    const token = tokens[i];
    if (token === '$var') {
      names[tokens[i + 3]] = tokens[i + 4];
      i = tokens.indexOf('$end', i);
    } else if (['$comment', '$version', '$date', '$timescale', '$scope', '$upscope'].includes(token)) {
      i = tokens.indexOf('$end', i);
    } else if (token === '$dumpvars') {
      dumping = true;
    } else if (token === '$end') {
      dumping = false;
    } else if (token.startsWith('#')) {
      now = Number(token.slice(1));
    } else if (token[0] === '0' || token[0] === '1') {
      const [value, name] = [Number(token[0]), names[token.slice(1)]];
      if (dumping) initial[name] = value;
      else changes.push([now, name, value]);
    }
  }
  return { initial, changes, end: now };
}

test('the downloads: the same run as VCD, CSV and SVG, and the VCD read by sigrok', async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'lab3-web-'));
  const context = await browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: dir } });
  try {
    await openPage(context);
    await typeIntoField('200');
    await click('#Button1');
    await page.waitForFunction(shown('red_circle'), { timeout: 5000 });
    await new Promise((resolve) => setTimeout(resolve, 900));
    await click('#Button2');
    const files = ['lab3-trace.vcd', 'lab3-trace.csv', 'lab3-trace.svg'];
    for (const kind of ['vcd', 'csv', 'svg']) await (await page.$('#download-' + kind)).click();
    const deadline = Date.now() + 10000;
    while (!files.every((f) => existsSync(path.join(dir, f))) || readdirSync(dir).length !== files.length) {
      assert.ok(Date.now() < deadline, `downloads so far: ${readdirSync(dir)}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const [vcdText, csvText, svgText] = files.map((f) => readFileSync(path.join(dir, f), 'utf8'));

    // The CSV: the click, the 200 ms halves, the Stop.
    const csv = readCsv(csvText);
    assert.deepEqual([csv.clicks.start.length, csv.clicks.stop.length], [1, 1]);
    const reds = csv.changes.filter(([, wire, v]) => wire === 'lamp_red' && v === 1).map(([t]) => t);
    assert.ok(reds.length >= 2, `lamp red at ${reds}`);
    assert.deepEqual(csv.rows.filter((r) => r[1] === 'speed').pop().slice(3), ['200', '200']);

    // The VCD: the same changes at the same microseconds.
    const vcd = readVcd(vcdText);
    assert.ok(vcdText.includes('$timescale 1 us $end'));
    const begin = micros(csv.rows[0][0]);
    for (const wire of Object.keys(kWireStates)) assert.equal(vcd.initial[wire], csv.levelAt(begin)[wire], wire);
    // In time order; within one moment, by name.
    const ordered = (changes) => [...changes].sort((a, b) => a[0] - b[0] || a[1].localeCompare(b[1]));
    assert.deepEqual(ordered(vcd.changes.filter(([, name]) => name in kWireStates)), ordered(csv.changes));
    for (const click of kClicks)
      assert.deepEqual(vcd.changes.filter(([, name, v]) => name === click && v === 1).map(([t]) => t),
        csv.clicks[click], click);

    // sigrok reads it: one sample a millisecond, sample k holding the levels
    // at the end of millisecond k (it rounds each moment down to the millisecond).
    const out = execFileSync('sigrok-cli', ['-I', 'vcd:downsample=1000', '-i', path.join(dir, files[0]), '-O', 'csv'],
      { encoding: 'utf8' });
    const channels = out.split('\n').find((l) => l.startsWith('; Channels')).split(': ')[1].split(', ');
    const samples = out.split('\n').filter((l) => /^[01]/.test(l)).map((l) => l.split(',').map(Number));
    assert.ok(samples.length >= Math.floor(vcd.end / 1000), `${samples.length} samples`);
    let compared = 0;
    for (let k = Math.ceil(begin / 1000); k < Math.floor(vcd.end / 1000); ++k) {
      const levels = csv.levelAt((k + 1) * 1000 - 1);
      const got = Object.fromEntries(channels.map((c, i) => [c, samples[k][i]]));
      for (const wire of Object.keys(kWireStates)) assert.equal(got[wire], levels[wire], `${wire} in ms ${k}`);
      ++compared;
    }
    assert.ok(compared >= 1000, `${compared} samples compared`);

    // The SVG: each lane high exactly over the CSV's stretches.
    const diagram = await page.evaluate(`(() => {
      const readDiagram = ${readDiagram};
      return readDiagram(new DOMParser().parseFromString(${JSON.stringify(svgText)}, 'image/svg+xml').documentElement);
    })()`);
    for (const wire of Object.keys(kWireStates)) {
      const rises = csv.changes.filter(([, w, v]) => w === wire && v === 1).map(([t]) => t);
      const lane = diagram.lanes[wire];
      const starts = lane.high.map((r) => timeAt(diagram, r.left)).filter((t) => t > begin + 100);
      assert.equal(starts.length, rises.length, wire);
      starts.forEach((t, i) => assert.ok(Math.abs(t - rises[i]) < 100, `${wire} rises at ${t}, CSV ${rises[i]}`));
    }
    await page.close();
  } finally {
    await context.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
