// The web build played in headless Chromium, as a player on a phone would: the title, a tap past
// it, the help closed, a battle with both sticks held and moved at once, a rock aimed and launched
// with the mouse as on a desktop, the battle on until the robot falls, the result, the home screen
// with the world ranking of a local ranking server, the saved state after a reload and in a new
// tab, and the page hidden and shown again. The title and the battle are compared with the
// desktop's headless render of the same frames, seed and input, and so is the title of a Japanese
// player and of a screen at twice the density, each of which downloads only its own pictures and
// reads the page's messages in its language; a pack that cannot be downloaded is told.
//
//   node web/test/browser-test.mjs [SITE] [RANKING_SERVER] [ZERB]
// (defaults: build-web/site, build/server/zerb-ranking-server, build/host/zerb). Pictures go to
// ZERB_WEB_TEST_OUTPUT (default build-web/test-output).

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {GamePage, launchBrowser, nodesOf, screenOf} from './GamePage.mjs';
import {LocalServers} from './LocalServers.mjs';
import {compareImages} from './PictureDifference.mjs';

const [site = 'build-web/site', rankingServer = 'build/server/zerb-ranking-server', zerb = 'build/host/zerb'] =
  process.argv.slice(2).map((path) => resolve(path));
const output = resolve(process.env.ZERB_WEB_TEST_OUTPUT || 'build-web/test-output');
const SEED = 7;
const PLAYER = 'Tester';
/// A rival in a script the page's first font lacks: the home screen fetches the whole fonts for it.
const HANGUL_RIVAL = '라이벌';
/// The page and the desktop play in English, so the English pictures are compared too.
const LANGUAGE = 'en';
/// The saved-state key of the player's user id, the same in every store of the game.
const USER_ID_KEY = 'vunefvwefvbiwurhviuhriuhreuhvruhrufh';
/// At most this share of the pixels may differ from the desktop's picture of the same frame.
const MOST_DIFFERING = 0.03;
/// The tags of the rock the robot charges and of a launched one, in the arena.
const ROCK_CHARGING = 1000003;
const ROCK_LAUNCHED = 1000004;
/// Ten minutes of game time: the robot falls long before.
const LONGEST_BATTLE = 60 * 600;

const hasNode = (state, test) => nodesOf(state.scene).some(test);
const findNode = (state, test) => nodesOf(state.scene).find(test);
const picture = (name) => join(output, name);
/// The rocks rolling in the arena, at their places on the map.
const rocksOf = (state) => nodesOf(state.scene).filter((n) => n.tag === ROCK_LAUNCHED);
const distance = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);
/// Degrees between two directions given in degrees, 0 … 180.
const angleBetween = (a, b) => Math.abs(((((a - b) % 360) + 540) % 360) - 180);

describe('Zerb in the browser', () => {
  let servers;
  let browser;
  let game;
  let url;
  const shots = {};

  before(async () => {
    mkdirSync(output, {recursive: true});
    servers = await LocalServers.start(site, rankingServer);
    await servers.addPlayer('Rival', 4321);
    await servers.addPlayer(HANGUL_RIVAL, 1234);
    browser = await launchBrowser();
    url = `${servers.pageOrigin}/index.html?seed=${SEED}&manual&name=${PLAYER}&server=${servers.rankingUrl}&lang=${LANGUAGE}`;
    game = await GamePage.open(browser, url);
  });

  after(async () => {
    writeFileSync(picture('input.jsonl'), game ? game.inputScript() : '');
    await browser?.close();
    await servers?.stop();
  });

  test('the title shows', async () => {
    await game.step(60);
    assert.equal(screenOf(await game.state()), 'SceneTitle');
    shots.title = await game.frame();
    await game.screenshot(picture('web-title.png'));
  });

  test('a tap passes the title and the help of the first battle closes', async () => {
    await game.tap(568, 426);
    const withHelp = await game.stepUntil((state) => hasNode(state, (n) => n.class === 'SceneHelp'), 600);
    assert.ok(withHelp, 'the first battle opens with its help');
    assert.equal(screenOf(withHelp), 'SceneGame');
    const help = findNode(withHelp, (n) => n.class === 'SceneHelp');
    await game.tapNode(nodesOf(help).find((n) => n.class === 'Button' && n.tag === 4));
    await game.step(30);
    assert.ok(!hasNode(await game.state(), (n) => n.class === 'SceneHelp'), 'the help has closed');
  });

  test('both sticks steer together', async () => {
    const state = await game.state();
    const sticks = nodesOf(state.scene).filter((n) => n.class === 'PartsGameControllerSprite');
    assert.equal(sticks.length, 2);
    const [move, attack] = sticks.map(({box: [x, y, w, h]}) => ({x: x + w / 2, y: y + h / 2}));
    const start = state.battle;
    await game.touch('began', 0, move.x, move.y);
    await game.touch('began', 1, attack.x, attack.y);
    for (let i = 0; i < 40; i++) {
      const angle = (i / 20) * Math.PI * 2;
      await game.touch('moved', 0, move.x + 70 * Math.cos(angle), move.y + 70 * Math.sin(angle));
      await game.touch('moved', 1, attack.x + 70 * Math.cos(-angle), attack.y + 70 * Math.sin(-angle));
      await game.step(6, 6);
      if (i === 20) {
        shots.battle = await game.frame();
        await game.screenshot(picture('web-battle.png'));
      }
    }
    const held = await game.state();
    await game.touch('ended', 1, attack.x + 70, attack.y);
    await game.touch('ended', 0, move.x + 70, move.y);
    assert.notDeepEqual([held.battle.AngleLeft, held.battle.AngleRight], [start.AngleLeft, start.AngleRight],
                        'the two sticks turned the robot and its aim');
  });

  test('the mouse aims a rock from the robot at the pointer and launches it', async () => {
    // The last rock of the sticks has to come back first.
    await game.stepUntil((s) => s.battle.RockRecastTimeCount <= 0, 600, 10);
    const state = await game.state();
    const robot = findNode(state, (n) => n.class === 'PartsGameCharacterSprite');
    const [x, y, w, h] = robot.box;
    const onScreen = {x: x + w / 2, y: y + h / 2};
    // Up and to the right, slanted so that a mirrored or unsquashed aim shows, over open grass.
    const pointer = {x: onScreen.x + 200, y: onScreen.y + 120};
    const towards = Math.atan2(120, 200);

    await game.mouse(pointer.x, pointer.y, {press: 'right'});
    await game.step(20, 10);
    const charging = (await game.state()).battle;
    assert.ok(charging.IsTappedRight, 'the right button holds the attack stick');
    assert.ok(hasNode(await game.state(), (n) => n.tag === ROCK_CHARGING), 'a rock charges');
    // The rock's vertical steps are squashed by 0.8: the stick's angle is of the unsquashed offset.
    const aimed = Math.atan2((pointer.y - onScreen.y) / 0.8, pointer.x - onScreen.x) * 180 / Math.PI;
    assert.ok(angleBetween(charging.AngleRight, aimed) < 3, `aimed at ${charging.AngleRight}°, not ${aimed}°`);

    await game.mouse(pointer.x, pointer.y, {release: 'right'});
    await game.step(2, 2);
    const launched = await game.state();
    assert.ok(!launched.battle.IsTappedRight, 'the release lets go of the stick');
    const robotInMap = findNode(launched, (n) => n.class === 'PartsGameCharacterSprite');
    const nearest = (rocks, to) => rocks.reduce((a, b) => (distance(a, to) <= distance(b, to) ? a : b), rocks[0]);
    const rock = nearest(rocksOf(launched), robotInMap);
    assert.ok(rock && distance(rock, robotInMap) < 100, 'the release launches a rock from the robot');
    await game.step(6, 6);
    const rolled = nearest(rocksOf(await game.state()), rock);
    const travelled = Math.atan2(rolled.y - rock.y, rolled.x - rock.x) * 180 / Math.PI;
    assert.ok(distance(rolled, rock) > 5, 'the rock rolls');
    assert.ok(angleBetween(travelled, towards * 180 / Math.PI) < 5, `the rock rolls at ${travelled}°`);
    await game.screenshot(picture('web-battle-mouse.png'));
  });

  test('the battle runs to the result screen', async () => {
    const result = await game.stepUntil((s) => hasNode(s, (n) => n.class === 'SceneResult'), LONGEST_BATTLE, 300);
    assert.ok(result, 'the robot falls and the result screen opens');
    await game.screenshot(picture('web-result.png'));
  });

  test('the home screen shows the world ranking from the local server', async () => {
    // Skip the count-up, then OK.
    for (const tag of [20, 18]) {
      const state = await game.stepUntil((s) => hasNode(s, (n) => n.class === 'Button' && n.tag === tag && n.visible), 600);
      assert.ok(state, `the result screen shows its button ${tag}`);
      await game.tapNode(findNode(state, (n) => n.class === 'Button' && n.tag === tag && n.visible));
      await game.step(60);
    }
    const home = await game.stepUntil(
      (s) => screenOf(s) === 'SceneHome' && hasNode(s, (n) => n.text === 'Rival'), 60 * 20);
    assert.ok(home, 'the home screen lists the other player from the server');
    assert.ok(hasNode(home, (n) => n.text === PLAYER), 'and the player');
    assert.ok(hasNode(home, (n) => n.text === HANGUL_RIVAL), 'and the player with a Hangul name');
    const fontsArrived = () => game.consoleLines.some((line) => /packs\/fonts\.pack: \d+ bytes unpacked/.test(line));
    for (let frames = 0; frames < 60 * 20 && !fontsArrived(); frames += 30) await game.step(30);
    assert.ok(fontsArrived(), 'the Hangul name fetched the whole fonts');
    await game.step(2);
    await game.screenshot(picture('web-home.png'));
  });

  test('the saved state survives a reload and a closed tab', async () => {
    const saved = (await game.state()).saved;
    assert.ok(saved.userId && saved.userId.length > 10, 'the player registered');
    await game.load(url);
    await game.step(5);
    assert.deepEqual((await game.state()).saved, saved);
    // Kept under the desktop store's key, as the same scrambled text.
    const stored = await game.page.evaluate((key) => localStorage.getItem(key), USER_ID_KEY);
    assert.ok(stored && stored.startsWith('t:') && !stored.includes(saved.userId), stored);

    const {errors, touches} = game;
    await game.page.close();
    game = await GamePage.open(browser, url);
    game.errors.unshift(...errors);
    game.touches = touches;
    await game.step(5);
    assert.deepEqual((await game.state()).saved, saved);
  });

  test('the title and the battle look as on the desktop', () => {
    const folder = mkdtempSync(join(tmpdir(), 'zerb-native-'));
    try {
      writeFileSync(join(folder, 'input.jsonl'), game.inputScript());
      // The page is a touch screen's, so the desktop's picture is made with a finger in hand.
      execFileSync(zerb, [
        '--headless', '--device', 'touch', '--frames', String(shots.battle + 1), '--seed', String(SEED), '--name', PLAYER, '--lang', LANGUAGE,
        '--data-dir', folder, '--server', servers.rankingUrl, '--input', join(folder, 'input.jsonl'),
        '--screenshot', `${shots.title}:${picture('native-title.png')}`,
        '--screenshot', `${shots.battle}:${picture('native-battle.png')}`,
      ], {stdio: 'ignore'});
    } finally {
      rmSync(folder, {recursive: true, force: true});
    }
    for (const name of ['title', 'battle']) {
      const difference = compareImages(picture(`web-${name}.png`), picture(`native-${name}.png`));
      console.log(`# ${name}: ${(difference.differing * 100).toFixed(2)} % of the pixels differ, ` +
                  `mean error ${difference.meanError.toFixed(2)}`);
      assert.ok(difference.differing <= MOST_DIFFERING, `the ${name} differs in ${difference.differing}`);
    }
  });

  test('a Japanese player and a dense screen download only their own pictures, which look as on the desktop', async () => {
    for (const {lang, scale} of [{lang: 'ja', scale: 1}, {lang: 'en', scale: 2}]) {
      const name = `title-${lang}-${scale}x`;
      const address = `${servers.pageOrigin}/index.html?seed=${SEED}&manual&name=${PLAYER}&server=${servers.rankingUrl}&lang=${lang}`;
      const other = await GamePage.open(browser, address, {scale});
      await other.step(60);
      assert.equal(screenOf(await other.state()), 'SceneTitle');
      const frame = await other.frame();
      await other.screenshot(picture(`web-${name}.png`));
      const loading = await other.page.evaluate('document.getElementById("loading-text").textContent');
      assert.match(loading, lang === 'ja' ? /^読み込み中… [\d.]+ \/ [\d.]+ MB$/ : /^Loading… [\d.]+ of [\d.]+ MB$/);
      assert.equal(await other.page.evaluate('document.documentElement.lang'), lang);
      const packs = other.requests.filter((path) => path.startsWith('/packs/')).sort();
      assert.deepEqual(packs, [`/packs/${lang}-${scale}x.pack`, `/packs/${scale}x.pack`].sort());
      game.errors.push(...other.errors);
      await other.page.close();

      const folder = mkdtempSync(join(tmpdir(), 'zerb-native-'));
      try {
        execFileSync(zerb, [
          '--headless', '--device', 'touch', '--frames', String(frame + 1), '--seed', String(SEED), '--name', PLAYER,
          '--lang', lang, '--window-size', `${1136 * scale}x${639 * scale}`, '--data-dir', folder,
          '--server', servers.rankingUrl, '--screenshot', `${frame}:${picture(`native-${name}.png`)}`,
        ], {stdio: 'ignore'});
      } finally {
        rmSync(folder, {recursive: true, force: true});
      }
      const difference = compareImages(picture(`web-${name}.png`), picture(`native-${name}.png`));
      console.log(`# ${name}: ${(difference.differing * 100).toFixed(2)} % of the pixels differ, ` +
                  `mean error ${difference.meanError.toFixed(2)}`);
      assert.ok(difference.differing <= MOST_DIFFERING, `the ${name} differs in ${difference.differing}`);
    }
  });

  test('a pack that cannot be downloaded is told on the page', async () => {
    const other = await GamePage.open(browser, url, {blocked: (address) => address.includes('/packs/')});
    await other.page.waitForFunction('!document.getElementById("problem").classList.contains("hidden")', {timeout: 60000});
    const message = await other.page.evaluate('document.getElementById("problem-text").textContent');
    assert.match(message, /could not be downloaded/);
    assert.equal(await other.page.evaluate('document.querySelector("#problem h1").textContent'), 'Zerb cannot start');
    assert.ok(other.consoleLines.some((line) => /\[E\] packs: .*could not be loaded/.test(line)), other.consoleLines.join('\n'));
    assert.deepEqual(other.errors, []);
    await other.page.close();
  });

  test('a hidden page sends the game to the background and a shown one brings it back', async () => {
    const other = await browser.newPage();
    await other.bringToFront();
    await game.page.waitForFunction('document.visibilityState === "hidden"');
    assert.equal(await game.page.evaluate('zerb.step(10)'), 0, 'no frames run in the background');
    await game.page.bringToFront();
    await game.page.waitForFunction('document.visibilityState === "visible"');
    assert.equal(await game.page.evaluate('zerb.step(10)'), 10);
    await other.close();
  });

  test('nothing went wrong in the page', () => {
    assert.deepEqual(game.errors, []);
  });
});
