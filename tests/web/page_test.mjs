// The browser page in one browser engine, driven with real input events
// (puppeteer's mouse and keyboard, or W3C actions in WebKitGTK) and read
// back from the page and the screen. The same tests run in each engine.
// Usage: node page_test.mjs SITE_DIR [chromium|firefox|webkit]
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { startServer } from '../../web/serve.mjs';
import * as probes from './pageprobes.mjs';
import { allowClipboard, launch } from './engines.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const cases = JSON.parse(readFileSync(path.join(repo, 'tests', 'shared', 'speedfield_cases.json'), 'utf8'));
// Each slot's visible ink in each state, as the desktop's end-to-end helper computes it.
const slotInk = JSON.parse(readFileSync(path.join(repo, 'tests', 'shared', 'slot_ink.json'), 'utf8'));

const site = process.argv[2];
const engine = process.argv[3] || 'chromium';
const kSilver = [192, 192, 192];
const kBlackPictures = {
  m: 'm_black', m1: 'm1_black', circle: 'black_circle', arow_l: 'arow_black_l', arow_r: 'arow_black_r',
};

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

// A fresh page for each test, as a new user opens it.
async function openPage(context = browser) {
  page = await context.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  // Firefox gives keys only to the tab it has focused.
  await page.bringToFront();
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

// Large arrays cross from the page as JSON text: WebDriver BiDi sends each
// number of an array as an object of its own, a hundred times slower.
const evaluateJson = async (fn, ...args) => JSON.parse(await page.evaluate(fn, ...args));

// A rectangle of the screen as RGBA bytes.
async function screen(x, y, width, height) {
  const png = await page.screenshot({ clip: { x, y, width, height }, encoding: 'base64' });
  return evaluateJson(async (data, w, h) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const context = new OffscreenCanvas(w, h).getContext('2d');
    context.drawImage(image, 0, 0);
    return JSON.stringify([...context.getImageData(0, 0, w, h).data]);
  }, png, width, height);
}

// The core's own buffer of a picture, from a second instance of the module.
async function corePicture(name) {
  return evaluateJson(async (picture) => {
    window.lab3Core ??= await createLab3();
    const image = window.lab3Core.picture(picture);
    return JSON.stringify({ width: image.width, height: image.height, rgba: [...image.rgba] });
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
    // The pixels that differ from the core's, channel by channel.
    const differs = [];
    for (let y = 0; y < height; ++y)
      for (let x = 0; x < width; ++x) {
        let channels = 0;
        for (let c = 0; c < 4; ++c)
          if (onScreen[(y * width + x) * 4 + c] !== core.rgba[(y * core.width + x) * 4 + c]) ++channels;
        if (channels) differs.push([x, y, channels]);
      }
    // Where a block's edge lies over the slot the block shows, as on the
    // desktop: only those of the differing pixels that no element covers
    // count (hit-testing every pixel of the largest slot takes seconds).
    const differing = await page.evaluate((id, points) => {
      const canvas = document.getElementById(id);
      const r = canvas.getBoundingClientRect();
      return JSON.parse(points).filter(([x, y]) => document.elementFromPoint(r.left + x + 0.5, r.top + y + 0.5) === canvas)
        .reduce((sum, [, , channels]) => sum + channels, 0);
    }, picture, JSON.stringify(differs));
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
  // The module was fetched once: the compile begun in the page's head is
  // the one the page runs.
  assert.equal(await page.evaluate(() =>
    performance.getEntriesByType('resource').filter((e) => new URL(e.name).pathname === '/lab3.wasm').length), 1);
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
  await page.keyboard.press(' ');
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
    await page.keyboard.press(press.key);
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

// A hold is judged only when the page saw it last as long as asked: on a
// loaded machine the driver's press and release can reach the page far from
// their moments, and the row is then held again.
// The cases hold 50 ms or more away from any step's moment; the drivers of
// Firefox and WebKit lengthen every hold by 20 to 30 ms of their own.
const kHoldSlack = 40; // ms
const kHoldTries = 3;

test('holding an arrow: the shared cases', async () => {
  for (const row of cases.holds) {
    for (let attempt = 1; ; ++attempt) {
      await openPage();
      await page.evaluate(() => {
        window.held = {};
        for (const type of ['pointerdown', 'pointerup'])
          document.addEventListener(type, () => { window.held[type] = performance.now(); }, { capture: true });
      });
      const { x, y } = await centreOf('#' + row.arrow);
      await page.mouse.move(x, y);
      await page.mouse.down();
      await new Promise((resolve) => setTimeout(resolve, row.ms));
      await page.mouse.up();
      const held = await page.evaluate(() => window.held.pointerup - window.held.pointerdown);
      if (Math.abs(held - row.ms) > kHoldSlack && attempt < kHoldTries) {
        console.log(`# ${row.arrow} for ${row.ms} ms reached the page as ${held.toFixed(1)} ms: held again`);
        await page.close();
        continue;
      }
      assert.ok(Math.abs(held - row.ms) <= kHoldSlack, `every hold was disturbed; the last lasted ${held} ms`);
      assert.equal(await fieldText(), row.after, `${row.arrow} for ${row.ms} ms (the page saw ${held.toFixed(1)} ms)`);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'speed');
      await page.close();
      break;
    }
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
  // The shown pictures and the diagram in one turn of the page: the turn
  // that next draws the diagram, which is drawn after the frame that shows
  // the window's change.
  const { shownNow, diagram, drawn } = await page.evaluate(`new Promise((resolve) => {
    const readDiagram = ${readDiagram};
    const wires = ${JSON.stringify(kWires)};
    new MutationObserver((_, observer) => {
      observer.disconnect();
      resolve({
        shownNow: Object.fromEntries(Object.entries(wires).map(([wire, pictures]) =>
          [wire, pictures.some((p) => !document.getElementById(p).hidden)])),
        diagram: readDiagram(document.querySelector('#diagram > svg')),
        drawn: window.lab3Counters.diagrams,
      });
    }).observe(document.getElementById('diagram'), { childList: true });
  })`);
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

test('a countdown\'s task changes only the window: no picture is drawn again and the diagram waits for the frame', async () => {
  await openPage();
  // Each batch of changes the page made in one task, and when the frame
  // after a batch that showed or hid a picture began.
  await page.evaluate(() => {
    window.batches = [];
    const observer = new MutationObserver((records) => {
      const batch = {
        at: performance.now(),
        pictures: records.some((r) => r.target.tagName === 'CANVAS'),
        diagram: records.some((r) => r.target.id === 'diagram'),
        frameAt: null,
      };
      window.batches.push(batch);
      if (batch.pictures) requestAnimationFrame(() => { batch.frameAt = performance.now(); });
    });
    for (const canvas of document.querySelectorAll('#window canvas'))
      observer.observe(canvas, { attributes: true, attributeFilter: ['hidden'] });
    observer.observe(document.getElementById('diagram'), { childList: true });
  });
  const drawnBefore = await page.evaluate(() => window.lab3Counters.redrawn);
  await click('#Button1');
  // Start, the buses and four halves.
  await page.waitForFunction(() => window.batches.filter((b) => b.pictures).length >= 6, { timeout: 10000, polling: 50 });
  await click('#Button2');
  const batches = await page.evaluate(() => window.batches);
  assert.equal(await page.evaluate(() => window.lab3Counters.redrawn), drawnBefore, 'pixels copied to a canvas again');
  assert.deepEqual(batches.filter((b) => b.pictures && b.diagram), [], 'the diagram drawn in the task that changed the window');
  // Each change of the window is drawn into the diagram after its frame.
  batches.forEach((b, i) => {
    const next = batches.slice(i + 1).find((later) => later.diagram);
    if (b.pictures && b.frameAt !== null && next) assert.ok(next.at >= b.frameAt, `diagram at ${next.at}, frame at ${b.frameAt}`);
  });
  assert.ok(batches.some((b) => b.diagram), 'the diagram was drawn');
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

// A page whose clipboard the test may write and the page read.
async function clipboardContext() {
  const context = await browser.createBrowserContext();
  await allowClipboard(engine, context, server.url.replace(/\/$/, ''));
  return context;
}

async function pasteKeys(target = page) {
  await target.keyboard.down('Control');
  await target.keyboard.press('v');
  await target.keyboard.up('Control');
}

test('the text goes to the recording as it stands: $190 pasted is a speed change of 400 recorded as $190', async () => {
  const context = await clipboardContext();
  try {
    await openPage(context);
    await page.evaluate(() => navigator.clipboard.writeText('$190'));
    await typeIntoField('');
    await pasteKeys();
    assert.equal(await fieldText(), '$190');
    const probe = await page.evaluate(() => window.lab3Probes.field());
    assert.equal(probe.recordedText, '$190');
    assert.equal(probe.value, 400);
    assert.equal(probe.halfPeriodMs, 400);
  } finally {
    await context.close();
  }
});

const kLongGapMs = 10; // waits kept by the ping, to tell the one holding a moment
const startPing = (target = page) => probes.startPing(target, kLongGapMs);
const stopPing = (target = page) => probes.stopPing(target);
const gapHolding = (ping, moment) => probes.gapHolding(ping, moment) ?? 0;
const { pause } = probes;
const markPaste = (target = page) => probes.markPaste(target);

// The goal for a wait between two turns of the event loop, and the longest
// wait of the running page before the paste on a quiet machine (a half's
// handler and the frame it paints), taken over about as long as the paste
// and what follows it: a busier machine makes the page wait longer before
// the paste already, and that excess is allowed on top of the goal after it.
const kGapGoalMs = 50;
const kQuietRunningGapMs = 20;
const kBeforeMs = 3000;

// The browser's own paste of the same text into a bare text box of the same
// origin that only takes the text in: the turn of the paste event.
async function barePaste(context, bytes) {
  const bare = await probes.bareTextBox(context, server.url);
  await bare.evaluate((n) => navigator.clipboard.writeText('0'.repeat(n - 3) + '300'), bytes);
  await bare.click('#bare');
  await markPaste(bare);
  await startPing(bare);
  await pasteKeys(bare);
  await bare.waitForFunction((n) => window.lab3Pasted === n, {}, bytes);
  await pause(200);
  const ping = await stopPing(bare);
  const paste = gapHolding(ping, await bare.evaluate(() => window.lab3Paste.at));
  await bare.close();
  return paste;
}

// Text of `bytes` zeros ending in 300 pasted by Ctrl+V over the field's whole
// text while the cycle runs, a few halves at the pasted speed, then Home and
// a key typed into the text; the waits between turns of the page's event
// loop all the while.
async function longPaste(context, bytes) {
  await openPage(context);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await click('#Button1');
  await page.waitForFunction(shown('m_green'), { timeout: 5000 });
  await page.evaluate((n) => navigator.clipboard.writeText('0'.repeat(n - 3) + '300'), bytes);
  await click('#speed');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  // The page's own pace before the paste.
  await startPing();
  await pause(kBeforeMs);
  const before = (await stopPing()).longest;
  await markPaste();
  await startPing();
  await pasteKeys();
  await page.waitForFunction((n) => window.lab3Probes.field().bytes === n, { timeout: 20000, polling: 100 }, bytes);
  // The halves from the page's own clock.
  await page.evaluate(() => {
    window.lamp = [];
    for (const picture of ['green_circle', 'red_circle'])
      new MutationObserver(() => {
        if (!document.getElementById(picture).hidden) window.lamp.push(performance.now());
      }).observe(document.getElementById(picture), { attributes: true, attributeFilter: ['hidden'] });
  });
  await page.waitForFunction(() => window.lamp.length >= 5, { timeout: 10000 });
  // Taken before the copy below, whose 10 MB the browser writes to the
  // clipboard in one turn.
  const lamp = await page.evaluate(() => window.lamp);
  await page.keyboard.press('Home');
  await page.keyboard.type('0');
  await pause(300);
  const ping = await stopPing();
  const marks = await page.evaluate(() => window.lab3Paste);
  // The window all selected is the whole text selected: Ctrl+C copies all of it.
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
  const copied = await page.evaluate(async () => {
    const text = await navigator.clipboard.readText();
    return { length: text.length, end: text.slice(-4) };
  });
  const run = {
    before,
    errors,
    copied,
    probe: await page.evaluate(() => window.lab3Probes.field()),
    box: await fieldText(),
    lamp,
    pasteTurn: gapHolding(ping, marks.at),
    read: marks.read - marks.at,
    handled: marks.handled - marks.read,
    // Every other turn: the rest of the paste, the halves, Home and the key.
    longestElse: Math.max(0, ...ping.gaps.filter(([from, to]) => !(from <= marks.at && marks.at <= to))
      .map(([from, to]) => to - from)),
  };
  await click('#Button2');
  await page.close();
  const halves = run.lamp.slice(1).map((t, i) => t - run.lamp[i]);
  run.worstHalf = Math.max(...halves.map((half) => Math.abs(half - 300)));
  return run;
}

// WebKitGTK reads the clipboard anew at each getData: the page's listener,
// asking for the text after the mark did, reads all of it once more, so the
// page's own share of the paste's turn cannot be told from the browser's.
const kPasteTurnSplits = engine !== 'webkit';

test('a real Ctrl+V of 10 MB into the running page: no event waits long, the text is the core\'s, typing after it is instant', async () => {
  const kBytes = 10 * 1000 * 1000;
  const context = await clipboardContext();
  try {
    const runs = [];
    const allowed = (run) => kGapGoalMs + Math.max(0, run.before - kQuietRunningGapMs);
    const late = (run) => (kPasteTurnSplits && run.handled > allowed(run)) || run.longestElse > allowed(run) ||
      run.worstHalf > 30 + allowed(run) - kGapGoalMs;
    // A run that waited long is run once more: on a busy machine both do.
    do {
      const browserPaste = await barePaste(context, kBytes);
      const run = await longPaste(context, kBytes);
      runs.push(run);
      console.log(`# long paste, run ${runs.length}: the running page before it waits at most ${run.before.toFixed(1)} ms; ` +
        `the browser's own paste into a bare page ${browserPaste.toFixed(1)} ms; lab3: the paste's turn ` +
        `${run.pasteTurn.toFixed(1)} ms (reading the clipboard ${run.read.toFixed(1)} ms, the page's listeners ` +
        `${run.handled.toFixed(1)} ms), every other turn at most ${run.longestElse.toFixed(1)} ms, halves off 300 ms ` +
        `by at most ${run.worstHalf.toFixed(1)} ms (allowed ${allowed(run).toFixed(1)} ms)`);
    } while (runs.length < 2 && late(runs[runs.length - 1]));
    const run = runs[runs.length - 1];
    const report = runs.map((r, i) => `run ${i + 1}: listeners ${r.handled.toFixed(1)} ms, other turns ` +
      `${r.longestElse.toFixed(1)} ms, halves ±${r.worstHalf.toFixed(1)} ms, allowed ${allowed(r).toFixed(1)} ms`).join('; ');
    for (const r of runs) assert.deepEqual(r.errors, []);
    // The browser reads the clipboard in the paste's own turn, which no page
    // can shorten: what the page adds to that turn keeps the goal.
    if (kPasteTurnSplits) assert.ok(run.handled <= allowed(run), report);
    else console.log(`# ${engine}: the page's listeners' share of the paste's turn is not checked: ` +
      'the engine reads the whole clipboard again when they ask for the text');
    assert.ok(run.longestElse <= allowed(run), report);
    assert.ok(run.worstHalf <= 30 + allowed(run) - kGapGoalMs, report);
    assert.equal(run.probe.value, 300);
    assert.equal(run.probe.halfPeriodMs, 300);
    assert.equal(run.probe.bytes, kBytes + 1);
    assert.ok(run.probe.windowed);
    assert.ok(run.box.length < 4096 / 2, `the box holds ${run.box.length} characters`);
    assert.match(run.box, /^00+$/);
    assert.deepEqual(run.copied, { length: kBytes + 1, end: '0300' });
  } finally {
    await context.close();
  }
});

test('a long paste is one step of the field\'s undo, and Home and End reach the whole text', async () => {
  const context = await clipboardContext();
  const selectAll = async () => {
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
  };
  try {
    await openPage(context);
    await typeIntoField('250');
    await page.evaluate(() => navigator.clipboard.writeText('1' + '0'.repeat(9000) + '2'));
    await selectAll();
    await pasteKeys();
    const pasted = await page.evaluate(() => window.lab3Probes.field());
    assert.deepEqual([pasted.bytes, pasted.windowed], [9002, true]);
    assert.ok((await fieldText()).length < 4096 / 2);
    assert.ok((await fieldText()).endsWith('02'));
    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    assert.equal(await fieldText(), '250');
    const undone = await page.evaluate(() => window.lab3Probes.field());
    assert.deepEqual([undone.bytes, undone.windowed, undone.value], [3, false, 250]);

    await selectAll();
    await pasteKeys();
    await page.keyboard.press('Home');
    assert.ok((await fieldText()).startsWith('10'));
    await page.keyboard.press('End');
    assert.ok((await fieldText()).endsWith('02'));
  } finally {
    await context.close();
  }
});

test('pastes keep their order: a short one right after a long one goes in after it', async () => {
  const kBytes = 10 * 1000 * 1000;
  const context = await clipboardContext();
  try {
    await openPage(context);
    await page.evaluate((n) => navigator.clipboard.writeText('0'.repeat(n - 3) + '300'), kBytes);
    await click('#speed');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await pasteKeys();
    // Most likely still being handed in.
    await page.evaluate(() => navigator.clipboard.writeText('7'));
    await pasteKeys();
    await page.waitForFunction((n) => window.lab3Probes.field().bytes === n + 1, { timeout: 20000, polling: 50 }, kBytes);
    const probe = await page.evaluate(() => window.lab3Probes.field());
    assert.equal(probe.value, 3007);
    assert.ok((await fieldText()).endsWith('3007'));
  } finally {
    await context.close();
  }
});
