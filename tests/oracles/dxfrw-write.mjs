// Writes a DXF file with LibreCAD's DXF library (web build): two layers, lines, circles and
// points in model space, in the release asked for (AC1009, AC1015, AC1032 ...).
// Usage: node dxfrw-write.mjs FILE RELEASE; prints the entities it wrote, as dxfrw-read does.
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const createModule = require('@mlightcad/libdxfrw-web/dist/libdxfrw.js');
const lib = await createModule();

const database = new lib.DRW_Database();
const handler = new lib.DRW_FileHandler();
handler.database = database;
const layer = new lib.DRW_Layer();
layer.name = 'WALLS';
layer.color = 3;
database.layers.push_back(layer);
const num = (x) => Number((x === 0 ? 0 : x).toPrecision(12)).toString();
const pt = (c) => `${num(c.x)} ${num(c.y)} ${num(c.z)}`;
const set = (c, x, y, z) => { c.x = x; c.y = y; c.z = z; };
for (let i = 0; i < 5; i++) {
  const l = new lib.DRW_Line();
  l.layer = i % 2 ? 'WALLS' : '0';
  const a = l.basePoint, b = l.secPoint;
  set(a, i * 1.5, -i, 0); set(b, i + 10.25, i * 0.5, 1);
  l.basePoint = a; l.secPoint = b;
  database.mBlock.entities.push_back(l);
  console.log(`LINE ${l.layer} ${pt(l.basePoint)} ${pt(l.secPoint)}`);
  const c = new lib.DRW_Circle();
  c.layer = 'WALLS';
  const p = c.basePoint; set(p, i, i * i, 0); c.basePoint = p;
  c.radius = 0.5 + i;
  database.mBlock.entities.push_back(c);
  console.log(`CIRCLE ${c.layer} ${pt(c.basePoint)} ${num(c.radius)}`);
  const q = new lib.DRW_Point();
  q.layer = '0';
  const r = q.basePoint; set(r, -i, 2.5, i); q.basePoint = r;
  database.mBlock.entities.push_back(q);
  console.log(`POINT ${q.layer} ${pt(q.basePoint)}`);
}
const text = handler.fileExport(lib.DRW_Version[process.argv[3]], false, database, false);
writeFileSync(process.argv[2], text, 'latin1');
