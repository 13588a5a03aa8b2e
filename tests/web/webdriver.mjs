// WebKitGTK for the page's tests: its WebDriver drives the MiniBrowser on a
// private Xvfb display, over plain W3C WebDriver from node's fetch. The few
// operations of puppeteer's Browser and Page the tests use are given here
// with the same names and arguments, so that the same test bodies run in it;
// input goes through W3C actions, which WebKit dispatches as real events.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Debian's MiniBrowser, in the library's folder under the machine's multiarch name.
function miniBrowser() {
  for (const arch of readdirSync('/usr/lib')) {
    const file = path.join('/usr/lib', arch, 'webkit2gtk-4.1', 'MiniBrowser');
    if (existsSync(file)) return file;
  }
  throw new Error('no MiniBrowser in /usr/lib/*/webkit2gtk-4.1 (Debian\'s webkit2gtk-driver installs it)');
}
const kStartTimeoutMs = 20000;
const kScriptTimeoutMs = 120000;

// W3C WebDriver's code points of the keys that are not characters.
const kKeys = {
  Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  Escape: '\uE00C', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013',
  ArrowRight: '\uE014', ArrowDown: '\uE015', Delete: '\uE017',
};

function keyValue(key) {
  const value = kKeys[key] ?? key;
  if ([...value].length !== 1) throw new Error(`no W3C key for ${JSON.stringify(key)}`);
  return value;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A port that was free a moment ago, for the driver to listen on.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Xvfb on the first free display, which it names itself (-displayfd): no
// lock is needed against other tests' displays.
function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-dpi', '96', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let errors = '';
  xvfb.stderr.on('data', (data) => { errors += data; });
  return new Promise((resolve, reject) => {
    xvfb.once('error', reject);
    let number = '';
    xvfb.stdio[3].on('data', (data) => {
      number += data;
      if (number.includes('\n')) resolve({ process: xvfb, display: ':' + number.trim() });
    });
    xvfb.once('exit', (code) => reject(new Error(`Xvfb exited (${code}): ${errors}`)));
  });
}

// Run in the page: its errors and console errors, kept for the test.
function collectErrors() {
  if (window.lab3Errors) return;
  window.lab3Errors = [];
  window.addEventListener('error', (e) => window.lab3Errors.push(['pageerror', String(e.error ?? e.message)]));
  window.addEventListener('unhandledrejection', (e) => window.lab3Errors.push(['pageerror', String(e.reason)]));
  const error = console.error;
  console.error = (...args) => {
    window.lab3Errors.push(['console', args.join(' ')]);
    error.apply(console, args);
  };
}

class Keyboard {
  constructor(page) { this.page = page; }
  send(actions) { return this.page.actions([{ type: 'key', id: 'keyboard', actions }]); }
  down(key) { return this.send([{ type: 'keyDown', value: keyValue(key) }]); }
  up(key) { return this.send([{ type: 'keyUp', value: keyValue(key) }]); }
  press(key) {
    const value = keyValue(key);
    return this.send([{ type: 'keyDown', value }, { type: 'keyUp', value }]);
  }
  type(text) {
    return this.send([...text].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }]));
  }
}

class Mouse {
  constructor(page) { this.page = page; }
  send(actions) {
    return this.page.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }]);
  }
  static move(x, y) { return { type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration: 0 }; }
  move(x, y) { return this.send([Mouse.move(x, y)]); }
  down() { return this.send([{ type: 'pointerDown', button: 0 }]); }
  up() { return this.send([{ type: 'pointerUp', button: 0 }]); }
  click(x, y) { return this.send([Mouse.move(x, y), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]); }
}

class ElementHandle {
  constructor(page, selector) {
    this.page = page;
    this.selector = selector;
  }

  boundingBox() {
    return this.page.evaluate((selector) => {
      const r = document.querySelector(selector).getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    }, this.selector);
  }

  // The driver's own element click: scrolled into view, then the mouse.
  async click() {
    const found = await this.page.command('POST', '/element', { using: 'css selector', value: this.selector });
    await this.page.command('POST', `/element/${Object.values(found)[0]}/click`, {});
  }
}

class Page {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.keyboard = new Keyboard(this);
    this.mouse = new Mouse(this);
  }

  // Each command goes to this page's window.
  async command(method, where, body) {
    await this.browser.switchTo(this.handle);
    if (this.listeners && !this.collecting) {
      this.collecting = true;
      await this.evaluate(collectErrors);
    }
    return this.browser.command(method, where, body);
  }

  actions(actions) { return this.command('POST', '/actions', { actions }); }

  // The window's size that gives the page this viewport.
  async setViewport({ width, height }) {
    const [innerWidth, innerHeight] = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
    const rect = await this.command('GET', '/window/rect');
    await this.command('POST', '/window/rect',
      { width: rect.width + width - innerWidth, height: rect.height + height - innerHeight });
  }

  goto(url) { return this.command('POST', '/url', { url }); }
  title() { return this.command('GET', '/title'); }
  bringToFront() { return this.browser.switchTo(this.handle); }

  // A function with its arguments, or an expression, run in the page; the
  // value comes back through JSON, as puppeteer's does.
  async evaluate(fn, ...args) {
    const script = `const [source, args, call] = arguments;
      const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => {
        const value = (0, eval)(call ? '(' + source + ')' : source);
        return call ? value(...args) : value;
      }).then((value) => done({ json: JSON.stringify(value) }), (error) => done({ error: String(error && error.stack || error) }));`;
    const call = typeof fn === 'function';
    const result = await this.command('POST', '/execute/async', { script, args: [call ? String(fn) : fn, args, call] });
    if (result.error) throw new Error(`in the page: ${result.error}`);
    return result.json === undefined || result.json === null ? undefined : JSON.parse(result.json);
  }

  $eval(selector, fn, ...args) {
    return this.evaluate(`(${fn})(document.querySelector(${JSON.stringify(selector)}), ...${JSON.stringify(args)})`);
  }

  async click(selector) {
    const element = await this.$(selector);
    if (!element) throw new Error(`no element ${selector}`);
    await element.click();
  }

  async $(selector) {
    const found = await this.evaluate((s) => document.querySelector(s) !== null, selector);
    return found ? new ElementHandle(this, selector) : null;
  }

  async waitForFunction(fn, { timeout = 30000, polling = 20 } = {}, ...args) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`waiting for ${String(fn).slice(0, 80)} failed: ${timeout} ms exceeded`);
      await sleep(typeof polling === 'number' ? polling : 20);
    }
  }

  waitForSelector(selector, { timeout = 30000 } = {}) {
    return this.waitForFunction((s) => document.querySelector(s) !== null, { timeout }, selector);
  }

  setContent(html) {
    return this.evaluate((text) => {
      document.open();
      document.write(text);
      document.close();
    }, html);
  }

  // The viewport's picture, cut to the clip in the page (PNG both ways).
  async screenshot({ clip }) {
    const whole = await this.command('GET', '/screenshot');
    return this.evaluate(async (data, x, y, width, height) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      canvas.getContext('2d').drawImage(image, -x, -y);
      return canvas.toDataURL('image/png').split(',')[1];
    }, whole, Math.round(clip.x), Math.round(clip.y), Math.round(clip.width), Math.round(clip.height));
  }

  // The page's errors and console errors from the next command on, handed
  // to the listeners when the page closes: WebDriver sends no events.
  on(event, listener) {
    if (!['pageerror', 'console'].includes(event)) throw new Error(`no page event ${event} here`);
    (this.listeners ??= []).push([event, listener]);
    return this;
  }

  async close() {
    if (!this.browser.pages.has(this)) return;
    for (const [event, text] of this.collecting ? await this.evaluate(() => window.lab3Errors) : [])
      for (const [wanted, listener] of this.listeners)
        if (wanted === event) listener(event === 'console' ? { type: () => 'error', text: () => text } : new Error(text));
    this.browser.pages.delete(this);
    await this.command('DELETE', '/window');
    this.browser.current = null;
    await this.browser.switchTo(this.browser.blank);
  }
}

// One session of the MiniBrowser; each page is a window of its own, and a
// first blank one keeps the session while no page is open.
export class WebKitBrowser {
  // `env`: more of the browser's environment (LANGUAGE).
  static async launch(env = {}) {
    const browser = new WebKitBrowser(env);
    try {
      await browser.start();
    } catch (error) {
      await browser.close();
      throw error;
    }
    return browser;
  }

  constructor(env = {}) {
    this.env = env;
    this.pages = new Set();
    this.current = null;
    this.log = '';
  }

  async start() {
    this.xvfb = await startXvfb();
    this.home = mkdtempSync(path.join(os.tmpdir(), 'lab3-webkit-'));
    // Downloads go to the user's download folder, a link that each context
    // with a download folder of its own points there.
    mkdirSync(path.join(this.home, '.config'));
    this.downloads = path.join(this.home, 'downloads');
    writeFileSync(path.join(this.home, '.config', 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${this.downloads}"\n`);
    this.pointDownloads(path.join(this.home, 'nowhere'));
    // A port taken between the probe and the driver makes it exit: another.
    for (let tries = 1; !(await this.startDriver(await freePort())); ++tries)
      if (tries === 3) throw new Error(`WebKitWebDriver did not start:\n${this.log}`);
    // The page may write and read the clipboard, as the other engines let it.
    const args = ['--automation', '--javascript-can-access-clipboard=true'];
    const session = await this.request('POST', '/session',
      { capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser(), args } } } });
    this.session = `/session/${session.sessionId}`;
    this.name = `${session.capabilities.browserName}/${session.capabilities.browserVersion}`;
    await this.command('POST', '/timeouts', { script: kScriptTimeoutMs });
    this.blank = await this.command('GET', '/window');
    this.current = this.blank;
  }

  // Whether the driver listens on the port.
  async startDriver(port) {
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
      stdio: ['ignore', 'pipe', 'pipe'],
      env: {
        ...process.env, ...this.env, DISPLAY: this.xvfb.display, WAYLAND_DISPLAY: '', HOME: this.home,
        XDG_CONFIG_HOME: path.join(this.home, '.config'), XDG_RUNTIME_DIR: this.home,
      },
    });
    this.driver = driver;
    for (const stream of [driver.stdout, driver.stderr]) stream.on('data', (data) => { this.log += data; });
    let exited = false;
    driver.once('exit', () => { exited = true; });
    driver.once('error', (error) => { this.log += `${error}\n`; });
    this.base = `http://127.0.0.1:${port}`;
    const deadline = Date.now() + kStartTimeoutMs;
    while (!exited && Date.now() < deadline) {
      try {
        if ((await this.request('GET', '/status')).ready) return !exited;
      } catch {
        // Not listening yet.
      }
      await sleep(50);
    }
    driver.kill();
    return false;
  }

  async request(method, where, body) {
    const response = await fetch(this.base + where, {
      method,
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${where}: ${JSON.stringify(answer.value).slice(0, 2000)}`);
    return answer.value;
  }

  command(method, where, body) { return this.request(method, this.session + where, body); }

  async version() { return this.name; }

  async switchTo(handle) {
    if (this.current === handle) return;
    await this.command('POST', '/window', { handle });
    this.current = handle;
  }

  async newPage() {
    const { handle } = await this.command('POST', '/window/new', { type: 'window' });
    const page = new Page(this, handle);
    this.pages.add(page);
    await this.switchTo(handle);
    return page;
  }

  pointDownloads(folder) {
    rmSync(this.downloads, { force: true });
    symlinkSync(folder, this.downloads);
  }

  // WebDriver has no contexts of its own: one that closes its pages, and
  // takes the downloads while it is open.
  async createBrowserContext({ downloadBehavior } = {}) {
    if (downloadBehavior) {
      if (downloadBehavior.policy !== 'allow') throw new Error(`no download policy ${downloadBehavior.policy} here`);
      this.pointDownloads(downloadBehavior.downloadPath);
    }
    const opened = new Set();
    return {
      newPage: async () => {
        const page = await this.newPage();
        opened.add(page);
        return page;
      },
      close: async () => {
        for (const page of opened) await page.close();
        if (downloadBehavior) this.pointDownloads(path.join(this.home, 'nowhere'));
      },
    };
  }

  async close() {
    try {
      if (this.session) await this.command('DELETE', '');
    } finally {
      this.driver?.kill();
      this.xvfb?.process.kill();
      if (this.home) rmSync(this.home, { recursive: true, force: true });
    }
  }
}
