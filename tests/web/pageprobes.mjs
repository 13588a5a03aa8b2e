// Probes put into a running page by the browser tests and the web bench:
// the waits between turns of its event loop, and the moments of a paste.

// The longest wait between two turns of the page's event loop, from a ping
// that queues itself again at once; every wait over longGapMs is kept with
// its start, so that the one holding a given moment can be told apart.
export async function startPing(page, longGapMs = 2) {
  await page.evaluate((longGap) => {
    const ping = { gaps: [], longest: 0, last: performance.now(), stopped: false };
    window.lab3Ping = ping;
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const now = performance.now();
      const gap = now - ping.last;
      ping.longest = Math.max(ping.longest, gap);
      if (gap > longGap) ping.gaps.push([ping.last, now]);
      ping.last = now;
      if (!ping.stopped) channel.port2.postMessage(0);
    };
    channel.port2.postMessage(0);
  }, longGapMs);
}

export function stopPing(page) {
  return page.evaluate(() => {
    window.lab3Ping.stopped = true;
    return window.lab3Ping;
  });
}

// The kept wait that holds `moment`, or null when none was that long.
export function gapHolding(ping, moment) {
  const gap = ping.gaps.find(([from, to]) => from <= moment && moment <= to);
  return gap ? gap[1] - gap[0] : null;
}

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Where the paste event fell on the page's clock, and how long the page's
// own listeners took over it. The browser reads the clipboard when the text
// is first asked for, which no page can shorten: the mark asks for it first,
// so that the page's listeners find it read.
export async function markPaste(page) {
  await page.evaluate(() => {
    window.lab3Paste = {};
    window.addEventListener('paste', (event) => {
      window.lab3Paste.at = performance.now();
      event.clipboardData.getData('text/plain');
      window.lab3Paste.read = performance.now();
    }, { capture: true, once: true });
    window.addEventListener('paste', () => { window.lab3Paste.handled = performance.now(); }, { once: true });
  });
}

// A page of one bare text box on the site's origin, which takes a paste by
// counting it: the browser's own cost of a paste, for comparison.
export async function bareTextBox(context, url) {
  const bare = await context.newPage();
  await bare.goto(url, { waitUntil: 'load' });
  await bare.setContent('<!DOCTYPE html><input id="bare">');
  await bare.evaluate(() => document.getElementById('bare').addEventListener('paste', (event) => {
    window.lab3Pasted = event.clipboardData.getData('text/plain').length;
    event.preventDefault();
  }));
  return bare;
}

// Counts every timer, interval, animation-frame and idle callback the page
// runs, in window.lab3Callbacks; installed before the page's own scripts
// (evaluateOnNewDocument), it shows whether an idle page wakes at all.
export const kCallbackCounter = `
  window.lab3Callbacks = 0;
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame', 'requestIdleCallback']) {
    const original = window[name];
    window[name] = function (callback, ...rest) {
      if (typeof callback !== 'function') return original.call(this, callback, ...rest);
      return original.call(this, function (...args) { window.lab3Callbacks += 1; return callback.apply(this, args); }, ...rest);
    };
  }`;
