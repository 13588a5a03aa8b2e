// The browser engines the page's tests run in, each launched as CI runs it:
// as root and without a display. Chromium and Firefox ESR are Debian's, driven
// headless by puppeteer-core (Firefox over WebDriver BiDi); WebKitGTK is
// Debian's MiniBrowser, driven by its WebDriver under Xvfb (webdriver.mjs).
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import os from 'node:os';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync } from 'node:fs';
import { WebKitBrowser } from './webdriver.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', '..', 'web', 'package.json'));
const puppeteer = require('puppeteer-core');

const asRoot = process.getuid && process.getuid() === 0;

export const kEngines = ['chromium', 'firefox', 'webkit'];

// A locale compiled by localedef (Debian's `locales`) into a folder of
// this run's own; the folder for LOCPATH.
let localeFolder;
function madeLocale(locale) {
  localeFolder ??= mkdtempSync(path.join(os.tmpdir(), 'lab3-locales-'));
  if (!existsSync(path.join(localeFolder, locale))) {
    const [name] = locale.split('.');
    execFileSync('localedef', ['-i', name, '-f', 'UTF-8', path.join(localeFolder, locale)], { stdio: 'ignore' });
  }
  return localeFolder;
}

// `languages`: the user's preferred languages, first the most preferred
// ("de-DE", "ru"); without them each engine runs as it always has, Chromium
// in English (United States) whatever the machine's locale.
export async function launch(engine, { languages } = {}) {
  switch (engine) {
  case 'chromium': {
    // Whatever the machine's locale: the page follows the browser's languages.
    const args = ['--force-device-scale-factor=1', '--disable-gpu', `--lang=${languages?.[0] ?? 'en-US'}`];
    if (languages) args.push(`--accept-lang=${languages.join(',')}`);
    if (asRoot) args.push('--no-sandbox');
    return puppeteer.launch({ executablePath: process.env.LAB3_CHROMIUM || '/usr/bin/chromium', headless: true, args });
  }
  case 'firefox':
    // Firefox lets a page write and read the clipboard without a gesture or
    // a paste menu only with its testing preference.
    return puppeteer.launch({
      browser: 'firefox', protocol: 'webDriverBiDi', headless: true,
      executablePath: process.env.LAB3_FIREFOX || '/usr/bin/firefox-esr',
      extraPrefsFirefox: {
        'dom.events.testing.asyncClipboard': true,
        ...(languages ? { 'intl.accept_languages': languages.join(',') } : {}),
      },
    });
  case 'webkit': {
    if (!languages) return WebKitBrowser.launch();
    // WebKitGTK takes the first of them from the process's locale, which
    // must exist: made here, as a desktop session has it.
    const locale = `${languages[0].replace('-', '_')}.UTF-8`;
    return WebKitBrowser.launch({ LOCPATH: madeLocale(locale), LANG: locale, LC_ALL: '' });
  }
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
