// The built page in headless Chromium, at three phone shapes with touch: start-up,
// menu, play, a turn on its side and back, a tap that changes the board, then a
// reload that resumes the same game; and the page served by its service worker
// once the server is gone.
//
// usage: node page_test.js SITE_DIR OUT_DIR   (PUPPETEER_CHROMIUM: the browser;
//        KOVRA_SERVER: kovra-server's program, KOVRA_DATABASE: its connection string)
// Serves SITE_DIR on loopback with web/serve.py for as long as the checks need it.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const os = require('os');
const {launch} = require('./chromium');

const [siteDir, outDir] = process.argv.slice(2);
let siteUrl = '';
const SHAPES = [
  {name: '360x800', width: 360, height: 800, deviceScaleFactor: 3},
  {name: '412x915', width: 412, height: 915, deviceScaleFactor: 2.625},
  {name: '390x844', width: 390, height: 844, deviceScaleFactor: 3},
];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function dump(page) {
  return page.evaluate(() => (window.kovraDump ? window.kovraDump() : null));
}

// Polls the dump until `test` holds; returns that dump.
async function waitForDump(page, test, what, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const d = await dump(page).catch(() => null);
    if (d && test(d)) return d;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what} (screen ${d && d.screen})`);
    await sleep(100);
  }
}

// The CSS pixel at the middle of object `name` as last drawn.
function centre(d, name) {
  const entry = d.layout[name];
  if (!entry) throw new Error(`'${name}' is not shown on ${d.screen}`);
  const [x, y, w, h] = entry.box;
  const v = d.viewport;
  return {x: ((x + w / 2) * v.scale + v.x) / v.devicePixelRatio,
          y: ((y + h / 2) * v.scale + v.y) / v.devicePixelRatio};
}

async function tap(page, name) {
  const at = centre(await dump(page), name);
  await page.touchscreen.tap(at.x, at.y);
}

// Taps `name` until the dump shows `test` (a screen frees its taps after a while).
async function tapUntil(page, name, test, what) {
  const end = Date.now() + 30000;
  for (;;) {
    const d = await dump(page);
    if (test(d)) return d;
    if (Date.now() > end) throw new Error(`tapping ${name} never led to ${what}`);
    if (d.layout[name]) await tap(page, name);
    await sleep(400);
  }
}

async function setHidden(page, hidden) {
  await page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', {value, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const still = (d) => d.screen === 'GamePlay' && d.board && d.IsPlayMoving === false;
const figures = (d) => JSON.stringify({board: d.board, play: d.ClsData.GamePlayCurr});

// Start-up to a still board, the first game's help closed.
async function openBoard(page) {
  await waitForDump(page, (d) => d.screen === 'Logo', 'the start-up screen');
  await tapUntil(page, 'PanStart', (d) => d.screen === 'GameMenu', 'the menu');
  await tapUntil(page, 'BtnPlayStartClick', (d) => d.screen === 'GamePlay', 'the board');
  let d = await settled(page);
  while (d.layout.BtnHideHelpClick) {
    await tap(page, 'BtnHideHelpClick');
    d = await settled(page);
  }
  return d;
}

// The board once it has stayed still for a second and a half: the opening turn,
// and the help the first game opens after it, have come and gone.
async function settled(page) {
  let last = await waitForDump(page, still, 'a still board', 60);
  let since = Date.now();
  while (Date.now() - since < 1500) {
    await sleep(100);
    const d = await waitForDump(page, still, 'a still board', 60);
    if (figures(d) !== figures(last) || !!d.layout.BtnHideHelpClick !== !!last.layout.BtnHideHelpClick) {
      since = Date.now();
    }
    last = d;
  }
  return last;
}

// A tap on each square in turn until the board has changed and the game has a
// score (the game resumes only a game that scored more than 2).
async function tapChangingTheBoard(page, before) {
  const cells = Object.keys(before.layout).filter((n) => /^BaseCell\d{6}$/.test(n));
  for (const cell of cells) {
    await tap(page, cell);
    const after = await settled(page);
    if (JSON.stringify(after.board) !== JSON.stringify(before.board) &&
        after.ClsData.GamePlayCurr.Score_ > 2) {
      return after;
    }
  }
  throw new Error('no tap changed the board and scored');
}

// The boxes of the board's squares and of the parts laid out by the screen's width.
function boardBoxes(d) {
  const named = Object.keys(d.layout).filter((n) => /^(BaseCell\d{6}|ImgPlay|ImgT[LMR])$/.test(n));
  return JSON.stringify(named.sort().map((n) => [n, d.layout[n].box]));
}

// Turned on its side, the game lays out at once for the page's new shape (a
// portrait screen as tall as the page); turned back, as it was.
async function checkTurn(page, shape, upright) {
  const turn = (width, height) => page.setViewport(
      {width, height, deviceScaleFactor: shape.deviceScaleFactor, isMobile: true, hasTouch: true});
  await turn(shape.height, shape.width);
  const sideways = Math.floor(Math.floor(shape.width * shape.deviceScaleFactor) * 9 / 16);
  await waitForDump(page, (d) => Math.abs(d.ClsData.G_ScreenW - sideways) <= 1,
                    `a ${sideways} pixel wide layout on its side`);
  await turn(shape.width, shape.height);
  const back = await waitForDump(
      page, (d) => still(d) && d.ClsData.G_ScreenW === upright.ClsData.G_ScreenW,
      'the upright layout again');
  if (boardBoxes(back) !== boardBoxes(upright)) {
    throw new Error(`turned back, the board is laid out as ${boardBoxes(back)}\n  not ${boardBoxes(upright)}`);
  }
}

async function checkShape(shape, results) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kovra-page-'));
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.emulate({
      viewport: {width: shape.width, height: shape.height, deviceScaleFactor: shape.deviceScaleFactor,
                 isMobile: true, hasTouch: true},
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 Mobile Safari/537.36',
    });
    await page.goto(siteUrl);
    const first = await openBoard(page);
    const expectedWidth = Math.floor(shape.width * shape.deviceScaleFactor);
    if (Math.abs(first.ClsData.G_ScreenW - expectedWidth) > 1) {
      throw new Error(`laid out ${first.ClsData.G_ScreenW} wide, not the page's ${expectedWidth}`);
    }
    await checkTurn(page, shape, first);
    const played = await tapChangingTheBoard(page, first);
    await page.screenshot({path: path.join(outDir, `${shape.name}-played.png`)});
    // The page is hidden, which pauses and saves the game, as when the player
    // leaves it on a phone (headless Chromium never hides a tab itself); the
    // reload then finds the game where the tap left it.
    await setHidden(page, true);
    await page.waitForFunction(() => !Module.kovraStorage.busy, {timeout: 20000});
    await page.reload();
    const resumed = await openBoard(page);
    await page.screenshot({path: path.join(outDir, `${shape.name}-resumed.png`)});
    if (figures(resumed) !== figures(played)) {
      throw new Error(`resumed ${figures(resumed)}\n  not ${figures(played)}`);
    }
    if (errors.length) throw new Error(`page errors: ${errors.join('; ')}`);
    console.log(`ok   ${shape.name}`);
    results.push({name: shape.name, ok: true});
  } catch (e) {
    console.log(`FAIL ${shape.name}: ${e.message}`);
    results.push({name: shape.name, ok: false, why: e.message});
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// The first visit installs the service worker; with the server gone the page still starts.
async function checkOffline(results, stopServer) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kovra-page-'));
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    await page.goto(siteUrl);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await waitForDump(page, (d) => d.screen === 'Logo', 'the start-up screen');
    // Every file the service worker keeps is in its cache before the server goes.
    await page.waitForFunction(async () => {
      const cache = await caches.open('kovra');
      return (await cache.keys()).length >= 7;
    }, {timeout: 30000});
    // A file of the origin that is not the page's (as a services answer would be) is not kept.
    const probe = () => fetch('sw.js?probe').then((r) => r.ok, () => false);
    if (!(await page.evaluate(probe))) throw new Error('the probe file was not served');
    await stopServer();
    await page.reload();
    await waitForDump(page, (d) => d.screen === 'Logo', 'the start-up screen offline');
    if (await page.evaluate(probe)) throw new Error('a file that is not the page\'s was kept offline');
    await page.screenshot({path: path.join(outDir, 'offline.png')});
    console.log('ok   offline');
    results.push({name: 'offline', ok: true});
  } catch (e) {
    console.log(`FAIL offline: ${e.message}`);
    results.push({name: 'offline', ok: false, why: e.message});
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// The page on a kovra-server (KOVRA_SERVER, on the database KOVRA_DATABASE) that
// lists the page's origin: the version read reaches /KovraVersion.json, and the
// page signs in, reports its best and reads the leaderboard, all through fetch.
async function checkOnline(results) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kovra-page-'));
  const browser = await launch(profile);
  const server = await startServicesServer(profile);
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.emulate({
      viewport: {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true},
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 Mobile Safari/537.36',
    });
    const query = new URLSearchParams({services_url: server.url, database_url: server.url});
    await page.goto(`${siteUrl}?${query}`);
    // The published version is a major one ahead: the start-up screen's notice says so.
    await waitForDump(page, (d) => d.ClsData.VerKind === 2, 'the published version');
    if (!server.logged('GET', '/KovraVersion.json', 200)) throw new Error('no version read logged');
    await enterMenu(page);
    // A game scored, then given up for a new one: its score is the best to report.
    await tapUntil(page, 'BtnPlayStartClick', (d) => d.screen === 'GamePlay', 'the board');
    let board = await settled(page);
    while (board.layout.BtnHideHelpClick) {
      await tap(page, 'BtnHideHelpClick');
      board = await settled(page);
    }
    await tapChangingTheBoard(page, board);
    await tapUntil(page, 'BtnShowPanRestartClick', (d) => !!d.layout.BtnGameRestartClick,
                   'the restart panel');
    await tapUntil(page, 'BtnGameRestartClick', (d) => d.ClsData.GamePlayTotal.Score_ > 2,
                   'a best score');
    await settled(page);
    await tapUntil(page, 'BtnGoTomenuClick', (d) => d.screen === 'GameMenu', 'the menu');
    await tapUntil(page, 'BtnRankingClick', (d) => !!d.layout.ServicesSignInOK, 'the sign-in prompt');
    // A name of its own, should the database have seen other runs.
    const name = `WEB${Date.now() % 100000}`;
    for (let i = 0; i < 16; ++i) await tap(page, 'ServicesKeyDelete');
    for (const key of name) await tap(page, `ServicesKey${key}`);
    await tap(page, 'ServicesSignInOK');
    await waitForDump(page, (d) => d.ClsData.G_UserID === name, 'the sign-in');
    await waitForDump(page, (d) => d.ClsData.G_msg.includes('ReportScore Success'), 'the report');
    await tapUntil(page, 'BtnLeaderBoardOpenClick', (d) => !!d.layout.ServicesBoard1Row1Name,
                   'the leaderboard with the best on it');
    await page.screenshot({path: path.join(outDir, 'online-leaderboard.png')});
    if (errors.length) throw new Error(`page errors: ${errors.join('; ')}`);
    console.log('ok   online');
    results.push({name: 'online', ok: true});
  } catch (e) {
    console.log(`FAIL online: ${e.message}`);
    results.push({name: 'online', ok: false, why: e.message});
  } finally {
    await browser.close();
    await stop(server.process);
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// Start-up to the menu, closing the version notice where it shows.
async function enterMenu(page) {
  const end = Date.now() + 30000;
  for (;;) {
    const d = await dump(page);
    if (d.screen === 'GameMenu') return d;
    if (Date.now() > end) throw new Error('the start-up screen never led to the menu');
    if (d.layout.btnVersionCancel) await tap(page, 'btnVersionCancel');
    else if (d.layout.PanStart) await tap(page, 'PanStart');
    await sleep(400);
  }
}

// kovra-server on a free port, its published version set; resolves once it listens.
function startServicesServer(folder) {
  const config = path.join(folder, 'kovra-server.json');
  fs.writeFileSync(config, JSON.stringify({
    listen_address: '127.0.0.1', port: 0, database: process.env.KOVRA_DATABASE,
    cors_origins: [new URL(siteUrl).origin],
  }));
  const program = process.env.KOVRA_SERVER;
  childProcess.execFileSync(program, ['--config', config, 'set-version', '99.0.0']);
  const server = childProcess.spawn(program, ['--config', config],
                                    {stdio: ['ignore', 'pipe', 'pipe']});
  const lines = [];
  require('readline').createInterface({input: server.stderr}).on('line', (l) => lines.push(l));
  const logged = (method, route, status) => lines.some((line) => {
    try {
      const entry = JSON.parse(line);
      return entry.method === method && entry.route === route && entry.status === status;
    } catch (e) {
      return false;
    }
  });
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (line) => {
      const url = /http:\/\/127\.0\.0\.1:\d+/.exec(String(line))[0];
      resolve({process: server, url, logged});
    });
    server.once('exit', () => reject(new Error('kovra-server did not start')));
  });
}

// Starts web/serve.py on a free port; resolves with the server once it prints its address.
function serve() {
  const server = childProcess.spawn('python3', [path.join(__dirname, '..', 'serve.py'), siteDir],
                                    {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (line) => {
      siteUrl = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(line))[0];
      resolve(server);
    });
    server.once('exit', () => reject(new Error('the server did not start')));
  });
}

function stop(server) {
  return new Promise((resolve) => {
    if (server.exitCode !== null || server.signalCode !== null) return resolve();
    server.once('exit', resolve);
    server.kill();
  });
}

(async () => {
  // Puppeteer keeps no hold on node's event loop while it waits on the browser.
  setInterval(() => {}, 1000);
  fs.mkdirSync(outDir, {recursive: true});
  const results = [];
  const server = await serve();
  try {
    for (const shape of SHAPES) await checkShape(shape, results);
    if (process.env.KOVRA_SERVER) await checkOnline(results);
    await checkOffline(results, () => stop(server));
  } finally {
    await stop(server);
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`page: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
