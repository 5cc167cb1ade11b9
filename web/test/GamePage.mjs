// Drives the web build of Zerb in Debian's Chromium through its DevTools protocol: opens the page,
// runs frames, reads the game's state, touches the screen with real touch events, several
// fingers at once, and moves and clicks the mouse. The browser test and the web figures build on it.

import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';

/// The game's design size; the no-border policy crops it to the screen's shape.
const DESIGN = {width: 1136, height: 852};

/// The Chromium to drive: ZERB_CHROMIUM, else the one on PATH.
export function findChromium() {
  if (process.env.ZERB_CHROMIUM) return process.env.ZERB_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {
      // Not this one.
    }
  }
  return null;
}

/// Headless Chromium with software WebGL, cut off from the network it has no business with.
export async function launchBrowser() {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no Chromium found (install it with scripts/setup --web, or set ZERB_CHROMIUM)');
  const profile = mkdtempSync(join(tmpdir(), 'zerb-chromium-'));
  const args = [
    '--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-gpu',
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`,
  ];
  // Chromium refuses to start as root with its sandbox on; nowhere else is it turned off.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath, headless: true, args, defaultViewport: null});
  browser.once('disconnected', () => {
    try {
      rmSync(profile, {recursive: true, force: true, maxRetries: 5, retryDelay: 100});
    } catch {
      // Chromium's last writes may still land; the folder is in the system's temporary space.
    }
  });
  return browser;
}

/// Every node of a state dump's scene tree, depth first.
export function nodesOf(tree) {
  const nodes = [];
  const visit = (node) => {
    nodes.push(node);
    (node.children || []).forEach(visit);
  };
  if (tree) visit(tree);
  return nodes;
}

/// The running screen: the class of the scene's first child (SceneTitle, SceneGame, SceneHome …).
export function screenOf(state) {
  const first = state.scene && state.scene.children && state.scene.children[0];
  return first ? first.class : null;
}

export class GamePage {
  /// A page of `browser` the size of a phone's landscape crop (in CSS pixels, `scale` device
  /// pixels each), with touch events. `blocked(url)` true keeps a request from the server.
  static async open(browser, url, {width = 1136, height = 639, scale = 1, log = () => {}, blocked = null} = {}) {
    const page = await browser.newPage();
    await page.setViewport({width, height, deviceScaleFactor: scale, hasTouch: true, isMobile: false});
    const game = new GamePage(page, {width, height});
    page.on('request', (request) => game.requests.push(new URL(request.url()).pathname));
    if (blocked) {
      await page.setRequestInterception(true);
      page.on('request', (request) => (blocked(request.url()) ? request.abort() : request.continue()));
    }
    page.on('console', (message) => {
      game.consoleLines.push(message.text());
      log(message.text());
    });
    page.on('pageerror', (error) => game.errors.push(error.message));
    page.on('dialog', (dialog) => dialog.accept());
    game.session = await page.createCDPSession();
    if (!blocked) await game.load(url);
    else await page.goto(url);
    return game;
  }

  constructor(page, viewport) {
    this.page = page;
    this.viewport = viewport;
    this.consoleLines = [];
    this.errors = [];
    /// The paths of every request the page made.
    this.requests = [];
    /// Every touch sent, as the game saw it: {frame, touch, id, x, y} in design points.
    this.touches = [];
    this.fingers = new Map();
  }

  /// Loads (or reloads) `url` and waits until the game runs; resolves to the milliseconds it took.
  async load(url) {
    const start = Date.now();
    await this.page.goto(url);
    await this.page.waitForFunction('window.zerb && window.zerb.ready && zerb.frame() >= 0', {timeout: 120000});
    return Date.now() - start;
  }

  async state() {
    return this.page.evaluate('zerb.state()');
  }

  async frame() {
    return this.page.evaluate('zerb.frame()');
  }

  /// Runs `frames` frames (a page opened with ?manual), `chunk` at a time so that the browser
  /// delivers network answers between them, as it would between real frames.
  async step(frames, chunk = 10) {
    for (let done = 0; done < frames; done += chunk) {
      await this.page.evaluate((n) => zerb.step(n), Math.min(chunk, frames - done));
    }
  }

  /// Steps until `test(state)` holds; the state that passed, or null after `limit` frames.
  async stepUntil(test, limit, chunk = 30) {
    for (let done = 0; done <= limit; done += chunk) {
      const state = await this.state();
      if (test(state)) return state;
      await this.step(chunk);
    }
    return null;
  }

  /// A design point as the page's CSS pixel it shows at (whole pixels, as touches arrive).
  designToPage(x, y) {
    const scale = Math.max(this.viewport.width / DESIGN.width, this.viewport.height / DESIGN.height);
    const left = (this.viewport.width - DESIGN.width * scale) / 2;
    const top = (this.viewport.height - DESIGN.height * scale) / 2;
    return {x: Math.round(left + x * scale), y: Math.round(top + (DESIGN.height - y) * scale)};
  }

  pageToDesign(point) {
    const scale = Math.max(this.viewport.width / DESIGN.width, this.viewport.height / DESIGN.height);
    const left = (this.viewport.width - DESIGN.width * scale) / 2;
    const top = (this.viewport.height - DESIGN.height * scale) / 2;
    return {x: (point.x - left) / scale, y: DESIGN.height - (point.y - top) / scale};
  }

  /// Sends one touch event: finger `id` goes down, moves or lifts at a design point; the other
  /// fingers that are down stay on the screen, as on a real touch screen.
  async touch(phase, id, x, y) {
    const point = this.designToPage(x, y);
    let type = 'touchMove';
    if (phase === 'began') {
      type = 'touchStart';
      // The game numbers a touch screen's fingers with the smallest free id from 1.
      let gameId = 1;
      while ([...this.fingers.values()].some((finger) => finger.gameId === gameId)) gameId++;
      this.fingers.set(id, {point, gameId});
    }
    const finger = this.fingers.get(id);
    finger.point = point;
    if (phase === 'ended') {
      this.fingers.delete(id);
      // A finger missing from the points is lifted; with none left the event is a touchEnd.
      if (this.fingers.size === 0) type = 'touchEnd';
    }
    const touchPoints = [...this.fingers].map(([key, f]) => ({x: f.point.x, y: f.point.y, id: key}));
    await this.session.send('Input.dispatchTouchEvent', {type, touchPoints});
    const seen = this.pageToDesign(point);
    this.touches.push({frame: await this.frame(), touch: phase, id: finger.gameId, x: seen.x, y: seen.y});
  }

  /// Moves the mouse to a design point, with `press` or `release` a button there ('left', 'right').
  async mouse(x, y, {press = null, release = null} = {}) {
    const point = this.designToPage(x, y);
    await this.page.mouse.move(point.x, point.y);
    if (press) await this.page.mouse.down({button: press});
    if (release) await this.page.mouse.up({button: release});
  }

  /// A short tap on a design point: down, two frames, up.
  async tap(x, y, id = 0) {
    await this.touch('began', id, x, y);
    await this.step(2, 2);
    await this.touch('ended', id, x, y);
  }

  /// Taps the middle of a node of the state's scene (its box is x, y, width, height in design points).
  async tapNode(node) {
    const [x, y, w, h] = node.box;
    await this.tap(x + w / 2, y + h / 2);
  }

  async screenshot(path) {
    await this.page.screenshot({path});
  }

  /// The input the game got, as the desktop's --input script takes it.
  inputScript() {
    return this.touches.map((t) => JSON.stringify(t)).join('\n') + '\n';
  }
}
