// The web page in Debian's chromium (through playwright-core), served on 127.0.0.1: the page's
// game against the Linux build's, byte for byte, headless; then the live page as a player
// has it. Run by `make test-web`: ZIXA_PAGE is the page's folder, ZIXA_LINUX the Linux build.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const {chromium} = require('playwright-core');
const {serve} = require('./server.js');

const PAGE = path.resolve(process.env.ZIXA_PAGE || '../../build-web/page');
const LINUX = path.resolve(process.env.ZIXA_LINUX || '../../build');
const CHROMIUM = process.env.ZIXA_CHROMIUM || '/usr/bin/chromium';
// The game's data files, as the page has them in its data/ folder.
const DATA_FILES = ['zixa.dat', 'zixa.dat.manifest', 'snd.dat', 'snd.dat.manifest',
                    ...Array.from({length: 10}, (_, i) => `mask${i}`)];
// Where the page's game keeps the high-score table and the player's settings.
const PAGE_TABLE = '/home/web_user/.local/share/zixa/zixa.hi';
const PAGE_SETTINGS = '/home/web_user/.config/zixa/zixa.cfg';
const GAME_TIMEOUT_MS = 180000;

let browser, site, fixtures;
const pageErrors = [];

test.before(async () => {
  fixtures = fs.mkdtempSync(path.join(os.tmpdir(), 'zixa-web-'));
  site = await serve([PAGE, fixtures]);
  browser = await chromium.launch({executablePath: CHROMIUM, args: ['--no-sandbox', '--autoplay-policy=document-user-activation-required']});
});
test.after(async () => {
  if (browser) await browser.close();
  if (site) site.server.close();
  fs.rmSync(fixtures, {recursive: true, force: true});
});

// ---- The Linux build, in a folder of its own (the table is kept beside the program) ----

function linuxFolder() {
  const dir = fs.mkdtempSync(path.join(fixtures, 'linux-'));
  fs.symlinkSync(path.join(LINUX, 'zixa'), path.join(dir, 'zixa'));
  fs.copyFileSync(path.join(LINUX, 'zixa.cfg'), path.join(dir, 'zixa.cfg'));
  fs.mkdirSync(path.join(dir, 'data'));
  for (const f of DATA_FILES) fs.symlinkSync(path.join(LINUX, 'data', f), path.join(dir, 'data', f));
  fs.mkdirSync(path.join(dir, 'home'));
  return dir;
}

function runLinux(dir, args) {
  const env = {...process.env, HOME: path.join(dir, 'home')};
  delete env.XDG_CONFIG_HOME;
  delete env.XDG_DATA_HOME;
  execFileSync('./zixa', args, {cwd: dir, env, stdio: ['ignore', 'ignore', 'pipe'], timeout: GAME_TIMEOUT_MS});
}

function linuxFile(dir, name) { return fs.readFileSync(path.join(dir, name)); }

// ---- The page ----

async function newContext(options = {}) {
  const context = await browser.newContext({viewport: {width: 1920, height: 1080}, ...options});
  context.on('page', watchErrors);
  return context;
}

function watchErrors(page) {
  page.on('pageerror', (e) => pageErrors.push(`${page.url()}: ${e.message}`));
}

function pageAddress(args) {
  return `${site.url}index.html${args.length ? '?args=' + args.map(encodeURIComponent).join('+') : ''}`;
}

async function openPage(context, args) {
  const page = await context.newPage();
  await page.goto(pageAddress(args));
  return page;
}

async function waitForExit(page) {
  await page.waitForFunction(() => window.zixa && window.zixa.exitCode !== null, null, {timeout: GAME_TIMEOUT_MS});
  return page.evaluate(() => window.zixa.exitCode);
}

// A file the page's game wrote, as a Buffer (null when there is none).
async function pageFile(page, name) {
  const b64 = await page.evaluate((n) => {
    const bytes = window.zixa.readFile(n);
    if (!bytes) return null;
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }, name);
  return b64 === null ? null : Buffer.from(b64, 'base64');
}

// The page's files against the Linux run's, byte for byte.
async function assertSameFiles(page, linuxDir, pairs) {
  for (const [pageName, linuxName] of pairs) {
    const got = await pageFile(page, pageName);
    assert.ok(got, `the page wrote no ${pageName}`);
    assert.ok(got.equals(linuxFile(linuxDir, linuxName)), `the page's ${pageName} differs from the Linux build's ${linuxName}`);
  }
}

function captureNames(dir, frames) {
  return frames.map((n) => `${dir}/frame-${String(n).padStart(6, '0')}.png`);
}

// ---- A script the tests did not choose: keys at random frames, from a seed ----

const SCRIPT_KEYS = ['ENTER', 'ENTER', 'UP', 'DOWN', 'LEFT', 'RIGHT', 'A', 'S', 'SPACE', 'LCTRL', 'ESC'];
function randomScript(seed, frames) {
  let x = seed >>> 0 || 1;
  const next = (n) => { x ^= x << 13; x >>>= 0; x ^= x >>> 17; x ^= x << 5; x >>>= 0; return x % n; };
  const lines = [`# random keys, seed ${seed}`];
  for (let f = 2 + next(60); f < frames; f += 1 + next(40)) {
    const key = SCRIPT_KEYS[next(SCRIPT_KEYS.length)];
    if (next(3) === 0) lines.push(`${f} tap ${key}`);
    else { const held = 2 + next(30); lines.push(`${f} down ${key}`, `${Math.min(f + held, frames)} up ${key}`); f += held; }
  }
  return lines.join('\n') + '\n';
}

// ---- Headless: the same game, frame for frame ----

test('headless, the demo gives the Linux build\'s trace, recording and captures', async () => {
  const frames = [1, 250, 1200, 5000, 15000, 30000];
  const args = ['--headless', '--autoplay', '--trace', 't.txt', '--record', 'r.txt', '--capture', 'c',
                '--capture-at', frames.join(',')];
  const linux = linuxFolder();
  runLinux(linux, args);
  const context = await newContext();
  const page = await openPage(context, args);
  assert.equal(await waitForExit(page), 0);
  const captures = captureNames('c', frames);
  await assertSameFiles(page, linux, [['t.txt', 't.txt'], ['r.txt', 'r.txt'], ...captures.map((c) => [c, c])]);
  fs.copyFileSync(path.join(linux, 'r.txt'), path.join(fixtures, 'demo.txt'));
  await context.close();
});

test('headless, a replayed recording gives the Linux table, and a second run after a reload sees it', async () => {
  if (!fs.existsSync(path.join(fixtures, 'demo.txt'))) {
    const linux = linuxFolder();
    runLinux(linux, ['--headless', '--autoplay', '--record', 'r.txt']);
    fs.copyFileSync(path.join(linux, 'r.txt'), path.join(fixtures, 'demo.txt'));
  }
  const args = ['--headless', '--script', 'demo.txt', '--trace', 't.txt', '--capture', 'c', '--capture-at', '2,9000,30395'];
  const linux = linuxFolder();
  fs.copyFileSync(path.join(fixtures, 'demo.txt'), path.join(linux, 'demo.txt'));
  const context = await newContext();
  const page = await openPage(context, args);
  for (const round of [1, 2]) {
    runLinux(linux, args);
    if (round === 2) await page.reload();
    assert.equal(await waitForExit(page), 0, `round ${round}`);
    await assertSameFiles(page, linux, [['t.txt', 't.txt'], [PAGE_TABLE, 'data/zixa.hi'],
                                        ...captureNames('c', [2, 9000, 30395]).map((c) => [c, c])]);
  }
  await context.close();
});

test('headless, scripts of random keys give the Linux build\'s traces and captures', async () => {
  const context = await newContext();
  for (let i = 0; i < 2; i++) {
    const seed = (Date.now() + i * 7919) % 1000000007;
    const frames = 5000;
    const name = `random-${seed}.txt`;
    const script = randomScript(seed, frames);
    fs.writeFileSync(path.join(fixtures, name), script);
    const shots = [1 + (seed % 997), 2000 + (seed % 1500), frames];
    const args = ['--headless', '--script', name, '--frames', String(frames), '--trace', 't.txt', '--capture', 'c',
                  '--capture-at', shots.join(',')];
    const linux = linuxFolder();
    fs.copyFileSync(path.join(fixtures, name), path.join(linux, name));
    runLinux(linux, args);
    const page = await openPage(context, args);
    assert.equal(await waitForExit(page), 0, `seed ${seed}`);
    try {
      // A game the keys ended early (QUIT) has no later pictures, on either side.
      const captures = captureNames('c', shots);
      const made = captures.filter((c) => fs.existsSync(path.join(linux, c)));
      await assertSameFiles(page, linux, [['t.txt', 't.txt'], ...made.map((c) => [c, c])]);
      for (const c of captures.filter((n) => !made.includes(n)))
        assert.equal(await pageFile(page, c), null, `the page wrote ${c}, which the Linux build did not`);
    } catch (e) {
      e.message += `\n(the script of seed ${seed}:\n${script})`;
      throw e;
    }
    await page.close();
  }
  await context.close();
});

// ---- Live: the page as a player has it ----

// The trace lines of a live run so far.
async function liveTrace(page) {
  const t = await pageFile(page, 't.txt');
  return t ? t.toString().trim().split('\n') : [];
}
async function lastFrame(page) {
  const lines = (await liveTrace(page)).filter((l) => / frame /.test(l));
  return lines.length ? lines[lines.length - 1] : '';
}
function field(line, name) {
  const m = new RegExp(` ${name}=(-?\\d+)`).exec(line);
  return m ? Number(m[1]) : NaN;
}
async function waitForFrames(page, n) {
  await page.waitForFunction((k) => window.zixa.frames >= k, n, {timeout: 30000});
}
// Holds a key for a few frames, as a player's key is held.
async function hold(page, key, ms = 60) {
  await page.keyboard.down(key);
  await page.waitForTimeout(ms);
  await page.keyboard.up(key);
}
async function waitForMenu(page) {
  await page.waitForFunction(() => window.zixa.frames > 0, null, {timeout: 30000});
  for (let i = 0; i < 100 && !/ frame menu /.test(await lastFrame(page)); i++) {
    await hold(page, 'Enter');
    await page.waitForTimeout(100);
  }
  assert.match(await lastFrame(page), / frame menu /);
}

// How soon the first frame comes and how many frames a second follow are figures of this machine's
// load, printed here and measured by figures.js; what the page fetches before its first frame is not.
test('live, the first frame comes after at most 1.5 MB fetched', async () => {
  const context = await newContext();
  const page = await context.newPage();
  const before = site.stats.requests.length;
  await page.goto(pageAddress([]));
  await waitForFrames(page, 1);
  const {firstFrame, origin} = await page.evaluate(() => ({firstFrame: window.zixa.firstFrameAt, origin: performance.timeOrigin}));
  const firstFrameClock = origin + firstFrame;
  const bytes = site.stats.requests.slice(before).filter((r) => r.at <= firstFrameClock).reduce((s, r) => s + r.bytes, 0);
  console.log(`first frame after ${firstFrame.toFixed(0)} ms, ${bytes} bytes fetched before it`);
  assert.ok(bytes <= 1.5 * 1024 * 1024, `${bytes} bytes were fetched before the first frame`);

  await waitForFrames(page, 100);
  const f0 = await page.evaluate(() => window.zixa.frames);
  await page.waitForTimeout(3000);
  const fps = ((await page.evaluate(() => window.zixa.frames)) - f0) / 3;
  console.log(`${fps.toFixed(1)} frames a second`);

  // The picture at a whole-number scale, sharp, centred: 4x in a 1920 x 1080 window.
  const look = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    return {w: r.width, h: r.height, x: r.left, y: r.top, rendering: getComputedStyle(c).imageRendering};
  });
  assert.equal(look.w, 1280);
  assert.equal(look.h, 960);
  assert.equal(look.x, (1920 - 1280) / 2);
  assert.equal(look.rendering, 'pixelated');
  await page.setViewportSize({width: 1000, height: 800});
  await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width !== 1280, null,
                             {timeout: 5000}).catch(() => {});
  assert.equal(await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width), 960,
               'a 1000 x 800 window shows the picture at 3x');
  await context.close();
});

test('live, keys move the menu, P pauses and resumes, a key wakes the sound and the mix is not silent', async () => {
  const context = await newContext();
  const page = await openPage(context, ['--trace', 't.txt']);
  assert.equal(await page.evaluate(() => window.zixa.audio.state), 'suspended');
  await waitForMenu(page);
  assert.equal(await page.evaluate(() => window.zixa.audio.state), 'running');

  const cursor = field(await lastFrame(page), 'cursor');
  await hold(page, 'ArrowDown');
  await page.waitForTimeout(100);
  assert.equal(field(await lastFrame(page), 'cursor'), cursor + 1, 'Down moves the menu');
  await hold(page, 'ArrowUp');
  await page.waitForTimeout(100);
  assert.equal(field(await lastFrame(page), 'cursor'), cursor, 'Up moves it back');
  // A quick tap, down and up before the game has read the keys, is seen too.
  await page.keyboard.press('ArrowDown');
  await page.waitForTimeout(100);
  assert.equal(field(await lastFrame(page), 'cursor'), cursor + 1, 'a quick tap of Down moves the menu');
  await page.keyboard.press('ArrowUp');
  await page.waitForTimeout(100);
  assert.equal(field(await lastFrame(page), 'cursor'), cursor, 'a quick tap of Up moves it back');

  // The mix heard: the loudest sample of the output over a second of keys and music.
  let peak = 0;
  for (let i = 0; i < 20; i++) {
    if (i % 5 === 0) await hold(page, i % 10 === 0 ? 'ArrowDown' : 'ArrowUp');
    peak = Math.max(peak, await page.evaluate(() => {
      const a = new Float32Array(window.zixa.analyser.fftSize);
      window.zixa.analyser.getFloatTimeDomainData(a);
      return a.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
    }));
    await page.waitForTimeout(50);
  }
  console.log(`the mix's peak: ${peak.toFixed(3)}`);
  assert.ok(peak > 0.01, `the page's sound is silent (peak ${peak})`);

  await hold(page, 'p');
  await page.waitForTimeout(200);
  const paused = await page.evaluate(() => window.zixa.frames);
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => window.zixa.frames), paused, 'P pauses');
  await hold(page, 'p');
  await page.waitForTimeout(300);
  assert.ok((await page.evaluate(() => window.zixa.frames)) > paused + 10, 'P again resumes');
  await context.close();
});

// The game's frame count, still when the game stands still.
async function frameCount(page) { return page.evaluate(() => window.zixa.frames); }
async function assertStandsStill(page, what) {
  await page.waitForTimeout(200);
  const still = await frameCount(page);
  const traced = await lastFrame(page);
  await page.waitForTimeout(500);
  assert.equal(await frameCount(page), still, what);
  assert.equal(await lastFrame(page), traced, `${what}: the trace goes on`);
  return still;
}
async function waitForGoingOn(page, from, what) {
  await page.waitForFunction((f) => window.zixa.frames > f + 10, from, {timeout: 5000, polling: 50})
    .catch(() => assert.fail(what));
}

test('live, the game pauses while the page has lost the focus or is hidden, and goes on when it is back', async () => {
  const context = await newContext();
  const page = await openPage(context, ['--trace', 't.txt']);
  await waitForMenu(page);
  // Playwright lets every page of a headless browser keep the focus; this one's focus is the
  // browser's, as a player's window has it.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setFocusEmulationEnabled', {enabled: false});
  await page.bringToFront();
  await page.waitForFunction(() => document.hasFocus(), null, {timeout: 5000, polling: 50});
  await waitForGoingOn(page, await frameCount(page), 'the game runs while the page has the focus');

  // Another tab in front: the page loses the focus.
  const other = await context.newPage();
  await other.goto('about:blank');
  await other.bringToFront();
  await page.waitForFunction(() => !document.hasFocus(), null, {timeout: 5000, polling: 50});
  let still = await assertStandsStill(page, 'the game pauses when the page loses the focus');
  await page.bringToFront();
  await page.waitForFunction(() => document.hasFocus(), null, {timeout: 5000, polling: 50});
  await waitForGoingOn(page, still, 'the game goes on when the page has the focus again');
  await other.close();

  // Hidden (a minimised window): the browser's word for it, as a headless browser never hides a page.
  const setHidden = (hidden) => page.evaluate((h) => {
    if (h) {
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
    } else {
      delete document.visibilityState;
      delete document.hidden;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  still = await assertStandsStill(page, 'the game pauses while the page is hidden');
  await setHidden(false);
  await waitForGoingOn(page, still, 'the game goes on when the page shows again');
  await context.close();
});

test('live, a double click on the picture takes the full screen and back', async () => {
  const context = await newContext();
  const page = await openPage(context, []);
  await waitForFrames(page, 5);
  // The shipped setting is full screen: the page takes it at the first key.
  await hold(page, 'Enter');
  await page.waitForFunction(() => document.fullscreenElement !== null, null, {timeout: 5000});
  await waitForFrames(page, (await frameCount(page)) + 30);
  await page.dblclick('#screen');
  await page.waitForFunction(() => document.fullscreenElement === null, null, {timeout: 5000})
    .catch(() => assert.fail('a double click leaves the full screen'));
  await waitForFrames(page, (await frameCount(page)) + 30);
  await page.dblclick('#screen');
  await page.waitForFunction(() => document.fullscreenElement !== null, null, {timeout: 5000})
    .catch(() => assert.fail('a double click takes the full screen'));
  await context.close();
});

test('live, Alt+Enter takes the full screen and back, and its setting outlives a reload', async () => {
  const context = await newContext();
  const page = await openPage(context, []);
  await waitForFrames(page, 5);
  // The shipped setting is full screen: the page takes it at the first key.
  await hold(page, 'Enter');
  await page.waitForFunction(() => document.fullscreenElement !== null, null, {timeout: 5000});
  await waitForFrames(page, (await page.evaluate(() => window.zixa.frames)) + 30);
  await page.keyboard.down('Alt');
  await hold(page, 'Enter', 100);
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.fullscreenElement === null, null, {timeout: 5000});
  const settings = await pageFile(page, PAGE_SETTINGS);
  assert.ok(settings, 'no settings file was kept');
  assert.match(settings.toString(), /^windowed = 1$/m);

  await page.reload();
  await waitForFrames(page, 5);
  await hold(page, 'Enter');
  await waitForFrames(page, 30);
  assert.equal(await page.evaluate(() => document.fullscreenElement), null, 'the window stays a window');
  assert.match((await pageFile(page, PAGE_SETTINGS)).toString(), /^windowed = 1$/m);
  await page.keyboard.down('Alt');
  await hold(page, 'Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.fullscreenElement !== null, null, {timeout: 5000});
  await context.close();
});

test('live, the canvas after 600 frames is the Linux build\'s picture of that frame, pixel for pixel', async () => {
  const frame = 600;
  const linux = linuxFolder();
  runLinux(linux, ['--headless', '--frames', String(frame), '--capture', 'c', '--capture-at', String(frame)]);
  const png = linuxFile(linux, captureNames('c', [frame])[0]).toString('base64');
  const context = await newContext();
  const page = await openPage(context, ['--frames', String(frame)]);
  assert.equal(await waitForExit(page), 0);
  const differing = await page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const ref = document.createElement('canvas');
    ref.width = 320;
    ref.height = 240;
    const rc = ref.getContext('2d');
    rc.drawImage(img, 0, 0);
    const want = rc.getImageData(0, 0, 320, 240).data;
    const got = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 240).data;
    let n = 0;
    for (let i = 0; i < want.length; i += 4)
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2] || got[i + 3] !== 255) n++;
    return n;
  }, png);
  assert.equal(differing, 0, `${differing} pixels differ`);
  await context.close();
});

test('live, QUIT ends the game with 0 and the page says so', async () => {
  const context = await newContext();
  const page = await openPage(context, ['--trace', 't.txt']);
  await waitForMenu(page);
  assert.equal(await page.evaluate(() => document.getElementById('notice').hidden), true);
  for (let i = 0; i < 10 && field(await lastFrame(page), 'cursor') !== 5; i++) {
    await hold(page, 'ArrowDown');
    await page.waitForTimeout(100);
  }
  assert.equal(field(await lastFrame(page), 'cursor'), 5);
  await hold(page, 'Enter');
  assert.equal(await waitForExit(page), 0);
  assert.equal(await page.evaluate(() => document.getElementById('notice').hidden), false);
  assert.match(await page.textContent('#notice-text'), /ended/);
  assert.ok(await page.isVisible('#again'));
  await context.close();
});

test('a start-up failure is shown on the page', async () => {
  const context = await newContext();
  const page = await openPage(context, ['--scale', '9']);
  assert.equal(await waitForExit(page), 2);
  assert.equal(await page.evaluate(() => document.getElementById('notice').hidden), false);
  assert.match(await page.textContent('#notice-detail'), /--scale takes a whole number from 1 to 4/);
  await context.close();
});

test('nothing was thrown in any page', () => {
  assert.deepEqual(pageErrors, []);
});
