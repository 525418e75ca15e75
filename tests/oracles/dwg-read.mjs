// Reads a DWG file with an independent reader (libredwg's web build) and prints one JSON object:
// version, layers (names), entities (model-space counts by DXF kind name, the attributes of
// model-space inserts with them), extents (min, max), blocks (names), objects (counts by kind),
// ole (the data sizes of the OLE2FRAMEs) and
// items: one line per model-space LINE, POINT, CIRCLE, TEXT, 3DFACE, DIMENSION and INSERT, "KIND HANDLE :
// values" as the kit's test oracle writes them. Exits 1 when the reader reports an error (its
// codes from 128 on, a file it could not read, one that is no DWG); the codes below 128 are its
// warnings, written to standard error.
// Usage: node dwg-read.mjs FILE
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const pkg = join(dirname(fileURLToPath(import.meta.url)), 'node_modules', '@mlightcad', 'libredwg-web');
const { LibreDwg } = await import(join(pkg, 'dist', 'libredwg-web.js'));

// Numbers as C's "%.12g" writes them.
const strip = (m) => (m.includes('.') ? m.replace(/0+$/, '').replace(/\.$/, '') : m);
const num = (x) => {
  const v = Number(x);
  if (v === 0) return '0';
  const [m, e] = v.toExponential(11).split('e');
  const ex = parseInt(e, 10);
  if (ex < -4 || ex >= 12) return `${strip(m)}e${ex < 0 ? '-' : '+'}${String(Math.abs(ex)).padStart(2, '0')}`;
  return strip(v.toPrecision(12));
};
const pt = (p, n = 3) => [p.x, p.y, p.z ?? 0].slice(0, n).map(num).join(' ');
const deg = (a) => num((a * 180) / Math.PI);
const txt = (s) =>
  [...s]
    .map((ch) => {
      const o = ch.codePointAt(0);
      if (o > 255) return '?';
      if (o < 32 || o > 126 || ch === '\\') return '\\x' + o.toString(16).padStart(2, '0');
      return ch;
    })
    .join('');

const bytes = readFileSync(process.argv[2]);
const lib = await LibreDwg.create(join(pkg, 'wasm') + '/');
// The reader's own call, for its error code (the wrapper only logs it).
const critical = 128;
const wasm = lib.wasmInstance;
wasm.FS.writeFile('in.dwg', new Uint8Array(bytes));
const result = wasm.dwg_read_file('in.dwg');
wasm.FS.unlink('in.dwg');
const data = result.data;
if (result.error >= critical || !data) {
  console.error(`not read: error ${result.error}`);
  if (data) wasm.dwg_abandon?.(data);
  process.exit(1);
}
if (result.error) console.error(`warning ${result.error}`);
const db = lib.convert(data);
const version = bytes.subarray(0, 6).toString('latin1');
const layers = (db.tables?.LAYER?.entries ?? []).map((l) => l.name);
const records = db.tables?.BLOCK_RECORD?.entries ?? [];
const model = records.find((b) => b.name.toUpperCase() === '*MODEL_SPACE')?.handle;
const blocks = records.map((b) => b.name);
const inserts = new Set();
for (const e of db.entities ?? []) if (e.type === 'INSERT' && e.ownerBlockRecordSoftId === model) inserts.add(e.handle);
const entities = {};
const items = [];
for (const e of db.entities ?? []) {
  const owner = e.ownerBlockRecordSoftId;
  if (owner !== model && !inserts.has(owner)) continue;
  entities[e.type] = (entities[e.type] ?? 0) + 1;
  const h = `${e.type} ${e.handle} :`;
  if (e.type === 'LINE') items.push(`${h} ${pt(e.startPoint)} ${pt(e.endPoint)}`);
  else if (e.type === 'POINT') items.push(`${h} ${pt(e.position)}`);
  else if (e.type === 'CIRCLE') items.push(`${h} ${pt(e.center)} ${num(e.radius)}`);
  else if (e.type === 'TEXT') items.push(`${h} [${txt(e.text)}]`);
  else if (e.type === '3DFACE')
    items.push(`${h} ${[e.corner1, e.corner2, e.corner3, e.corner4].map((c) => pt(c)).join(' ')} ${e.flag}`);
  else if (e.type === 'DIMENSION')
    items.push(`${h} ${txt(e.name ?? '')} ${pt(e.definitionPoint)} ${pt(e.textPoint, 2)} [${txt(e.text ?? '')}] ${txt(e.styleName ?? '')}`);
  else if (e.type === 'INSERT')
    items.push(`${h} ${txt(e.name.toUpperCase())} ${pt(e.insertionPoint)} ${num(e.xScale)} ${num(e.yScale)} ${num(e.zScale)} ${deg(e.rotation)}`);
}
const extents = { min: pt(db.header?.EXTMIN ?? {}), max: pt(db.header?.EXTMAX ?? {}) };
// Objects read, by kind (the kinds that have any), and the data sizes of the OLE frames.
const objects = {};
for (const [k, v] of Object.entries(db.objects ?? {})) if (Array.isArray(v) && v.length) objects[k] = v.length;
const ole = (db.entities ?? []).filter((e) => e.type === 'OLE2FRAME').map((e) => e.dataSize);
console.log(JSON.stringify({ version, layers, entities, extents, blocks, items, objects, ole }));
lib.dwg_free(data);
