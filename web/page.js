// The page's thin front end: it builds the window from the core's layout
// table, forwards input events to the C++ side and shows what that side
// reports. Every rule lives in the C++ side.
'use strict';

// The page's own words around the window, written here in English and shown
// in the page's language through the core's catalogue (lab3.word); N_ marks
// them for xgettext.
const N_ = (text) => text;
const kPageWords = {
  'timing-title': N_('Timing diagram'),
  'language-label': N_('Language'),
  'report-ok': N_('OK'),
};
const kTimingText = N_('The last %1 half-periods of the run, drawn as it goes. The downloads hold the ' +
  'whole run: the VCD for a waveform viewer, the CSV for a spreadsheet, the SVG for a lab report. ' +
  'Pause stops the lab\'s clock where it is, Step runs the next event and stays paused, and slow motion ' +
  'runs the clock at a fraction of real time; the diagram and the downloads keep the lab\'s times.');
const kDownloadText = N_('Download %1');

const counters = {
  repaints: 0, beeps: 0, redrawn: 0, paintedAt: 0, diagrams: 0, diagramMs: 0, textsShown: 0, textShownAt: 0,
};
window.lab3Counters = counters;

// The core's long texts come as views of their UTF-8 bytes, decoded at once.
const decoder = new TextDecoder();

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

// The speed field: a spin button named by its caption, its arrows buttons
// named by their steps in the page's language.
function spinEdit(rect, name, arrowNames) {
  const e = element('div', 'spin font-window', rect);
  const input = element('input');
  input.id = 'speed';
  input.type = 'text';
  input.autocomplete = 'off';
  input.spellcheck = false;
  input.value = '';
  input.style.right = '15px';
  input.setAttribute('role', 'spinbutton');
  input.setAttribute('aria-label', name);
  const arrows = element('div', 'arrows');
  arrows.id = 'arrows';
  for (const [id, glyph] of [['up', '\u25b2'], ['down', '\u25bc']]) {
    const arrow = element('span');
    arrow.id = id;
    // The glyph is the picture; the name says what it does.
    const picture = document.createElement('span');
    picture.setAttribute('aria-hidden', 'true');
    picture.textContent = glyph;
    arrow.append(picture);
    arrow.setAttribute('role', 'button');
    arrow.setAttribute('aria-label', arrowNames[id]);
    arrows.append(arrow);
  }
  e.append(input, arrows);
  return e;
}

// Builds the client area: every component's element, each put into its
// parent's in the core's paint order. Returns the pictures by name, the
// controls' elements by the control they stand for and the indicators'
// objects for screen readers by indicator, to be put in place once they
// hold their first state.
function buildWindow(layout, pictureOf) {
  const root = document.getElementById('window');
  root.style.width = layout.width + 'px';
  root.style.height = layout.height + 'px';
  const hosts = new Map([[layout.caption, root]]);
  const origin = new Map([[layout.caption, { left: 0, top: 0 }]]);
  for (const c of layout.components) origin.set(c.name, { left: c.left, top: c.top });
  const pictures = new Map();
  const controls = new Map();
  const built = [];
  for (const c of layout.components) {
    const at = origin.get(c.parent);
    const rect = { left: c.left - at.left, top: c.top - at.top, width: c.width, height: c.height };
    let e;
    let control;
    if (c.kind === 'panel') {
      // A block, named by its title.
      e = panel(rect);
      e.setAttribute('role', 'group');
      e.setAttribute('aria-label', c.spokenName);
      e.lang = c.lang;
    } else if (c.kind === 'label') {
      // Auto size: the box is the caption's extent in its font.
      e = element('span', 'label font-' + c.font, { left: rect.left, top: rect.top });
      e.textContent = c.caption;
      e.lang = c.lang;
    } else if (c.kind === 'picture') {
      // The pictures are read through their indicators' objects.
      e = element('canvas', null, rect);
      e.setAttribute('aria-hidden', 'true');
      e.width = c.width;
      e.height = c.height;
      // Its pixels are asked of the core when first drawn. The canvas keeps
      // them while hidden; a browser that drops them (its graphics reset)
      // says so, and they are put back.
      const picture = { canvas: e, image: null, pixels: () => imageOf(pictureOf(c.name)) };
      pictures.set(c.name, picture);
      e.addEventListener('contextrestored', () => { if (picture.image) redraw(picture); });
    } else if (c.kind === 'pushButton') {
      e = element('button', 'font-' + c.font, rect);
      e.textContent = c.caption;
      e.lang = c.lang;
      control = e;
    } else if (c.kind === 'spinEdit') {
      // Its height follows its font, as the desktop's.
      e = spinEdit(rect, c.spokenName, layout.arrows);
      e.lang = c.lang;
      control = e.querySelector('input');
    } else {
      continue;
    }
    e.id = c.name;
    hosts.set(c.name, e);
    if (c.control !== 'none') controls.set(c.control, control);
    built.push({ e, parent: c.parent, stacking: c.stacking });
  }
  built.sort((a, b) => a.stacking - b.stacking);
  for (const { e, parent } of built) hosts.get(parent).append(e);
  // Each indicator as one object over its slot, which tells its state in
  // words as it changes; unseen, and no target for the pointer.
  const indicators = new Map();
  for (const i of layout.indicators) {
    const after = hosts.get(i.after);
    const e = element('div', 'indicator');
    for (const side of ['left', 'top', 'width', 'height']) e.style[side] = after.style[side];
    e.id = 'indicator-' + i.indicator;
    e.setAttribute('role', 'status');
    e.setAttribute('aria-label', i.spokenName);
    indicators.set(i.indicator, { e, after });
  }
  return { pictures, controls, indicators };
}

// The core's buffer copied once into an ImageData of the page's own: the
// module's memory may move as it grows, and a view into it with it.
function imageOf(picture) {
  return new ImageData(new Uint8ClampedArray(picture.rgba), picture.width, picture.height);
}

// Puts the picture on its canvas: every pixel exact, no smoothing.
function redraw(picture) {
  picture.image ??= picture.pixels();
  picture.canvas.getContext('2d').putImageData(picture.image, 0, 0);
  counters.redrawn += 1;
}

// The timing diagram below the window: the core's SVG of the recent run,
// and the whole run's files, one button per row of the core's table of
// formats, each file written by the core when asked for. Returns its redraw
// and the retelling of its words in the present language.
function timingPanel(lab3, width) {
  const panel = document.getElementById('timing');
  panel.style.width = width + 'px';
  const diagram = document.getElementById('diagram');
  const downloads = document.getElementById('downloads');
  const urls = new Map();
  const buttons = [];
  for (const format of lab3.traceFormats()) {
    const name = 'lab3-trace' + format.extension;
    const button = element('button');
    button.id = 'download-' + format.name;
    buttons.push({ button, name });
    // The window keeps the keyboard focus.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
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
  // Redrawn off the countdowns' path: where the core finds room for it
  // before the next countdown, otherwise asked again right after that one.
  // Its layout is taken within the redraw, so that the room covers it.
  let waiting = null;
  const show = () => {
    if (waiting !== null) clearTimeout(waiting);
    waiting = null;
    const wait = lab3.diagramWait();
    if (wait > 0) {
      waiting = setTimeout(show, wait);
      return;
    }
    const start = performance.now();
    diagram.innerHTML = decoder.decode(lab3.liveDiagram());
    diagram.getBoundingClientRect();
    const took = performance.now() - start;
    lab3.diagramDrawn(took);
    counters.diagramMs = took;
    counters.diagrams += 1;
  };
  // A change of the run is drawn after the frame that shows the window's
  // change: drawn in the handler's own task, it would hold that frame back.
  let queued = false;
  const redraw = () => {
    if (queued) return;
    queued = true;
    afterThisPaint(() => {
      queued = false;
      show();
    });
  };
  const retell = () => {
    document.getElementById('timing-text').textContent = lab3.word(kTimingText, String(lab3.liveHalves));
    // The descriptions come in the present language.
    const formats = lab3.traceFormats();
    buttons.forEach(({ button, name }, i) => {
      button.textContent = lab3.word(kDownloadText, formats[i].name.toUpperCase());
      button.title = `${formats[i].description}, ${name}`;
    });
    show();
  };
  return { redraw, retell };
}

// The lab clock's bar beside the diagram: pause and resume, step, slow
// motion, and the clock's state, which a screen reader reads as it changes.
// The words and the choices are the core's. Returns its refresh, which
// given true also retells its words in the present language.
function clockBar(lab3) {
  const bar = document.getElementById('clock');
  const pause = element('button');
  pause.id = 'clock-pause';
  const step = element('button');
  step.id = 'clock-step';
  const slow = element('select');
  slow.id = 'clock-slow';
  const slowLabel = element('label');
  slowLabel.htmlFor = slow.id;
  const slowWords = document.createTextNode('');
  slowLabel.append(slowWords, slow);
  const tell = () => {
    const words = lab3.clockControls();
    bar.setAttribute('aria-label', words.clock);
    step.textContent = words.step;
    slowWords.textContent = words.slowMotion + ' ';
    slow.replaceChildren(...words.divisors.map(({ divisor, text }) => {
      const option = element('option');
      option.value = String(divisor);
      option.textContent = text;
      return option;
    }));
  };
  tell();
  const state = element('span');
  state.id = 'clock-state';
  state.setAttribute('role', 'status');
  for (const button of [pause, step]) {
    // The window keeps the keyboard focus.
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }
  pause.addEventListener('click', () => lab3.clockPause());
  step.addEventListener('click', () => lab3.clockStep());
  slow.addEventListener('change', () => lab3.clockSlow(Number(slow.value)));
  bar.append(pause, step, slowLabel, state);
  const show = (retold) => {
    if (retold) tell();
    const clock = lab3.clockState();
    pause.textContent = clock.pauseText;
    slow.value = String(clock.divisor);
    state.textContent = clock.text;
    bar.dataset.realTime = String(clock.realTime);
  };
  show();
  return show;
}

// The page's words in the language coded code: the core's own for English,
// else the compiled catalogue the core names, fetched once (the service
// worker keeps it for a visit offline) and handed to the core. Resolves to
// the language the words are then in: English when the catalogue cannot be
// had.
const catalogues = new Map();
async function speak(lab3, code) {
  const choices = lab3.languageChoices();
  const { catalogue } = choices.find((choice) => choice.code === code);
  if (catalogue) {
    try {
      if (!catalogues.has(code)) {
        const response = await fetch(catalogue);
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        catalogues.set(code, new Uint8Array(await response.arrayBuffer()));
      }
      if (lab3.useCatalogue(catalogues.get(code))) return code;
      console.warn(`lab3: ${catalogue} is no catalogue: the page speaks English`);
    } catch (error) {
      console.warn(`lab3: ${catalogue}: ${error.message}: the page speaks English`);
    }
  }
  lab3.useEnglish();
  return choices.find((choice) => !choice.catalogue).code;
}

// WebKitGTK names Shift+Tab's key (X's ISO_Left_Tab) "Unidentified"; its
// code still says Tab.
function keyName(event) {
  return event.key === 'Unidentified' && event.code === 'Tab' ? 'Tab' : event.key;
}

function arrowUnder(arrows, x, y) {
  for (const [name, e] of Object.entries(arrows)) {
    const r = e.getBoundingClientRect();
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return name;
  }
  return 'none';
}

// The captions' two faces, asked for before the module is even fetched: the
// page preloads them, so they come in while it compiles.
const fontsLoaded = Promise.all([
  document.fonts.load("11px 'Lab3 Sans'"),
  document.fonts.load("bold 14px 'Lab3 Sans'"),
]);

// Runs `work` once the next frame is painted: what the first paint does not
// need waits for it. Asked from a task of its own, the next frame is the one
// that shows what this task built; the frame after it begins once that one
// is done, and the work goes in a task of its own after its callbacks. A
// hidden page paints no frames.
function afterFirstPaint(work) {
  setTimeout(() => {
    if (document.visibilityState === 'hidden') work();
    else requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(work)));
  });
}

// Runs `work` in a task of its own once the browser has painted what the
// present task changed; soon in a hidden page, which paints no frames.
function afterThisPaint(work) {
  if (document.visibilityState === 'hidden') setTimeout(work);
  else requestAnimationFrame(() => setTimeout(work));
}

// The module index.html began compiling; the glue only instantiates it.
createLab3({
  instantiateWasm(imports, receive) {
    window.lab3Compiled.then((module) => WebAssembly.instantiate(module, imports))
      .then((instance) => receive(instance))
      .catch((error) => console.error('lab3: the module did not load:', error));
    return {};
  },
}).then(async (lab3) => {
  // The address's parameters, read by the core; a value it does not take is
  // named once here.
  for (const [name, value] of new URLSearchParams(window.location.search)) {
    const warning = lab3.pageOption(name, value);
    if (warning) console.warn(warning);
  }
  const options = { zoom: lab3.pageZoom(), embed: lab3.pageEmbedded() };
  document.body.classList.toggle('embed', options.embed);
  // The language the core chooses from the address and the browser's
  // preferred languages; its catalogue comes while the fonts load.
  const preferred = navigator.languages ? navigator.languages.join() : navigator.language;
  const language = await speak(lab3, lab3.pageLanguage(preferred));
  const layout = JSON.parse(decoder.decode(lab3.layout()));
  document.title = layout.caption;
  document.getElementById('page-title').textContent = layout.caption;
  // Every picture is stored visible; the core's first repaint hides all but
  // the black ones and draws those, so only they are drawn for the first
  // paint.
  const { pictures, controls, indicators } = buildWindow(layout, (name) => lab3.picture(name));

  const root = document.getElementById('window');
  const speed = controls.get('speed');
  const arrows = { up: document.getElementById('up'), down: document.getElementById('down') };
  const controlOf = (target) => [...controls].find(([, e]) => e === target)?.[0] ?? 'none';

  // The timing diagram's panel and the clock's bar come after the first
  // paint (see below); embedded, the window stands alone.
  let timing = null;
  let showDiagram = () => {};
  let showClock = () => {};
  const showFieldValue = ({ now, min, max }) => {
    speed.setAttribute('aria-valuenow', String(now));
    speed.setAttribute('aria-valuemin', String(min));
    speed.setAttribute('aria-valuemax', String(max));
  };

  // A text goes into the module's memory encoded straight into a room there:
  // megabytes take milliseconds, not the seconds of a string argument. The
  // room starts at one byte a UTF-16 unit, enough for ASCII, and grows to
  // the most the rest can take when that falls short.
  const encoder = new TextEncoder();
  const encodeUpTo = (into, text, end) => {
    while (into.read < end) {
      const done = encoder.encodeInto(text.slice(into.read, end), into.roomFor(into.size).subarray(into.written));
      into.read += done.read;
      into.written += done.written;
      if (into.read < end) into.size = into.written + (text.length - into.read) * 3;
    }
  };
  const intoRoom = (text, roomFor) => ({ roomFor, size: text.length, read: 0, written: 0 });
  // Its length in bytes.
  const handIn = (text, roomFor) => {
    const into = intoRoom(text, roomFor);
    encodeUpTo(into, text, text.length);
    return into.written;
  };
  // A text longer than this goes in a part a turn of the event loop, so that
  // a paste of megabytes holds up no event for long.
  const kUnitsPerTurn = 1 << 18;
  const nextTurn = () => new Promise((resolve) => setTimeout(resolve));
  const handInTurns = async (text, roomFor) => {
    const into = intoRoom(text, roomFor);
    while (into.read < text.length) {
      let end = Math.min(into.read + kUnitsPerTurn, text.length);
      // A part never ends between the two halves of a surrogate pair.
      if (end < text.length && (text.charCodeAt(end - 1) & 0xfc00) === 0xd800) end -= 1;
      encodeUpTo(into, text, end);
      if (into.read < text.length) await nextTurn();
    }
    return into.written;
  };

  // The text the core last put into the box as a whole. The browser keeps
  // the box's undo steps from before it, which then undo nothing: the box
  // has steps of its own only once its text has moved on from this one.
  let replacedWith = null;

  const page = {
    // Only the canvases whose picture changed, once per handler.
    repaint(changed) {
      counters.repaints += 1;
      for (const { picture, visible } of changed) {
        const entry = pictures.get(picture);
        entry.canvas.hidden = !visible;
        // Drawn once: showing it again draws nothing.
        if (visible && !entry.image) redraw(entry);
      }
      counters.paintedAt = performance.now();
    },
    // After the repaint of a handler: each indicator it changed, once, in
    // words. A text that stays the same is not written again, so it is not
    // announced again.
    indicatorChanged(indicator, state) {
      const { e } = indicators.get(indicator);
      if (e.textContent !== state) e.textContent = state;
    },
    fieldChanged: showFieldValue,
    // After the repaint of a handler that recorded something.
    traceChanged: () => showDiagram(),
    clockChanged: () => showClock(),
    fieldTextShown(text, asEdit) {
      counters.textsShown += 1;
      counters.textShownAt = performance.now();
      // A step is one undoable edit replacing the whole text.
      if (asEdit) {
        speed.select();
        if (document.execCommand('insertText', false, text)) return;
      }
      speed.value = text;
      replacedWith = text;
    },
    fieldSelected(anchor, position) {
      speed.setSelectionRange(Math.min(anchor, position), Math.max(anchor, position),
        anchor > position ? 'backward' : 'forward');
    },
    clipboardWritten(bytes) {
      // Decoded at once: the view is into the module's memory.
      const text = decoder.decode(bytes);
      const put = (event) => {
        event.clipboardData.setData('text/plain', text);
        event.preventDefault();
      };
      document.addEventListener('copy', put, { once: true });
      if (!document.execCommand('copy')) {
        document.removeEventListener('copy', put);
        navigator.clipboard.writeText(text);
      }
    },
    focusChanged(control) { controls.get(control)?.focus(); },
    beep() { counters.beeps += 1; },
    arrowsChanged() {
      for (const [name, e] of Object.entries(arrows)) e.classList.toggle('sunken', lab3.arrowSunken(name));
    },
    reportError(message) {
      document.getElementById('report-text').textContent = message;
      const report = document.getElementById('report');
      if (!report.open) report.showModal();
    },
  };
  lab3.init(page);
  speed.value = lab3.boxText();
  showFieldValue(lab3.fieldValue());
  // Put in place holding their first state, which is then no change to announce.
  for (const { e, after } of indicators.values()) after.after(e);

  // Everything the page says around the window, in the language coded code;
  // the window's captions keep their own.
  const languagePicker = document.getElementById('language');
  // The arrows' names are the layout's, in the language of the moment.
  const tellPage = (code, arrowNames = JSON.parse(decoder.decode(lab3.layout())).arrows) => {
    document.documentElement.lang = code;
    for (const [id, msgid] of Object.entries(kPageWords)) document.getElementById(id).textContent = lab3.word(msgid, '');
    for (const [id, e] of Object.entries(arrows)) {
      e.lang = code;
      e.setAttribute('aria-label', arrowNames[id]);
    }
    timing?.retell();
    languagePicker.value = code;
  };
  for (const { code, name } of lab3.languageChoices()) {
    const option = element('option');
    option.value = code;
    option.lang = code;
    option.textContent = name;
    languagePicker.append(option);
  }
  tellPage(language, layout.arrows);
  // The switch: the page's words change in place; the address keeps the
  // choice for a reload or a link, and nothing else does.
  languagePicker.addEventListener('change', async () => {
    const code = await speak(lab3, languagePicker.value);
    tellPage(code);
    showClock(true);
    for (const [indicator, words] of Object.entries(lab3.spokenStates())) indicators.get(indicator).e.textContent = words;
    const address = new URL(window.location.href);
    address.searchParams.set('lang', code);
    window.history.replaceState(null, '', address);
    document.body.dataset.language = code;
  });
  document.body.dataset.language = language;

  for (const [control, e] of controls)
    if (e.tagName === 'BUTTON') e.addEventListener('click', () => lab3.click(control));

  // The field's box: its edits, its selection and caret, and pastes, which
  // the core takes over when the text is long.
  const caret = () => (speed.selectionDirection === 'backward' ? speed.selectionStart : speed.selectionEnd);
  const tellWhole = () => lab3.fieldSelectionChanged(
    speed.value.length > 0 && speed.selectionStart === 0 && speed.selectionEnd === speed.value.length);
  const tellSelection = () => {
    tellWhole();
    lab3.fieldCursorMoved(caret(), speed.selectionStart !== speed.selectionEnd);
  };
  speed.addEventListener('input', () => lab3.fieldEdited(handIn(speed.value, lab3.textRoom), caret(), true));
  for (const type of ['select', 'selectionchange', 'keyup', 'click']) speed.addEventListener(type, tellSelection);
  const paste = (bytes) => {
    tellWhole();
    const start = speed.selectionStart;
    return lab3.fieldPaste(bytes, caret(), start, speed.selectionEnd - start);
  };
  // The pastes still being handed in, in the order pasted; none: null.
  let pasting = null;
  speed.addEventListener('paste', (event) => {
    const text = event.clipboardData.getData('text/plain');
    if (text.length <= kUnitsPerTurn && !pasting) {
      if (paste(handIn(text, lab3.pasteRoom))) event.preventDefault();
      return;
    }
    // Handed in over the next turns, after any paste before it, and pasted
    // where the selection is then; a text the core leaves to the box goes in
    // as the browser's own paste would have put it.
    event.preventDefault();
    const handedIn = (pasting ?? Promise.resolve())
      .then(() => (text.length <= kUnitsPerTurn ? handIn(text, lab3.pasteRoom) : handInTurns(text, lab3.pasteRoom)))
      .then((bytes) => {
        if (!paste(bytes)) document.execCommand('insertText', false, text);
      })
      .finally(() => {
        if (pasting === handedIn) pasting = null;
      });
    pasting = handedIn;
  });

  // The arrows under a mouse, a finger or a pen, held by the pointer that
  // pressed them; the form repeats the steps while one is held.
  const field = document.getElementById('arrows');
  let pointerPressed = false;
  field.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    pointerPressed = true;
    field.setPointerCapture(event.pointerId);
    lab3.arrowPress(arrowUnder(arrows, event.clientX, event.clientY));
  });
  field.addEventListener('pointermove', (event) => lab3.arrowMove(arrowUnder(arrows, event.clientX, event.clientY)));
  field.addEventListener('pointerup', (event) => {
    if (event.button !== 0) return;
    lab3.arrowRelease(arrowUnder(arrows, event.clientX, event.clientY));
  });
  // A touch taken over by the browser ends the press without a step.
  field.addEventListener('pointercancel', () => {
    pointerPressed = false;
    lab3.arrowRelease('none');
  });
  // A click no pointer pressed is an assistive tool's: one step.
  field.addEventListener('click', (event) => {
    if (pointerPressed) pointerPressed = false;
    else if (event.target === arrows.up || event.target === arrows.down) lab3.stepField(event.target.id);
  });

  // The keyboard focus follows the core's rules; a control the pointer
  // focuses is told to it. A press in the window while the focus is
  // elsewhere on the page gives the window its focus back, as activating a
  // desktop window does.
  root.addEventListener('focusin', (event) => lab3.focusTaken(controlOf(event.target)));
  root.addEventListener('pointerdown', () => {
    if (controlOf(document.activeElement) === 'none') controls.get(lab3.focus())?.focus();
  }, true);
  // Presses on panels, labels, pictures and the arrows take no focus.
  root.addEventListener('pointerdown', (event) => {
    if (controlOf(event.target) === 'none') event.preventDefault();
  });
  // A long press on the schematic opens no menu; the field keeps its own,
  // which pastes on a touch screen.
  root.addEventListener('contextmenu', (event) => {
    if (event.target !== speed) event.preventDefault();
  });
  root.addEventListener('keydown', (event) => {
    if (event.target === speed) tellWhole();
    const handled = lab3.key({
      key: keyName(event), shift: event.shiftKey, ctrl: event.ctrlKey, alt: event.altKey, meta: event.metaKey,
      boxCanUndo: document.queryCommandEnabled('undo') && speed.value !== replacedWith,
    });
    if (handled) event.preventDefault();
  });

  // One window pixel is a whole number of device pixels, so the pictures
  // stay crisp at any device pixel ratio: 1.5 shows them at 1, 2.5 at 2;
  // the address's zoom multiplies that whole number.
  const wholeScale = () => {
    const ratio = window.devicePixelRatio || 1;
    const whole = ratio >= 1 ? Math.floor(ratio) / ratio : 1;
    document.getElementById('window').style.zoom = String(whole * options.zoom);
  };
  wholeScale();
  window.addEventListener('resize', wholeScale);

  // The tests and the bench read the core's own figures.
  window.lab3Probes = {
    field: () => lab3.fieldProbe(), memory: () => lab3.memoryProbe(), file: (name) => lab3.traceFile(name),
    layout: () => JSON.parse(decoder.decode(lab3.layout())),
  };

  // The window shows once its captions' faces are in; the control the form
  // starts with holds the focus at first show.
  await fontsLoaded;
  controls.get(lab3.focus()).focus();
  document.body.dataset.window = 'shown';

  // The rest once the window is on screen: the pictures not shown yet, so
  // that no handler makes their canvases; the timing diagram's panel and
  // the lab clock's bar (embedded, the window stands alone); then the site's
  // files kept for a visit without the network (sw.js).
  afterFirstPaint(() => {
    // The regional decimal separator, "." where the settings give none: the
    // browser's number formats take tens of milliseconds to load the first
    // time, so they are not asked before the first paint.
    const decimal = new Intl.NumberFormat().formatToParts(1.5).find((part) => part.type === 'decimal');
    lab3.decimalSeparator((decimal ? decimal.value : '.').codePointAt(0));
    for (const picture of pictures.values()) if (!picture.image) redraw(picture);
    if (!options.embed) {
      document.getElementById('timing').hidden = false;
      timing = timingPanel(lab3, layout.width);
      showDiagram = timing.redraw;
      showClock = clockBar(lab3);
      timing.retell();
    }
    document.body.dataset.ready = 'true';
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  });
});
