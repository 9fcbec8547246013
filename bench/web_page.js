// The browser page's size and speed beside the trivial SDL2 page (bench/web_rect.cpp,
// built the same way): the first load in gzip bytes, the time to the first drawn
// frame, and CPU per frame on the first screen and (the game) on the play screen
// while turns run, in headless Chromium as a 412x915 phone at 2.625 device pixels
// per CSS pixel. Each run is a first visit (a fresh profile); the two pages take
// turns, which goes first alternating.
//
// usage: node web_page.js GAME_SITE_DIR RECT_SITE_DIR [RUNS]   (PUPPETEER_CHROMIUM: the browser)
// Prints each run, then the medians as a Markdown table; exits 1 when the game's
// first load is over its budget.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {launch} = require('../web/test/chromium');

const [gameSite, rectSite, runsText] = process.argv.slice(2);
const RUNS = Number(runsText || 7);
const BUDGET_BYTES = 3 * 1000 * 1000;
// CPU is measured over this window, from SETTLE_MS after the first drawn frame on.
const SETTLE_MS = 2000;
const WINDOW_MS = 5000;
const CLOCK_TICKS = Number(childProcess.execSync('getconf CLK_TCK')) || 100;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// In the page before its scripts: the time of the first WebGL clear or draw, and
// counts of animation frames and of those that drew.
function instrument() {
  window.benchFrames = 0;
  window.benchDrawnFrames = 0;
  window.benchFirstDraw = null;
  let drew = false;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((t) => {
    window.benchFrames++;
    drew = false;
    callback(t);
    if (drew) window.benchDrawnFrames++;
  });
  for (const context of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!context) continue;
    for (const call of ['clear', 'drawArrays', 'drawElements']) {
      const original = context.prototype[call];
      context.prototype[call] = function(...args) {
        if (window.benchFirstDraw === null) window.benchFirstDraw = performance.now();
        drew = true;
        return original.apply(this, args);
      };
    }
  }
}

// Seconds of CPU (user and system) of the browser and every process under it.
function browserCpuSeconds(rootPid) {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch (e) {
      continue;  // ended meanwhile
    }
    // The fields after the command's closing parenthesis: state ppid ... utime stime.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(entry), Number(fields[1]));
    ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p) || 0) if (p === rootPid) return true;
    return false;
  };
  let total = 0;
  for (const [pid, t] of ticks) if (inTree(pid)) total += t;
  return total / CLOCK_TICKS;
}

// The gzip bytes (level 6, as web servers compress on the fly) of the site's files
// that the page loaded.
function gzipBytes(site, urls) {
  let total = 0;
  for (const url of urls) {
    const file = path.join(site, decodeURIComponent(new URL(url).pathname) || '/');
    const local = fs.statSync(file).isDirectory() ? path.join(file, 'index.html') : file;
    total += zlib.gzipSync(fs.readFileSync(local), {level: 6}).length;
  }
  return total;
}

// CPU per animation frame while `during` runs (at least WINDOW_MS): the page's
// scripts (its JavaScript and wasm), its main thread, and the whole browser (the
// GPU process draws WebGL); and how many frames ran and drew.
async function cpuPerFrame(page, devtools, browser, during) {
  const sample = async () => {
    const {metrics} = await devtools.send('Performance.getMetrics');
    const [frames, drawn] = await page.evaluate(() => [window.benchFrames, window.benchDrawnFrames]);
    return {frames, drawn,
            task: metrics.find((m) => m.name === 'TaskDuration').value,
            script: metrics.find((m) => m.name === 'ScriptDuration').value,
            cpu: browserCpuSeconds(browser.process().pid)};
  };
  const before = await sample();
  await during();
  const after = await sample();
  const frames = after.frames - before.frames;
  return {
    frames,
    drawnFrames: after.drawn - before.drawn,
    scriptMsPerFrame: (1000 * (after.script - before.script)) / frames,
    mainMsPerFrame: (1000 * (after.task - before.task)) / frames,
    browserMsPerFrame: (1000 * (after.cpu - before.cpu)) / frames,
  };
}

// Taps the object `name` of the game's dump where it is drawn; false when it is not shown.
async function tap(page, name) {
  const d = await page.evaluate(() => (window.kovraDump ? window.kovraDump() : null));
  const entry = d && d.layout[name];
  if (!entry) return false;
  const [x, y, w, h] = entry.box;
  const v = d.viewport;
  await page.touchscreen.tap(((x + w / 2) * v.scale + v.x) / v.devicePixelRatio,
                             ((y + h / 2) * v.scale + v.y) / v.devicePixelRatio);
  return true;
}

// Taps `name` until the game shows `screen`.
async function tapInto(page, name, screen) {
  const end = Date.now() + 60000;
  while ((await page.evaluate(() => window.kovraDump && window.kovraDump().screen)) !== screen) {
    if (Date.now() > end) throw new Error(`tapping ${name} never led to ${screen}`);
    await tap(page, name);
    await sleep(400);
  }
}

// The game's play screen while turns run: a square tapped every 0.6 s.
async function playWindow(page, devtools, browser) {
  await tapInto(page, 'PanStart', 'GameMenu');
  await tapInto(page, 'BtnPlayStartClick', 'GamePlay');
  await sleep(SETTLE_MS);
  while (await tap(page, 'BtnHideHelpClick')) await sleep(600);
  const cells = await page.evaluate(
      () => Object.keys(window.kovraDump().layout).filter((n) => /^BaseCell\d{6}$/.test(n)));
  return cpuPerFrame(page, devtools, browser, async () => {
    for (let i = 0; i * 600 < WINDOW_MS; ++i) {
      await tap(page, cells[(i * 7) % cells.length]);
      await sleep(600);
    }
  });
}

async function measure(page, browser, target) {
  const requested = new Set();
  page.on('response', (response) => {
    const url = response.url().split(/[?#]/)[0];
    if (response.ok() && url.startsWith(target.url)) requested.add(url);
  });
  await page.evaluateOnNewDocument(instrument);
  await page.emulate({
    viewport: {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true},
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 Mobile Safari/537.36',
  });
  const devtools = await page.target().createCDPSession();
  await devtools.send('Performance.enable');
  await page.goto(target.url);
  await page.waitForFunction(() => window.benchFirstDraw !== null, {timeout: 60000});
  const firstFrameMs = await page.evaluate(() => window.benchFirstDraw);
  await sleep(SETTLE_MS);
  const first = await cpuPerFrame(page, devtools, browser, () => sleep(WINDOW_MS));
  const result = {firstFrameMs, gzipBytes: gzipBytes(target.site, requested), ...first};
  if (target.plays) result.play = await playWindow(page, devtools, browser);
  return result;
}

async function run(target) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kovra-bench-'));
  const browser = await launch(profile);
  try {
    return await measure(await browser.newPage(), browser, target);
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// Starts web/serve.py on a free port for `site`; resolves with the server and its address.
function serve(site) {
  const server = childProcess.spawn(
      'python3', [path.join(__dirname, '..', 'web', 'serve.py'), site],
      {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (line) => {
      resolve({server, url: /http:\/\/127\.0\.0\.1:\d+\//.exec(String(line))[0]});
    });
    server.once('exit', () => reject(new Error(`the server of ${site} did not start`)));
  });
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

function report(results, loadBefore, loadAfter) {
  const figure = (name, key, digits) => {
    const game = median(results.game.map((r) => r[key]));
    const rect = median(results.rect.map((r) => r[key]));
    return `| ${name} | ${game.toFixed(digits)} | ${rect.toFixed(digits)} | ${(game / rect).toFixed(2)} |`;
  };
  console.log(`\n${RUNS} runs each, interleaved; medians. ${os.cpus().length} cores, load average ` +
              `${loadBefore.toFixed(2)} before, ${loadAfter.toFixed(2)} after.\n`);
  console.log('| figure | game | trivial SDL2 page | game / trivial |');
  console.log('|---|---:|---:|---:|');
  console.log(figure('first load, gzip bytes', 'gzipBytes', 0));
  console.log(figure('first drawn frame, ms', 'firstFrameMs', 0));
  console.log(figure('CPU per frame, page scripts (JavaScript and wasm), ms', 'scriptMsPerFrame', 3));
  console.log(figure('CPU per frame, page main thread, ms', 'mainMsPerFrame', 3));
  console.log(figure('CPU per frame, whole browser, ms', 'browserMsPerFrame', 3));
  console.log(figure(`animation frames in ${WINDOW_MS / 1000} s`, 'frames', 0));
  console.log(figure('of which drew', 'drawnFrames', 0));
  // The game's play screen while turns run, beside the trivial page's frames.
  const playing = results.game.map((r) => r.play);
  for (const [name, key, digits] of [['scripts', 'scriptMsPerFrame', 3],
                                     ['main thread', 'mainMsPerFrame', 3],
                                     ['whole browser', 'browserMsPerFrame', 3],
                                     ['animation frames', 'frames', 0],
                                     ['frames that drew', 'drawnFrames', 0]]) {
    const game = median(playing.map((p) => p[key]));
    const rect = median(results.rect.map((r) => r[key]));
    console.log(`| play screen, turns running: ${name} | ${game.toFixed(digits)} | ` +
                `${rect.toFixed(digits)} | ${(game / rect).toFixed(2)} |`);
  }
}

(async () => {
  // Puppeteer keeps no hold on node's event loop while it waits on the browser.
  setInterval(() => {}, 1000);
  const targets = {game: {site: gameSite, plays: true}, rect: {site: rectSite}};
  const servers = [];
  for (const target of Object.values(targets)) {
    const {server, url} = await serve(target.site);
    servers.push(server);
    target.url = url;
  }
  const loadBefore = os.loadavg()[0];
  const results = {game: [], rect: []};
  try {
    for (let i = 0; i < RUNS; ++i) {
      for (const name of i % 2 ? ['rect', 'game'] : ['game', 'rect']) {
        const r = await run(targets[name]);
        results[name].push(r);
        console.log(`run ${i + 1} ${name}: ${JSON.stringify(r)}`);
      }
    }
  } finally {
    for (const server of servers) server.kill();
  }
  report(results, loadBefore, os.loadavg()[0]);
  const largest = Math.max(...results.game.map((r) => r.gzipBytes));
  if (largest > BUDGET_BYTES) {
    console.log(`the game's first load is ${largest} gzip bytes, over ${BUDGET_BYTES}`);
    process.exit(1);
  }
  process.exit(0);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
