// Where the tests find what they drive: the built site folder and the native program.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

let site;
// BR_WEB_SITE names a built site folder (scripts/test-web sets it); otherwise the site is built
// here with `scripts/web --build-only`, whose last line is the folder.
export function siteFolder() {
  if (site) return site;
  site = process.env.BR_WEB_SITE;
  if (!site) {
    const out = execFileSync(path.join(repoRoot, 'scripts/web'), ['--build-only'], {
      cwd: repoRoot, encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'],
    });
    site = out.trim().split('\n').pop().trim();
  }
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no index.html in the site folder ${site}`);
  return site;
}

// BR_NATIVE names the native program; the default is the dev build.
export function nativeProgram() {
  const program = process.env.BR_NATIVE ?? path.join(repoRoot, 'build/dev/bumper-rush');
  if (!fs.existsSync(program)) throw new Error(`no native program at ${program}: build it (cmake --build --preset dev --target bumper-rush) or set BR_NATIVE`);
  return program;
}

// BR_WASM_NODE names the headless game built for node; the default is the web build's.
export function wasmNodeProgram() {
  const program = process.env.BR_WASM_NODE ?? path.join(repoRoot, 'build/web/bumper-rush-node.js');
  if (!fs.existsSync(program)) throw new Error(`no wasm build for node at ${program}: build it (cmake --build --preset web --target bumper-rush-node) or set BR_WASM_NODE`);
  return program;
}
