// The page's icons, made from the game's own picture: one coin of a board
// shot by the headless host, scaled by whole pixels and stretched to the
// 4:3 monitor's proportions (a screen pixel is 1.2 times as tall as wide),
// on black as it stands on the board.
//
//   node tools/web/make-icons.mjs SHOT_PNG OUTPUT_DIR
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { decodePng } from "./png.mjs";

const [shotPath, outputDir] = process.argv.slice(2);
if (!shotPath || !outputDir) {
  console.error("usage: node make-icons.mjs SHOT_PNG OUTPUT_DIR");
  process.exit(2);
}

// The coin in column 1, row 0 of the board dealt at 12:00:00.00, a red one:
// its black square of 23 x 21 pixels.
const kCell = { x: 25, y: 0, width: 23, height: 21 };
const kBackground = 0x000000;
const kSizes = [192, 512];

function encodePng(width, height, pixels) {
  const chunk = (type, body) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(body.length);
    const typed = Buffer.concat([Buffer.from(type, "latin1"), body]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32(typed));
    return Buffer.concat([length, typed, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits a channel
  header[9] = 2;  // RGB
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const p = pixels[y * width + x];
      const o = y * (width * 3 + 1) + 1 + x * 3;
      raw[o] = p >> 16;
      raw[o + 1] = (p >> 8) & 0xff;
      raw[o + 2] = p & 0xff;
    }
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header), chunk("IDAT", zlib.deflateSync(raw, { level: 9 })), chunk("IEND", Buffer.alloc(0)),
  ]);
}

const shot = decodePng(readFileSync(shotPath));
if (shot.width !== 320 || shot.height !== 200) {
  throw new Error(`the shot is ${shot.width}x${shot.height}, not the 320x200 board`);
}
mkdirSync(outputDir, { recursive: true });
for (const size of kSizes) {
  // Whole device pixels a screen pixel across, 1.2 times as many down.
  const across = Math.floor(size / Math.max(kCell.width, kCell.height * 1.2));
  const down = across * 1.2;
  const left = Math.floor((size - kCell.width * across) / 2);
  const top = Math.floor((size - kCell.height * down) / 2);
  const pixels = new Uint32Array(size * size).fill(kBackground);
  for (let y = 0; y < size; y++) {
    const sy = Math.floor((y - top) / down);
    if (sy < 0 || sy >= kCell.height) continue;
    for (let x = 0; x < size; x++) {
      const sx = Math.floor((x - left) / across);
      if (sx < 0 || sx >= kCell.width) continue;
      pixels[y * size + x] = shot.pixels[(kCell.y + sy) * shot.width + kCell.x + sx];
    }
  }
  const output = path.join(outputDir, `icon-${size}.png`);
  writeFileSync(output, encodePng(size, size, pixels));
}
