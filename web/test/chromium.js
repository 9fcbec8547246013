// Debian's chromium, headless, for the page's test and its benchmark: each start a
// first visit, in the profile folder it is given (PUPPETEER_CHROMIUM: the browser).
'use strict';
const puppeteer = require('puppeteer-core');

async function launch(profile) {
  const args = ['--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic',
                '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: process.env.PUPPETEER_CHROMIUM || '/usr/bin/chromium',
                           headless: true, args});
}

module.exports = {launch};
