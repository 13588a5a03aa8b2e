// The browser engines the page's tests run in, each launched as CI runs it:
// as root and without a display. Chromium and Firefox ESR are Debian's, driven
// headless by puppeteer-core (Firefox over WebDriver BiDi); WebKitGTK is
// Debian's MiniBrowser, driven by its WebDriver under Xvfb (webdriver.mjs).
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { WebKitBrowser } from './webdriver.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', '..', 'web', 'package.json'));
const puppeteer = require('puppeteer-core');

const asRoot = process.getuid && process.getuid() === 0;

export const kEngines = ['chromium', 'firefox', 'webkit'];

export async function launch(engine) {
  switch (engine) {
  case 'chromium': {
    // English whatever the machine's locale: the page follows the browser's
    // languages (lang_test.mjs sets them page by page).
    const args = ['--force-device-scale-factor=1', '--disable-gpu', '--lang=en-US'];
    if (asRoot) args.push('--no-sandbox');
    return puppeteer.launch({ executablePath: process.env.LAB3_CHROMIUM || '/usr/bin/chromium', headless: true, args });
  }
  case 'firefox':
    // Firefox lets a page write and read the clipboard without a gesture or
    // a paste menu only with its testing preference.
    return puppeteer.launch({
      browser: 'firefox', protocol: 'webDriverBiDi', headless: true,
      executablePath: process.env.LAB3_FIREFOX || '/usr/bin/firefox-esr',
      extraPrefsFirefox: { 'dom.events.testing.asyncClipboard': true },
    });
  case 'webkit':
    return WebKitBrowser.launch();
  default:
    throw new Error(`no engine ${engine}: one of ${kEngines.join(', ')}`);
  }
}

// Lets the site's pages of a context write and read the clipboard. Firefox
// and WebKitGTK are let at launch, for every page.
export async function allowClipboard(engine, context, origin) {
  if (engine === 'chromium')
    await context.overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
}
