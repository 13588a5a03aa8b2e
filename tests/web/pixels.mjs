// What the language test reads back without the page's help: a browser's
// screenshot as exact pixels, and a compiled catalogue's messages, each read
// here independently of the C++ side.
import { inflateSync } from 'node:zlib';

const kChannels = { 2: 3, 6: 4 }; // PNG colour types: RGB, RGBA

function paeth(a, b, c) {
  const p = a + b - c;
  const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// An 8-bit, non-interlaced RGB or RGBA PNG (as Chromium writes them) as
// { width, height, rgb(x, y) }, rgb giving 'r,g,b'.
export function decodePng(png) {
  let header;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9], interlace: body[12] };
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = kChannels[header.colour];
  if (header.depth !== 8 || !channels || header.interlace) throw new Error(`PNG not read: ${JSON.stringify(header)}`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = header.width * channels;
  const pixels = Buffer.alloc(stride * header.height);
  for (let y = 0; y < header.height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = y * stride;
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[out + x - channels] : 0;
      const b = y > 0 ? pixels[out - stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[out - stride + x - channels] : 0;
      const predicted = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      pixels[out + x] = (line[x] + predicted) & 0xff;
    }
  }
  const rgb = (x, y) => {
    const at = y * stride + x * channels;
    return `${pixels[at]},${pixels[at + 1]},${pixels[at + 2]}`;
  };
  return { width: header.width, height: header.height, rgb };
}

// A GNU .mo file's messages as a Map of msgid to msgstr.
export function readMo(mo) {
  const word = mo.readUInt32LE(0) === 0x950412de ? (at) => mo.readUInt32LE(at) : (at) => mo.readUInt32BE(at);
  const [count, originals, translations] = [word(8), word(12), word(16)];
  const string = (table, i) => mo.toString('utf8', word(table + i * 8 + 4), word(table + i * 8 + 4) + word(table + i * 8));
  const messages = new Map();
  for (let i = 0; i < count; ++i) messages.set(string(originals, i), string(translations, i));
  return messages;
}
