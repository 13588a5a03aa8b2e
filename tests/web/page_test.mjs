// The browser page in headless Chromium, driven with real input events
// (puppeteer's mouse and keyboard) and read back from the page and the screen.
// Usage: node page_test.mjs SITE_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { startServer } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const require = createRequire(path.join(repo, 'web', 'package.json'));
const puppeteer = require('puppeteer-core');
const cases = JSON.parse(readFileSync(path.join(repo, 'tests', 'shared', 'speedfield_cases.json'), 'utf8'));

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
async function openPage() {
  page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  return page;
}

async function states() {
  return page.evaluate(() => {
    const out = {};
    for (const cell of document.querySelectorAll('.indicator')) out[cell.id.slice('state-'.length)] = cell.textContent;
    return out;
  });
}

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

test('the page loads the module and shows the first state', async () => {
  await openPage();
  assert.equal(await page.title(), 'Lab3Form');
  assert.deepEqual(await states(), kBlackPictures);
  assert.equal(await fieldText(), '400');
  assert.deepEqual(await pixel(2, 2), kSilver);
  await page.close();
});

test('Start runs the cycle, Stop blacks everything out', async () => {
  await openPage();
  await click('#start');
  const afterStart = await states();
  assert.equal(afterStart.circle, 'green_circle');
  assert.equal(afterStart.arow_l, 'arow_green_l');
  assert.equal(afterStart.m, 'm_black');
  await page.waitForFunction(() => document.getElementById('state-m').textContent === 'm_green', { timeout: 5000 });
  await page.waitForFunction(() => document.getElementById('state-arow_r').textContent === 'arow_red_r',
    { timeout: 5000 });
  await click('#stop');
  assert.deepEqual(await states(), kBlackPictures);
  await page.close();
});

test('typed digits reach the cycle: 0 stands the cycle still', async () => {
  await openPage();
  await click('#start');
  await page.waitForFunction(() => document.getElementById('state-arow_r').textContent === 'arow_green_r',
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
