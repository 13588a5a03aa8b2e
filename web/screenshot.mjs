// The README's pictures of the page: headless Chromium, device pixel ratio
// 1, the client area's width. By default the window and the timing diagram
// below it, taken in the red half of a running cycle a few halves after
// Start; with `window`, the window alone as first shown, at the address's
// QUERY (?captions=en).
// Usage: node web/screenshot.mjs SITE_DIR OUT.png [window [QUERY]]
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { startServer } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const puppeteer = createRequire(path.join(here, 'package.json'))('puppeteer-core');
const [site, out, what = 'running', query = ''] = process.argv.slice(2);

const server = await startServer(site);
const args = ['--force-device-scale-factor=1', '--disable-gpu'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.LAB3_CHROMIUM || '/usr/bin/chromium', headless: true, args });
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 727, height: 572, deviceScaleFactor: 1 });
  await page.goto(server.url + query, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]');
  if (what === 'window') {
    await page.screenshot({ path: out, clip: await (await page.$('#window')).boundingBox() });
  } else {
    await page.click('#Button1');
    await page.waitForFunction(() => !document.getElementById('red_circle').hidden);
    await page.waitForFunction(() => !document.getElementById('green_circle').hidden);
    await page.waitForFunction(() => !document.getElementById('red_circle').hidden);
    await page.screenshot({ path: out, fullPage: true });
  }
} finally {
  await browser.close();
  server.close();
}
