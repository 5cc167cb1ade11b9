// The web build's figures for the benchmark table, measured in one run on this machine:
//   - the battle simulation's frame (1,000 bugs) in WebAssembly under Node.js against the same code
//     built for this machine;
//   - full frames (simulated and drawn) of that battle in headless Chromium (WebGL on SwiftShader)
//     against the desktop's SDL window under Xvfb (software renderer and OpenGL on llvmpipe);
//   - what a Japanese player on a 1x screen and an English one on a 2x screen download before the
//     title (gzip), the size of all the page's files and packs, and the time to the title on loopback.
// Prints a table and then one JSON line per figure ({figure, ours, reference_name, reference,
// ratio}, as bench/run reads them).
//
//   node web/bench/run.mjs [NATIVE_BUILD] [WEB_BUILD]   (defaults: build, build-web)
// The web build comes from scripts/web --build plus the battle_simulation and battle_drawing
// targets; the native one needs battle_simulation and battle_frame.

import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';
import {GamePage, launchBrowser, screenOf} from '../test/GamePage.mjs';
import {LocalServers} from '../test/LocalServers.mjs';
import {serveFolder} from '../serve.mjs';

const [nativeBuild = 'build', webBuild = 'build-web'] = process.argv.slice(2).map((path) => resolve(path));
const RUNS = 3;
const BUGS = 1000;

function lastJson(output) {
  const lines = output.trim().split('\n').filter((line) => line.startsWith('{'));
  return JSON.parse(lines[lines.length - 1]);
}

/// The fastest of a few runs: the least disturbed by whatever else the machine does.
function fastest(run) {
  let best = null;
  for (let i = 0; i < RUNS; i++) {
    const result = run();
    if (!best || result.median_ms < best.median_ms) best = result;
  }
  return best;
}

function simulation() {
  const frames = ['--bugs', String(BUGS), '--frames', '600'];
  const native = fastest(() => lastJson(execFileSync(join(nativeBuild, 'web/bench/battle_simulation'), frames,
                                                     {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']})));
  const wasm = fastest(() => lastJson(execFileSync(
    process.execPath, ['--no-experimental-fetch', join(webBuild, 'web/bench/battle_simulation.js'), ...frames],
    {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']})));
  return {native_ms: native.median_ms, wasm_ms: wasm.median_ms, ratio: wasm.median_ms / native.median_ms};
}

function nativeWindowFrames(renderer) {
  try {
    return lastJson(execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', join(nativeBuild, 'bench/battle_frame'),
                                              '--renderer', renderer, '--bugs', String(BUGS)],
                                 {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']}));
  } catch (error) {
    return {error: String(error.message).split('\n')[0]};
  }
}

async function browserFrames(browser) {
  const folder = mkdtempSync(join(tmpdir(), 'zerb-battle-page-'));
  try {
    copyFileSync(new URL('./battle.html', import.meta.url), join(folder, 'battle.html'));
    for (const file of ['battle_drawing.js', 'battle_drawing.wasm', 'battle_drawing.data']) {
      copyFileSync(join(webBuild, 'web/bench', file), join(folder, file));
    }
    const server = await serveFolder(folder, 0);
    const page = await browser.newPage();
    await page.setViewport({width: 1136, height: 639, deviceScaleFactor: 1});
    await page.goto(`http://127.0.0.1:${server.address().port}/battle.html?bugs=${BUGS}&frames=600`);
    await page.waitForFunction('window.zerbResult', {timeout: 600000, polling: 1000});
    const result = await page.evaluate('window.zerbResult');
    await page.close();
    await new Promise((done) => server.close(done));
    return result;
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}

/// The gzip -9 size of every file of the site, by its path in the page's addresses ("/zerb.js").
function gzipSizes(folder, prefix = '/') {
  const sizes = {};
  for (const entry of readdirSync(folder, {withFileTypes: true})) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) Object.assign(sizes, gzipSizes(path, `${prefix}${entry.name}/`));
    else sizes[prefix + entry.name] = gzipSync(readFileSync(path), {level: 9}).length;
  }
  return sizes;
}

/// What a player downloads before the title, from the requests the page makes: a Japanese player
/// on a screen of one pixel per point and an English one on a screen of two; and all the files.
async function transferSizes(browser) {
  const sizes = gzipSizes(join(webBuild, 'site'));
  const servers = await LocalServers.start(join(webBuild, 'site'), join(nativeBuild, 'server/zerb-ranking-server'));
  try {
    const players = {};
    for (const {lang, scale} of [{lang: 'ja', scale: 1}, {lang: 'en', scale: 2}]) {
      const game = await GamePage.open(browser, `${servers.pageOrigin}/index.html?name=Tester&server=${servers.rankingUrl}&lang=${lang}`, {scale});
      while (screenOf(await game.state()) !== 'SceneTitle') await new Promise((done) => setTimeout(done, 20));
      const files = {};
      for (const path of new Set(game.requests)) {
        if (path in sizes) files[path] = sizes[path];
      }
      players[`${lang}_${scale}x`] = {gzip_bytes: Object.values(files).reduce((a, b) => a + b, 0), files};
      await game.page.close();
    }
    return {players, all_gzip_bytes: Object.values(sizes).reduce((a, b) => a + b, 0)};
  } finally {
    await servers.stop();
  }
}

/// From opening the address to the title on screen, the page's files coming over loopback.
async function timeToTitle(browser) {
  const servers = await LocalServers.start(join(webBuild, 'site'), join(nativeBuild, 'server/zerb-ranking-server'));
  try {
    const times = [];
    for (let i = 0; i < RUNS; i++) {
      const start = Date.now();
      const game = await GamePage.open(browser, `${servers.pageOrigin}/index.html?name=Tester&server=${servers.rankingUrl}`);
      while (screenOf(await game.state()) !== 'SceneTitle') await new Promise((done) => setTimeout(done, 20));
      times.push(Date.now() - start);
      await game.page.close();
    }
    return {ms: Math.min(...times)};
  } finally {
    await servers.stop();
  }
}

const figures = {simulation: simulation()};
figures.native_window = {software: nativeWindowFrames('software'), opengl: nativeWindowFrames('opengl')};
const browser = await launchBrowser();
try {
  figures.chromium = await browserFrames(browser);
  figures.transfer = await transferSizes(browser);
  figures.time_to_title = await timeToTitle(browser);
} finally {
  await browser.close();
}

const mb = (bytes) => (bytes / 1e6).toFixed(2);
const fps = (result) => (result && result.fps ? `${result.fps.toFixed(1)} fps (${result.frame_ms.toFixed(2)} ms)` : 'n/a');
const sim = figures.simulation;
// One row per figure, with what it is measured against: the table's rows, and bench/run's.
const rows = [
  {figure: `battle simulation, ${BUGS} bugs, WebAssembly (Node.js)`, ours: `${sim.wasm_ms.toFixed(3)} ms`,
   reference_name: 'the same code native', reference: `${sim.native_ms.toFixed(3)} ms`,
   ratio: `${sim.ratio.toFixed(2)}x (goal <= 1.5x)`},
  {figure: `full battle frames, ${BUGS} bugs, headless Chromium (WebGL, SwiftShader)`, ours: fps(figures.chromium),
   reference_name: 'SDL window under Xvfb: software / OpenGL (llvmpipe)',
   reference: `${fps(figures.native_window.software)} / ${fps(figures.native_window.opengl)}`, ratio: ''},
  {figure: 'transfer size before the title (gzip -9): Japanese player, 1x screen',
   ours: `${mb(figures.transfer.players.ja_1x.gzip_bytes)} MB`, reference_name: 'goal', reference: '12 MB', ratio: ''},
  {figure: 'transfer size before the title (gzip -9): English player, 2x screen',
   ours: `${mb(figures.transfer.players.en_2x.gzip_bytes)} MB`, reference_name: 'goal', reference: '12 MB', ratio: ''},
  {figure: 'transfer size of the page and all its packs (gzip -9)', ours: `${mb(figures.transfer.all_gzip_bytes)} MB`,
   reference_name: '', reference: '', ratio: ''},
  {figure: 'time to the title on loopback', ours: `${figures.time_to_title.ms} ms`, reference_name: '', reference: '',
   ratio: ''},
];
console.log('| web figure | value | against | | ratio |');
console.log('|---|---|---|---|---|');
for (const row of rows) {
  console.log(`| ${row.figure} | ${row.ours} | ${row.reference_name} | ${row.reference} | ${row.ratio} |`);
}
for (const row of rows) console.log(JSON.stringify(row));
