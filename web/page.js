// The page's thin front end: it builds the window from the core's layout
// table, forwards input events to the C++ side and shows what that side
// reports. Every rule lives in the C++ side.
'use strict';

const counters = { repaints: 0, beeps: 0, redrawn: 0, paintedAt: 0, diagrams: 0 };
window.lab3Counters = counters;

const windowed = new Set(['panel', 'pushButton', 'spinEdit']);

function element(tag, className, rect) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (rect) {
    e.style.left = rect.left + 'px';
    e.style.top = rect.top + 'px';
    if (rect.width !== undefined) e.style.width = rect.width + 'px';
    if (rect.height !== undefined) e.style.height = rect.height + 'px';
  }
  return e;
}

// A panel: shadow ground, the highlight one pixel short on the right and at
// the bottom, the face inside.
function panel(rect) {
  const e = element('div', 'panel', rect);
  e.append(element('div', 'bevel-light', { left: 0, top: 0, width: rect.width - 1, height: rect.height - 1 }));
  e.append(element('div', 'bevel-face', { left: 1, top: 1, width: rect.width - 2, height: rect.height - 2 }));
  return e;
}

function spinEdit(rect) {
  const e = element('div', 'spin font-window', rect);
  const input = element('input');
  input.id = 'speed';
  input.type = 'text';
  input.autocomplete = 'off';
  input.spellcheck = false;
  input.value = '';
  input.style.right = '15px';
  const arrows = element('div', 'arrows');
  arrows.id = 'arrows';
  for (const [id, glyph] of [['up', '\u25b2'], ['down', '\u25bc']]) {
    const arrow = element('span');
    arrow.id = id;
    arrow.textContent = glyph;
    arrows.append(arrow);
  }
  e.append(input, arrows);
  return e;
}

// Builds the client area: each parent's graphic components in creation
// order, then its windowed ones above them, as the desktop paints them.
function buildWindow(layout, pictureOf) {
  const root = document.getElementById('window');
  root.style.width = layout.width + 'px';
  root.style.height = layout.height + 'px';
  const hosts = new Map();
  const origin = new Map();
  const pictures = new Map();
  const ordered = [...layout.components].sort((a, b) => windowed.has(a.kind) - windowed.has(b.kind));
  hosts.set(layout.caption, root);
  origin.set(layout.caption, { left: 0, top: 0 });
  // Panels first, so their children find their host whatever the order.
  for (const c of layout.components.filter((c) => c.kind === 'panel')) {
    const e = panel({ left: c.left, top: c.top, width: c.width, height: c.height });
    e.id = c.name;
    hosts.set(c.name, e);
    origin.set(c.name, { left: c.left, top: c.top });
  }
  for (const c of ordered) {
    const at = origin.get(c.parent);
    const rect = { left: c.left - at.left, top: c.top - at.top, width: c.width, height: c.height };
    let e;
    if (c.kind === 'panel') {
      e = hosts.get(c.name);
      e.style.left = rect.left + 'px';
      e.style.top = rect.top + 'px';
    } else if (c.kind === 'label') {
      // Auto size: the box is the caption's extent in its font.
      e = element('span', 'label font-' + c.font, { left: rect.left, top: rect.top });
      e.textContent = c.caption;
    } else if (c.kind === 'picture') {
      e = element('canvas', null, rect);
      e.width = c.width;
      e.height = c.height;
      pictures.set(c.name, { canvas: e, image: pictureOf(c.name) });
    } else if (c.kind === 'pushButton') {
      e = element('button', 'font-' + c.font, rect);
      e.textContent = c.caption;
    } else if (c.kind === 'spinEdit') {
      // Its height follows its font, as the desktop's.
      e = spinEdit(rect);
    } else {
      continue;
    }
    e.id = c.name;
    hosts.get(c.parent).append(e);
  }
  return pictures;
}

// Copies the core's buffer into the canvas: every pixel exact, no smoothing.
function redraw({ canvas, image }) {
  const data = new ImageData(new Uint8ClampedArray(image.rgba), image.width, image.height);
  canvas.getContext('2d').putImageData(data, 0, 0);
  counters.redrawn += 1;
}

// The timing diagram below the window: the core's SVG of the recent run,
// and the whole run's files, one button per row of the core's table of
// formats, each file written by the core when asked for.
function timingPanel(lab3, width) {
  const panel = document.getElementById('timing');
  panel.style.width = width + 'px';
  document.getElementById('live-halves').textContent = String(lab3.liveHalves);
  const diagram = document.getElementById('diagram');
  const downloads = document.getElementById('downloads');
  const urls = new Map();
  for (const format of lab3.traceFormats()) {
    const name = 'lab3-trace' + format.extension;
    const button = element('button');
    button.id = 'download-' + format.name;
    button.textContent = 'Download ' + format.name.toUpperCase();
    button.title = `${format.description}, ${name}`;
    // The window keeps the keyboard focus.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      // The previous file's URL goes when the next of its kind is made, so no
      // timer is left behind.
      if (urls.has(name)) URL.revokeObjectURL(urls.get(name));
      urls.set(name, URL.createObjectURL(new Blob([lab3.traceFile(name)], { type: format.type })));
      const link = document.createElement('a');
      link.href = urls.get(name);
      link.download = name;
      link.click();
    });
    downloads.append(button);
  }
  return () => {
    diagram.innerHTML = lab3.liveDiagram();
    counters.diagrams += 1;
  };
}

function arrowUnder(arrows, x, y) {
  for (const [name, e] of Object.entries(arrows)) {
    const r = e.getBoundingClientRect();
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return name;
  }
  return 'none';
}

createLab3().then(async (lab3) => {
  await Promise.all([
    document.fonts.load("11px 'Lab3 Sans'"),
    document.fonts.load("bold 14px 'Lab3 Sans'"),
  ]);
  const layout = lab3.layout();
  document.title = layout.caption;
  const pictures = buildWindow(layout, (name) => lab3.picture(name));
  // Every picture is stored visible; the core hides all but the black ones.
  for (const picture of pictures.values()) redraw(picture);

  const speed = document.getElementById('speed');
  const arrows = { up: document.getElementById('up'), down: document.getElementById('down') };
  const focusOrder = lab3.tabSequence().map((name) => (name === 'SpinEdit1' ? speed : document.getElementById(name)));

  const showDiagram = timingPanel(lab3, layout.width);

  const page = {
    // Only the canvases whose picture changed, once per handler.
    repaint(changed) {
      counters.repaints += 1;
      for (const { picture, visible } of changed) {
        const entry = pictures.get(picture);
        entry.canvas.hidden = !visible;
        if (visible) redraw(entry);
      }
      counters.paintedAt = performance.now();
    },
    // After the repaint of a handler that recorded something.
    traceChanged: () => showDiagram(),
    writeFieldText(text) {
      // One undoable edit replacing the whole text.
      speed.select();
      if (!document.execCommand('insertText', false, text)) speed.value = text;
      speed.select();
    },
    beep() { counters.beeps += 1; },
    enterFieldByArrow() {
      if (document.activeElement !== speed) {
        speed.focus();
        speed.select();
      }
    },
    arrowsChanged() {
      for (const [name, e] of Object.entries(arrows)) e.classList.toggle('sunken', lab3.arrowSunken(name));
    },
    reportError(message) {
      document.getElementById('report-text').textContent = message;
      const report = document.getElementById('report');
      if (!report.open) report.showModal();
    },
  };
  // The regional decimal separator, "." where the settings give none.
  const decimal = new Intl.NumberFormat().formatToParts(1.5).find((part) => part.type === 'decimal');
  lab3.init(page, (decimal ? decimal.value : '.').codePointAt(0));
  speed.value = lab3.fieldText();
  showDiagram();

  document.getElementById('Button1').addEventListener('click', () => lab3.start());
  document.getElementById('Button2').addEventListener('click', () => lab3.stop());
  speed.addEventListener('input', () => lab3.fieldEdited(speed.value));
  speed.addEventListener('keydown', (event) => {
    if (event.key === 'Tab') return;
    const chars = [...event.key];
    const typed = chars.length === 1 ? chars[0].codePointAt(0) : -1;
    const shortcut = event.ctrlKey || event.altKey || event.metaKey;
    if (lab3.fieldKey(event.key, typed, shortcut) !== 'passOn') event.preventDefault();
  });
  const field = document.getElementById('arrows');
  // A press on the arrows must not move the focus by itself.
  field.addEventListener('mousedown', (event) => event.preventDefault());
  field.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    field.setPointerCapture(event.pointerId);
    lab3.arrowPress(arrowUnder(arrows, event.clientX, event.clientY));
  });
  field.addEventListener('pointermove', (event) => lab3.arrowMove(arrowUnder(arrows, event.clientX, event.clientY)));
  field.addEventListener('pointerup', (event) => {
    if (event.button !== 0) return;
    lab3.arrowRelease(arrowUnder(arrows, event.clientX, event.clientY));
  });
  // Clicks on panels, labels and pictures take no focus.
  document.getElementById('window').addEventListener('mousedown', (event) => {
    if (!focusOrder.includes(event.target)) event.preventDefault();
  });

  // The keyboard focus: the core's tab sequence, wrapping inside the window;
  // arrow keys move among a button's focusable siblings; Escape does nothing.
  const focusIn = (target) => {
    target.focus();
    if (target === speed) speed.select(); // AutoSelect on entering by key
  };
  document.addEventListener('keydown', (event) => {
    if (document.getElementById('report').open) return;
    const at = focusOrder.indexOf(document.activeElement);
    if (event.key === 'Tab') {
      event.preventDefault();
      if (event.ctrlKey || event.altKey || event.metaKey) return;
      const step = event.shiftKey ? -1 : 1;
      focusIn(focusOrder[(Math.max(at, 0) + step + focusOrder.length) % focusOrder.length]);
      return;
    }
    if (event.key === 'Escape') {
      event.preventDefault();
      return;
    }
    const button = document.activeElement;
    if (at < 0 || button.tagName !== 'BUTTON') return;
    const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
    if (!step) return;
    event.preventDefault();
    const siblings = focusOrder.filter((e) => e.tagName === 'BUTTON' && e.parentElement === button.parentElement);
    const i = siblings.indexOf(button);
    focusIn(siblings[(i + step + siblings.length) % siblings.length]);
  });

  // One window pixel is a whole number of device pixels, so the pictures
  // stay crisp at any device pixel ratio: 1.5 shows them at 1, 2.5 at 2.
  const wholeScale = () => {
    const ratio = window.devicePixelRatio || 1;
    document.getElementById('window').style.zoom = ratio >= 1 ? String(Math.floor(ratio) / ratio) : '1';
  };
  wholeScale();
  window.addEventListener('resize', wholeScale);

  // Start holds the focus at first show and is drawn as the default button.
  document.getElementById('Button1').focus();
  document.body.dataset.ready = 'true';
});
