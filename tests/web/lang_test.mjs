// The page's languages in one browser engine: the browser's preferred
// languages (navigator.languages, as the user set them: each engine is
// launched with them) choose Russian or English, ?lang= overrides them, the
// switch changes the words in place, and the schematic stays as designed in
// every language; ?captions=en draws each English caption inside its
// rectangle. The Russian words are read from the site's ru.mo here, not
// through the page.
// Usage: node lang_test.mjs SITE_DIR [chromium|firefox|webkit]
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { startServer } from '../../web/serve.mjs';
import { launch } from './engines.mjs';
import { decodePng, readMo } from './pixels.mjs';

const site = process.argv[2];
const engine = process.argv[3] || 'chromium';
const russian = readMo(readFileSync(path.join(site, 'ru.mo')));
const wordsOf = (code) => (code === 'ru' ? (msgid) => russian.get(msgid) ?? msgid : (msgid) => msgid);
const kCyrillic = /[\u0400-\u04ff]/;
const kLatin = /[A-Za-z]/;

let server;
// One browser for each list of preferred languages, launched with it.
const browsers = new Map();

before(async () => {
  server = await startServer(site);
});

after(async () => {
  for (const browser of browsers.values()) await browser.close();
  server?.close();
});

async function browserPreferring(preferred) {
  if (!browsers.has(preferred)) {
    const browser = await launch(engine, { languages: preferred.split(',') });
    if (browsers.size === 0) console.log(`# ${engine}: ${await browser.version()}`);
    browsers.set(preferred, browser);
  }
  return browsers.get(preferred);
}

// The page as a browser whose user prefers `preferred` ("de-DE,ru") opens it.
async function openPage(preferred, query = '') {
  const page = await (await browserPreferring(preferred)).newPage();
  await page.setViewport({ width: 800, height: 700, deviceScaleFactor: 1 });
  await page.goto(server.url + query, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  return page;
}

// The files the page asked for, by the browser's own resource timing.
const requested = (page) => page.evaluate(() =>
  performance.getEntriesByType('resource').map((entry) => new URL(entry.name).pathname));

// A choice of the language list, as puppeteer's own select() makes it.
const choose = (page, selector, value) => page.$eval(selector, (list, chosen) => {
  list.value = chosen;
  list.dispatchEvent(new Event('input', { bubbles: true }));
  list.dispatchEvent(new Event('change', { bubbles: true }));
}, value);

// What the page says around the window.
const pageWords = (page) => page.evaluate(() => {
  const text = (selector) => document.querySelector(selector).textContent;
  return {
    lang: document.documentElement.lang,
    title: text('#timing-title'),
    step: text('#clock-step'),
    pause: text('#clock-pause'),
    ok: text('#report-ok'),
    download: text('#download-vcd'),
    language: text('#language-label'),
    up: document.getElementById('up').getAttribute('aria-label'),
    upLang: document.getElementById('up').lang,
    diagram: document.querySelector('#diagram title').textContent,
    indicators: [...document.querySelectorAll('.indicator')].map((e) => e.textContent),
    // The words of the Russian captions, and the language each is marked in.
    captions: ['Label2', 'Label24', 'Label26', 'Label28', 'Label30', 'Panel5']
      .map((id) => document.getElementById(id).lang).join(),
  };
});

function assertSpeaks(words, code, what) {
  const word = wordsOf(code);
  assert.deepEqual(words, {
    lang: code,
    title: word('Timing diagram'),
    step: word('Step'),
    pause: word('Pause'),
    ok: word('OK'),
    download: word('Download %1').replace('%1', 'VCD'),
    language: word('Language'),
    up: word('Increase'),
    upLang: code,
    diagram: word('lab3 exchange cycle, timing diagram'),
    indicators: Array(5).fill(word('black')),
    captions: 'ru,ru,ru,ru,ru,ru',
  }, what);
}

// Every text the page shows or names around the window that has Latin
// letters: in Russian each also has Cyrillic ones ("Скачать VCD"), so an
// English text left in the page's own words shows here. The window's own
// names (its caption, "Start" and "Stop", as the diagram's lanes name the
// clicks) and the specified error text stay as they are.
const latinOnly = (page) => page.evaluate((cyrillic, latin) => {
  const windowWords = new Set([...document.querySelectorAll('#window *')].map((e) => e.textContent));
  windowWords.add(document.title);
  const kept = '#window, #report-text, #language, script';
  const found = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
  for (let node = walker.currentNode; node; node = walker.nextNode()) {
    if ((node.nodeType === Node.TEXT_NODE ? node.parentElement : node).closest(kept)) continue;
    const texts = node.nodeType === Node.TEXT_NODE ? [node.textContent]
      : ['aria-label', 'title'].map((name) => node.getAttribute(name) ?? '');
    for (const text of texts.map((t) => t.trim()))
      if (new RegExp(latin).test(text) && !new RegExp(cyrillic).test(text) && !windowWords.has(text)) found.push(text);
  }
  return found;
}, kCyrillic.source, kLatin.source);

// The window's client area as exact pixels at device pixel ratio 1.
async function windowPixels(page) {
  const box = await (await page.$('#window')).boundingBox();
  const png = await page.screenshot({ clip: box, type: 'png', encoding: 'base64' });
  return { box, image: decodePng(Buffer.from(png, 'base64')) };
}

// The window's pixels once `drawn` holds for them, or after a second: a
// screenshot right after a change of style may still show the frame before
// it (WebKitGTK's does).
async function pixelsOnceDrawn(page, drawn) {
  const until = Date.now() + 1000;
  for (;;) {
    const { image } = await windowPixels(page);
    if (drawn(image) || Date.now() > until) return image;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

function differing(a, b) {
  const found = [];
  assert.deepEqual([a.width, a.height], [b.width, b.height]);
  for (let y = 0; y < a.height; ++y)
    for (let x = 0; x < a.width; ++x)
      if (a.rgb(x, y) !== b.rgb(x, y)) found.push([x, y]);
  return found;
}

test('the browser\'s first Russian or English language counts, English for the rest, ?lang= over it', async () => {
  const cases = [
    ['ru-RU', '', 'ru'],
    ['en-US', '', 'en'],
    ['de-DE', '', 'en'],
    ['de-DE,ru', '', 'ru'],
    ['ru-RU', '?lang=en', 'en'],
    ['de-DE', '?lang=ru', 'ru'],
  ];
  for (const [preferred, query, code] of cases) {
    const what = `${preferred} ${query}`;
    if (engine === 'webkit' && preferred.includes(',')) {
      console.log(`# webkit: ${what} not checked: WebKitGTK offers a page only the first of the user's languages`);
      continue;
    }
    const page = await openPage(preferred, query);
    assertSpeaks(await pageWords(page), code, what);
    // The catalogue is fetched only for Russian.
    assert.equal((await requested(page)).includes('/ru.mo'), code === 'ru', what);
    if (code === 'ru') assert.deepEqual(await latinOnly(page), [], what);
    await page.close();
  }
});

test('the switch changes the words in place, the indicators\' states too, and the address keeps the choice', async () => {
  const page = await openPage('en-US');
  await page.evaluate(() => { window.notReloaded = true; });
  await page.click('#Button1');
  await page.waitForFunction(() => !document.getElementById('green_circle').hidden);
  for (const code of ['ru', 'en']) {
    await choose(page, '#language', code);
    await page.waitForSelector(`body[data-language="${code}"]`);
    const words = await pageWords(page);
    const word = wordsOf(code);
    assert.equal(words.lang, code);
    assert.equal(words.title, word('Timing diagram'));
    assert.equal(words.step, word('Step'));
    assert.equal(words.up, word('Increase'));
    // The diagram is drawn again in the new words off the countdowns' path:
    // within the half under way.
    await page.waitForFunction((title) => document.querySelector('#diagram title').textContent === title,
      { timeout: 2000, polling: 20 }, word('lab3 exchange cycle, timing diagram'));
    // The lamp is lit: its words are one of its lit states'.
    const lamp = await page.$eval('#indicator-circle', (e) => e.textContent);
    assert.ok([word('green'), word('red')].includes(lamp), lamp);
    assert.equal(new URL(await page.evaluate(() => window.location.href)).searchParams.get('lang'), code);
    assert.ok(await page.evaluate(() => window.notReloaded));
    if (code === 'ru') assert.deepEqual(await latinOnly(page), []);
  }
  await page.click('#Button2');
  await page.close();
});

test('the designed captions are the same pixels in every language; ?captions=en draws each English one inside its rectangle', async () => {
  const shots = [];
  let designedCaptions;
  // WebKitGTK draws a few antialiased edge pixels of the pictures (12 to 16
  // of the window's) differently from one page to the next, whatever the
  // language: there the languages' pixels are not compared.
  const kinds = engine === 'webkit' ? [['en-US', '']] : [['ru-RU', ''], ['en-US', ''], ['de-DE', '']];
  if (engine === 'webkit') console.log('# webkit: the languages\' pixels not compared: its edge pixels vary by page');
  for (const [preferred, query] of kinds) {
    const page = await openPage(preferred, query);
    shots.push((await windowPixels(page)).image);
    designedCaptions ??= await page.evaluate(() => Object.fromEntries(
      window.lab3Probes.layout().components.map((c) => [c.name, c.caption])));
    await page.close();
  }
  if (engine !== 'webkit') {
    assert.deepEqual(differing(shots[0], shots[1]), [], 'ru-RU and en-US');
    assert.deepEqual(differing(shots[0], shots[2]), [], 'ru-RU and de-DE');
  }

  const page = await openPage(engine === 'webkit' ? 'en-US' : 'ru-RU', '?captions=en');
  const layout = await page.evaluate(() => window.lab3Probes.layout());
  const { image: whole } = await windowPixels(page);
  // Which labels show English in place of Russian: those whose caption
  // differs from the designed page's.
  const replaced = layout.components.filter((c) => c.caption !== designedCaptions[c.name]);
  assert.deepEqual(replaced.map((c) => c.kind), Array(5).fill('label'));
  for (const c of replaced) {
    assert.ok(!kCyrillic.test(c.caption) && kCyrillic.test(designedCaptions[c.name]), c.name);
    assert.equal(await page.$eval(`#${c.name}`, (e) => [e.textContent, e.lang].join()), `${c.caption},en`);
    // Its ink: the pixels that change when it alone is hidden.
    await page.$eval(`#${c.name}`, (e) => { e.style.visibility = 'hidden'; });
    const ink = differing(whole, await pixelsOnceDrawn(page, (image) => differing(whole, image).length > 0));
    await page.$eval(`#${c.name}`, (e) => { e.style.visibility = ''; });
    await pixelsOnceDrawn(page, (image) => differing(whole, image).length === 0);
    assert.ok(ink.length > 0, `${c.name} draws nothing`);
    const outside = ink.filter(([x, y]) => x < c.left || y < c.top || x >= c.left + c.width || y >= c.top + c.height);
    assert.deepEqual(outside, [], `${c.name} "${c.caption}" outside ${c.left},${c.top} ${c.width}x${c.height}`);
  }
  await page.close();
});
