// The page's thin front end: it forwards input events to the C++ side and
// shows what that side reports. Every rule lives in the C++ side.
'use strict';

const kIndicators = {
  m: ['m_black', 'm_green'],
  m1: ['m1_black', 'm1_green_green', 'm1_green_red'],
  circle: ['black_circle', 'green_circle', 'red_circle'],
  arow_l: ['arow_black_l', 'arow_green_l'],
  arow_r: ['arow_black_r', 'arow_green_r', 'arow_red_r'],
};

const speed = document.getElementById('speed');
const arrows = { up: document.getElementById('up'), down: document.getElementById('down') };
const counters = { repaints: 0, beeps: 0 };
window.lab3Counters = counters;

function indicatorCell(name) {
  return document.getElementById('state-' + name);
}

function buildIndicators() {
  const table = document.getElementById('indicators');
  for (const name of Object.keys(kIndicators)) {
    const row = table.insertRow();
    row.insertCell().textContent = name;
    const cell = row.insertCell();
    cell.id = 'state-' + name;
    cell.className = 'indicator';
  }
}

function arrowUnder(x, y) {
  for (const [name, element] of Object.entries(arrows)) {
    const r = element.getBoundingClientRect();
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return name;
  }
  return 'none';
}

createLab3().then((lab3) => {
  buildIndicators();
  const page = {
    repaint(changed) {
      counters.repaints += 1;
      for (const { picture, visible } of changed) {
        if (!visible) continue;
        const name = Object.keys(kIndicators).find((n) => kIndicators[n].includes(picture));
        indicatorCell(name).textContent = picture;
      }
    },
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
      for (const [name, element] of Object.entries(arrows))
        element.classList.toggle('sunken', lab3.arrowSunken(name));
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

  document.getElementById('start').addEventListener('click', () => lab3.start());
  document.getElementById('stop').addEventListener('click', () => lab3.stop());
  speed.addEventListener('input', () => lab3.fieldEdited(speed.value));
  speed.addEventListener('keydown', (event) => {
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
    lab3.arrowPress(arrowUnder(event.clientX, event.clientY));
  });
  field.addEventListener('pointermove', (event) => lab3.arrowMove(arrowUnder(event.clientX, event.clientY)));
  field.addEventListener('pointerup', (event) => {
    if (event.button !== 0) return;
    lab3.arrowRelease(arrowUnder(event.clientX, event.clientY));
  });
  document.body.dataset.ready = 'true';
});
