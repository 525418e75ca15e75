// Converts a DWG file to DXF with an independent reader (libredwg's web build): node dwg-dxf.mjs IN OUT.
// Exits 1 when the reader or its DXF writer reports an error.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const pkg = join(dirname(fileURLToPath(import.meta.url)), 'node_modules', '@mlightcad', 'libredwg-web');
const { LibreDwg } = await import(join(pkg, 'dist', 'libredwg-web.js'));
const lib = await LibreDwg.create(join(pkg, 'wasm') + '/');
const wasm = lib.wasmInstance;
wasm.FS.writeFile('in.dwg', new Uint8Array(readFileSync(process.argv[2])));
const error = wasm.dwg_write_dxf('in.dwg', 'out.dxf');
if (error >= 128) {
  console.error(`not converted: error ${error}`);
  process.exit(1);
}
if (error) console.error(`warning ${error}`);
writeFileSync(process.argv[3], wasm.FS.readFile('out.dxf'));
