// Reads a DWG file with an independent reader (libredwg's web build) and prints one JSON object:
// version, layers (names) and entities (model-space counts by DXF kind name). Exits non-zero when
// the reader reports an error. Usage: node dwg-read.mjs FILE
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const pkg = join(dirname(fileURLToPath(import.meta.url)), 'node_modules', '@mlightcad', 'libredwg-web');
const { LibreDwg, Dwg_File_Type } = await import(join(pkg, 'dist', 'libredwg-web.js'));

const bytes = readFileSync(process.argv[2]);
const lib = await LibreDwg.create(join(pkg, 'wasm') + '/');
const data = lib.dwg_read_data(bytes, Dwg_File_Type.DWG);
if (!data) {
  console.error('not read');
  process.exit(1);
}
const db = lib.convert(data);
const version = bytes.subarray(0, 6).toString('latin1');
const layers = (db.tables?.LAYER?.entries ?? []).map((l) => l.name);
const entities = {};
for (const e of db.entities ?? []) {
  if (e.isInPaperSpace) continue;
  entities[e.type] = (entities[e.type] ?? 0) + 1;
}
console.log(JSON.stringify({ version, layers, entities }));
lib.dwg_free(data);
