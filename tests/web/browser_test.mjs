// The browser build played in headless Chromium at a phone's size: the menu, Play tapped where
// the game says the button is, the crane's boom raised by holding a touch on its joystick, the
// store kept over a reload, a page without WebGL 2 and a store IndexedDB cannot open. Any error
// in a page's console fails the run. Screenshots go to OUT (default build/web-test).
//
//   node tests/web/browser_test.mjs [SITE_DIR [OUT_DIR]]        (./dev test runs it)
//   node tests/web/browser_test.mjs --measure [SITE_DIR]        the figures: menu time, frame costs
//   node tests/web/browser_test.mjs --measure --native BIN [SITE_DIR]
//                                   and the same frames played natively by BIN (the release
//                                   build's groundwork) in turn with the page, three times each
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { Browser, serve } from './cdp.mjs';

//   node tests/web/browser_test.mjs --replay SCENE TIMELINE FRAMES PATH... [--site DIR]
//                                   plays assets/timelines/TIMELINE for FRAMES frames in the page
//                                   and prints the dump of PATH... as `run --dump` does
const args = process.argv.slice(2);
const measure = args[0] === '--measure';
if (measure) args.shift();
let native = null;
if (measure && args[0] === '--native') native = path.resolve(args.splice(0, 2)[1]);
let replay = null;
if (args[0] === '--replay') {
  const at = args.indexOf('--site');
  const siteDir = at >= 0 ? args.splice(at, 2)[1] : 'build/web';
  const [, scene, timeline, frames, ...paths] = args;
  replay = { scene, timeline, frames: Number(frames), paths };
  args.length = 0;
  args.push(siteDir);
}
const site = path.resolve(args[0] || 'build/web');
const out = path.resolve(args[1] || 'build/web-test');
mkdirSync(out, { recursive: true });

// A phone of 2400x1080 pixels at 420 dpi: its CSS viewport at a device pixel ratio of 2.625.
const kRatio = 2.625;
const kViewports = [
  { name: '2400x1080', width: 914, height: 411, angle: 90, type: 'landscapePrimary' },
  { name: '1080x2400', width: 411, height: 914, angle: 0, type: 'portraitPrimary' },
];

const kRepo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
let passes = 0;
function check(ok, what) {
  if (ok) {
    ++passes;
    console.log(`ok: ${what}`);
  } else {
    ++failures;
    console.log(`FAILED: ${what}`);
  }
}

// A tab that records every error its console or its scripts report.
async function openTab(browser, viewport, before) {
  const page = await browser.newPage();
  page.errors = [];
  page.on((m) => {
    if (process.env.GW_WEB_VERBOSE && m.method === 'Runtime.consoleAPICalled')
      console.log(`  console.${m.params.type}: ${m.params.args.map((a) => a.value ?? a.description).join(' ')}`);
    if (m.method === 'Runtime.consoleAPICalled' && (m.params.type === 'error' || m.params.type === 'assert'))
      page.errors.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
    if (m.method === 'Runtime.exceptionThrown')
      page.errors.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
    if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error')
      page.errors.push(`${m.params.entry.text} ${m.params.entry.url || ''}`);
  });
  await page.send('Runtime.enable');
  await page.send('Log.enable');
  await page.send('Page.enable');
  await page.send('Emulation.setDeviceMetricsOverride', {
    width: viewport.width, height: viewport.height, deviceScaleFactor: viewport.ratio || kRatio, mobile: true,
    screenOrientation: { type: viewport.type, angle: viewport.angle },
  });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  if (before) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: before });
  return page;
}

async function open(page, url) {
  await page.send('Page.navigate', { url });
  await page.waitFor('typeof Module === "object" && Module.gwShownMs !== undefined', 60, 'the game to start')
    .catch((e) => { throw new Error(`${e.message}; the console said: ${page.errors.join(' | ')}`); });
  return page.evaluate('Module.gwShownMs');
}

const scene = (page) => page.evaluate('Module.ccall("gw_web_scene", "string")');
const frames = (page, n) => page.evaluate(
  `new Promise((done) => { let left = ${n}; const step = () => (--left > 0 ? requestAnimationFrame(step) : done(true)); requestAnimationFrame(step); })`);

async function dump(page, paths) {
  const text = await page.evaluate(
    `Module.ccall("gw_web_dump", "string", ["string"], [${JSON.stringify(JSON.stringify(paths))}])`);
  const value = JSON.parse(text);
  if (value.error) throw new Error(`dump ${paths}: ${value.error}`);
  return value;
}

// The centre of a widget in CSS pixels: its screen_rect is in the canvas's pixels from the
// bottom-left corner.
async function centre(page, widget) {
  const rect = (await dump(page, [widget]))[widget].screen_rect;
  const c = await page.evaluate(
    '({ w: canvas.width, h: canvas.height, cw: canvas.clientWidth, ch: canvas.clientHeight })');
  return {
    x: ((rect[0] + rect[2] / 2) * c.cw) / c.w,
    y: ((c.h - (rect[1] + rect[3] / 2)) * c.ch) / c.h,
    height: (rect[3] * c.ch) / c.h,
  };
}

const touch = (page, type, points) => page.send('Input.dispatchTouchEvent', {
  type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 })),
});

async function tap(page, at) {
  await touch(page, 'touchStart', [at]);
  await frames(page, 3);
  await touch(page, 'touchEnd', []);
  await frames(page, 3);
}

async function screenshot(page, name) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  writeFileSync(path.join(out, name), Buffer.from(data, 'base64'));
}

async function storeEntries(page) {
  return JSON.parse(await page.evaluate('Module.ccall("gw_web_store_entries", "string")'));
}

// The page is hidden (as when the player switches away): the game pauses and the store goes to
// IndexedDB.
async function hide(page) {
  const before = await page.evaluate('Module.gwSyncs || 0');
  await page.evaluate(`Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange')); true`);
  await page.waitFor(`(Module.gwSyncs || 0) > ${before}`, 30, 'the store to reach IndexedDB');
}

async function playThrough(browser, url, viewport, first) {
  const page = await openTab(browser, viewport);
  const shown = await open(page, url);
  console.log(`${viewport.name}: the menu shows ${Math.round(shown)} ms after opening`);
  await page.waitFor('Module.ccall("gw_web_scene", "string") === "giris"', 30, 'the menu');
  await frames(page, 5);
  await screenshot(page, `menu-${viewport.name}.png`);
  const fullShown = 'getComputedStyle(document.getElementById("full")).display';
  const fullAtMenu = await page.evaluate(fullShown);
  const atMenu = await storeEntries(page);
  const size = await page.evaluate('[canvas.width, canvas.height]');
  check(Math.abs(size[0] - viewport.width * kRatio) <= 1 && Math.abs(size[1] - viewport.height * kRatio) <= 1,
    `${viewport.name}: the canvas fills the page at the device's pixels (${size})`);

  // Tilt: the motion sensor, turned to the screen (landscape: the device's -y is the screen's x),
  // reaches the accelerometer once a tap has asked for it. Right edge down by 30 degrees.
  await tap(page, { x: 5, y: viewport.height - 5 });
  const tilt = viewport.angle ? { x: 0, y: 4.903, z: 8.492 } : { x: -4.903, y: 0, z: 8.492 };
  await page.evaluate(`window.dispatchEvent(new DeviceMotionEvent('devicemotion',
    { accelerationIncludingGravity: ${JSON.stringify(tilt)} })); true`);
  const g = JSON.parse(await page.evaluate('Module.ccall("gw_web_acceleration", "string")'));
  check(Math.abs(g[0] - 0.5) < 0.01 && Math.abs(g[1]) < 0.01 && Math.abs(g[2] + 0.866) < 0.01,
    `${viewport.name}: tilted right, the accelerometer reads ${g}`);

  // Turned the other way: the canvas and the layout follow at once.
  const play = await centre(page, 'Canvas/Play#UiButton');
  const turned = { width: viewport.height, height: viewport.width };
  await page.send('Emulation.setDeviceMetricsOverride', {
    ...turned, deviceScaleFactor: kRatio, mobile: true,
    screenOrientation: { type: viewport.angle ? 'portraitPrimary' : 'landscapePrimary', angle: 90 - viewport.angle },
  });
  await frames(page, 5);
  const turnedSize = await page.evaluate('[canvas.width, canvas.height]');
  const turnedPlay = await centre(page, 'Canvas/Play#UiButton');
  check(Math.abs(turnedSize[0] - turned.width * kRatio) <= 1 && Math.abs(turnedPlay.x - play.x) > 1,
    `${viewport.name}: turned, the canvas (${turnedSize}) and the layout follow`);
  await page.send('Emulation.setDeviceMetricsOverride', {
    width: viewport.width, height: viewport.height, deviceScaleFactor: kRatio, mobile: true,
    screenOrientation: { type: viewport.type, angle: viewport.angle },
  });
  await frames(page, 5);

  // Play offers the two sites' vehicles; the first opens "insaat".
  await tap(page, await centre(page, 'Canvas/Play#UiButton'));
  await frames(page, 5);
  await tap(page, await centre(page, 'Canvas/VehiclePanel/Site1#UiButton'));
  await page.waitFor('Module.ccall("gw_web_scene", "string").startsWith("insaat")', 30, 'the crane site');
  check((await scene(page)).startsWith('insaat'), `${viewport.name}: taps on Play and the first site open the crane site`);
  await frames(page, 5);
  const fullAtSite = await page.evaluate(fullShown);
  check(fullAtMenu === 'block' && fullAtSite === 'none',
    `${viewport.name}: the full-screen button is offered on the menu, not over a site's joystick (${fullAtMenu}, ${fullAtSite})`);
  await tap(page, await centre(page, 'MenuCanvas/CraneCompact#UiButton'));
  await tap(page, await centre(page, 'canvasCompact/Power#UiButton'));
  await tap(page, await centre(page, 'canvasCompact/Hook#UiButton'));
  await frames(page, 5);

  // Boom up: a touch held on the arm joystick, pushed up by half its size.
  const boom = 'Carrier/Crane/RotCrane/ArrowUp';
  const before = (await dump(page, [boom]))[boom].local_euler[0];
  const stick = await centre(page, 'canvasCompact/Vincana#OnScreenJoystick');
  await touch(page, 'touchStart', [stick]);
  await frames(page, 2);
  await touch(page, 'touchMove', [{ x: stick.x, y: stick.y - stick.height / 2 }]);
  await frames(page, 20);
  await screenshot(page, `crane-${viewport.name}.png`);
  await touch(page, 'touchEnd', []);
  await frames(page, 3);
  const after = (await dump(page, [boom]))[boom].local_euler[0];
  // Up is a negative pitch: the angle goes from 0 to below 360.
  const raised = ((before - after + 360) % 360);
  check(raised > 2 && raised < 90, `${viewport.name}: the held joystick raised the boom by ${raised.toFixed(1)} degrees`);

  // A flush the game makes while it plays reaches IndexedDB without the page being hidden (a
  // tab that is killed never is). The first pass has changes pending: the site wrote keys.
  if (first) {
    const syncs = await page.evaluate('Module.gwSyncs || 0');
    const flushed = await page.evaluate('Module.ccall("gw_web_store_flush", "number")');
    const synced = await page.waitFor(`(Module.gwSyncs || 0) > ${syncs}`, 10, 'a write to IndexedDB')
      .then(() => true, () => false);
    check(flushed === 1 && synced, `${viewport.name}: a flush while the game plays reaches IndexedDB`);
  }

  // What was flushed is there after a reload.
  await hide(page);
  const kept = await storeEntries(page);
  await page.evaluate('window.gwBeforeReload = true');
  await page.send('Page.reload');
  await page.waitFor('!window.gwBeforeReload && typeof Module === "object" && Module.gwShownMs !== undefined',
    60, 'the game to start again');
  const reloaded = await storeEntries(page);
  const changed = Object.keys(kept).filter((k) => kept[k] !== atMenu[k]);
  check(changed.length > 0 || !first, `${viewport.name}: playing the site wrote to the store (${changed.join(', ')})`);
  check(JSON.stringify(reloaded) === JSON.stringify(kept),
    `${viewport.name}: the store is the same after a reload (${Object.keys(kept).length} keys)`);
  check(page.errors.length === 0, `${viewport.name}: no errors in the console${page.errors.length ? ': ' + page.errors.join(' | ') : ''}`);
  return { fresh: atMenu, played: kept, changed };
}

async function run() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = Browser.launch();
  try {
    const version = await browser.send('Browser.getVersion');
    console[replay ? "error" : "log"](`browser: ${version.product}`);
    if (measure) return await measureFigures(browser, url);
    if (replay) {
      const page = await openTab(browser, { width: 640, height: 360, angle: 90, type: 'landscapePrimary' });
      const query = new URLSearchParams({ scene: replay.scene, timeline: replay.timeline, frames: String(replay.frames) });
      await open(page, `${url}?${query}`);
      await page.waitFor('Module.gwDone === true', 3600, 'the timeline to end');
      console.log(JSON.stringify(await dump(page, replay.paths), null, 2));
      process.exitCode = page.errors.length ? 1 : 0;
      if (page.errors.length) console.error(`errors: ${page.errors.join(' | ')}`);
      return;
    }
    // The first pass starts from an empty profile: what the site writes is its change.
    const store = await playThrough(browser, url, kViewports[0], true);
    await playThrough(browser, url, kViewports[1], false);
    const played = await openTab(browser, kViewports[0]);
    await open(played, url);
    const stored = await storeEntries(played);

    // No WebGL 2: a plain message, and the game is not loaded.
    const bare = await openTab(browser, kViewports[0],
      'HTMLCanvasElement.prototype.getContext = function () { return null; };');
    await bare.send('Page.navigate', { url });
    await bare.waitFor('document.readyState === "complete"', 30, 'the page');
    await sleep(300);
    check(await bare.evaluate('getComputedStyle(document.getElementById("nogl")).display === "block" && typeof Module._gw_web_scene !== "function"'),
      'without WebGL 2 the page says so and loads no game');
    await screenshot(bare, 'no-webgl2.png');

    // IndexedDB refuses: the page says so, the game starts from a fresh store, and what IndexedDB
    // held is still there for the next visit.
    const blocked = await openTab(browser, kViewports[0],
      'IDBFactory.prototype.open = function () { throw new Error("blocked for the test"); };');
    await open(blocked, url);
    check(await blocked.evaluate('document.getElementById("notice").style.display === "block"'),
      'a store that cannot be opened is reported on the page');
    const fresh = await storeEntries(blocked);
    check(store.changed.every((k) => fresh[k] === store.fresh[k]) && (await scene(blocked)) === 'giris',
      'and the game runs from a fresh store');
    await screenshot(blocked, 'store-blocked.png');
    const again = await openTab(browser, kViewports[0]);
    await open(again, url);
    check(JSON.stringify(await storeEntries(again)) === JSON.stringify(stored), 'and the old store is kept');
    check(again.errors.length === 0, `no errors in the console${again.errors.length ? ': ' + again.errors.join(' | ') : ''}`);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`web: ${passes} passed, ${failures} failed`);
  process.exitCode = failures ? 1 : 0;
}

// The figures for the README: the time to the menu, and the game's logic per frame (the engine's
// frame less its drawing, as `play` prints "game") over frames 601 to 1200 of crane-demo.txt on
// the crane site, the frames that the native figure comes from:
//   groundwork play insaat --timeline assets/timelines/crane-demo.txt --seconds 10 (and 20)
// The first 600 frames are the warm-up: the page's WebAssembly starts in the browser's baseline
// compiler and its hot code is compiled again, optimised, while it runs. The figure is the
// difference of two runs of the same timeline, 600 and 1200 frames long, so both builds take the
// same steps from the same state. The server sends the cross-origin isolation headers, so that
// performance.now() (the engine's clock in the page) is precise to 5 us.
async function measureFigures(browser, url) {
  const page = await openTab(browser, kViewports[0]);
  const shown = [];
  for (let i = 0; i < 3; ++i) shown.push(await open(page, url));
  console.log(`menu shown after: ${shown.map((s) => Math.round(s)).join(', ')} ms`);
  const runs = [];
  for (const n of [600, 1200]) runs.push(await measureRun(browser, url, n));
  const [a, b] = runs;
  const logic = (b.frames * b.game_ms - a.frames * a.game_ms) / (b.frames - a.frames);
  console.log(`crane-demo.txt, frames 1-${a.frames}: logic ${a.game_ms.toFixed(4)} ms per frame (warm-up)`);
  console.log(`crane-demo.txt, frames ${a.frames + 1}-${b.frames}: logic ${logic.toFixed(4)} ms per frame`);
  // The mean follows the machine's load; the median frame of the same frames (of the longer run)
  // hardly does, and is what to compare builds by.
  console.log(`crane-demo.txt, frames ${a.frames + 1}-${b.frames}: logic median ${b.late_median_game_ms.toFixed(4)} ms per frame`);
  console.log(`crane-demo.txt, frames 1-${b.frames}: drawing ${b.scene_ms.toFixed(2)} ms (3D pass) and ${b.ui_ms.toFixed(2)} ms (widgets) per frame`);
  if (native) {
    // The machine's load moves both figures: the native build and the page are taken in turn,
    // and each page's figure is compared with the native one just before it.
    const ratios = [];
    for (let i = 0; i < 3; ++i) {
      const n = nativeMedian(native);
      const w = (await measureRun(browser, url, 1200)).late_median_game_ms;
      ratios.push(w / n);
      console.log(`in turn ${i + 1}: logic median ${n.toFixed(4)} ms natively, ${w.toFixed(4)} ms in the page: ${(w / n).toFixed(2)} times`);
    }
    ratios.sort((x, y) => x - y);
    console.log(`the page against the native build: ${ratios[1].toFixed(2)} times (the middle of the three)`);
  }
  process.exitCode = page.errors.length || runs.some((r) => r.errors.length) ? 1 : 0;
  if (page.errors.length) console.log(`errors: ${page.errors.join(' | ')}`);
}

// The native release build's median logic over frames 601-1200 of crane-demo.txt, as `play`
// prints it, under a virtual X server with software GL.
function nativeMedian(binary) {
  const store = mkdtempSync(path.join(tmpdir(), 'gw-native-'));
  try {
    const r = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', 'env', 'LIBGL_ALWAYS_SOFTWARE=1',
      binary, 'play', 'insaat', '--timeline', path.join(kRepo, 'assets/timelines/crane-demo.txt'),
      '--seconds', '20', '--store', store, '--size', '1280x720'], { encoding: 'utf8' });
    const text = `${r.stdout || ''}${r.stderr || ''}${r.error ? r.error.message : ''}`;
    const m = /game median ([0-9.]+) ms/.exec(text);
    if (!m) throw new Error(`${binary} play printed no "game median": ${text.trim().split('\n').pop()}`);
    return Number(m[1]);
  } finally {
    rmSync(store, { recursive: true, force: true });
  }
}

// The frame costs of `frames` frames of crane-demo.txt in a fresh tab. The logic's cost does not
// depend on the canvas: a small one at a ratio of 1 keeps software WebGL quick.
async function measureRun(browser, url, frames) {
  const tab = await openTab(browser, { width: 640, height: 360, angle: 90, type: 'landscapePrimary', ratio: 1 });
  const query = new URLSearchParams({ scene: 'insaat', timeline: 'crane-demo.txt', frames: String(frames) });
  await open(tab, `${url}?${query}`);
  await tab.waitFor('Module.gwDone === true', 600, 'the timeline to end');
  if (!(await tab.evaluate('crossOriginIsolated'))) console.log('warning: the page is not cross-origin isolated (timer precise to 100 us)');
  const costs = JSON.parse(await tab.evaluate('Module.ccall("gw_web_costs", "string", ["number"], [0])'));
  await tab.send('Page.close').catch(() => {});
  return { ...costs, errors: tab.errors };
}

run().catch((e) => {
  console.error(`browser test: ${e.stack || e}`);
  process.exit(1);
});
