// Reads a DXF file with LibreCAD's DXF library (web build) and prints the layers, one line per
// model-space LINE, POINT and CIRCLE with its points, and the count of every entity kind.
// Usage: node dxfrw-read.mjs FILE
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const createModule = require('@mlightcad/libdxfrw-web/dist/libdxfrw.js');

const num = (x) => {
  const v = x === 0 ? 0 : x;
  return Number(v.toPrecision(12)).toString();
};
const pt = (c) => `${num(c.x)} ${num(c.y)} ${num(c.z)}`;

const lib = await createModule();
const text = readFileSync(process.argv[2], 'latin1');
const database = new lib.DRW_Database();
const handler = new lib.DRW_FileHandler();
handler.database = database;
const dxf = new lib.DRW_DxfRW(text);
if (!dxf.read(handler, false)) {
  console.error('not read');
  process.exit(1);
}
for (let i = 0; i < database.layers.size(); i++) console.log(`LAYER ${database.layers.get(i).name}`);
const names = new Map();
for (const k of Object.keys(lib.DRW_ETYPE)) {
  const v = lib.DRW_ETYPE[k];
  if (v && typeof v === 'object' && 'value' in v) names.set(v.value, k);
}
const counts = new Map();
const ents = database.mBlock.entities;
for (let i = 0; i < ents.size(); i++) {
  const e = ents.get(i);
  const kind = names.get(e.eType.value) ?? String(e.eType.value);
  counts.set(kind, (counts.get(kind) ?? 0) + 1);
  if (kind === 'LINE') console.log(`LINE ${e.layer} ${pt(e.basePoint)} ${pt(e.secPoint)}`);
  else if (kind === 'POINT') console.log(`POINT ${e.layer} ${pt(e.basePoint)}`);
  else if (kind === 'CIRCLE') console.log(`CIRCLE ${e.layer} ${pt(e.basePoint)} ${num(e.radious ?? e.radius)}`);
}
for (const [k, n] of [...counts.entries()].sort()) console.log(`COUNT ${k} ${n}`);
dxf.delete();
