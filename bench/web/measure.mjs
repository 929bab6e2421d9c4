// Measures the browser build in headless Chromium: download sizes, the time to the first frame and
// the frames per second of a battle (stage 2-6, the basic bot playing), median of 20 one-second
// windows once the battle has started. Needs the site of the web preset (./test.sh or ./play.sh --web
// build it): node bench/web/measure.mjs
import { existsSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchBrowser, openPage, serveSite, siteDir, waitForDump, waitUntilRunning } from '../../tests/web/harness.mjs';

const megabytes = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

function sizes() {
  return ['ironhold.wasm', 'ironhold.js', 'ironhold-package.js', 'ironhold.data'].map((name) => {
    const file = join(siteDir, name);
    return `${name} ${megabytes(statSync(file).size)} (gzip ${megabytes(gzipSync(readFileSync(file)).length)})`;
  });
}

async function battle(browser, url, viewport, deviceScaleFactor) {
  const context = await browser.newContext({ viewport, deviceScaleFactor });
  const started = Date.now();
  const page = await openPage(context, `${url}?stage=2-6&bot=basic`);
  await waitUntilRunning(page);
  await page.waitForFunction(() => window.ironhold.frames() > 0);
  const firstFrame = (Date.now() - started) / 1000;
  await page.waitForFunction(() => window.ironhold.trace().some((line) => line.ev === 'wave'), null, { timeout: 60000 });
  const rates = [];
  let frames = await page.evaluate(() => window.ironhold.frames());
  let time = Date.now();
  for (let second = 0; second < 20; ++second) {
    await page.waitForTimeout(1000);
    const nowFrames = await page.evaluate(() => window.ironhold.frames());
    const now = Date.now();
    rates.push((nowFrames - frames) * 1000 / (now - time));
    frames = nowFrames;
    time = now;
  }
  rates.sort((a, b) => a - b);
  const dump = await waitForDump(page, () => true, 'a dump');
  await context.close();
  return { firstFrame, frame: `${dump.frame.w}x${dump.frame.h}`, median: rates[10], low: rates[0], high: rates[19], problems: page.problems };
}

if (!existsSync(join(siteDir, 'ironhold.js'))) {
  console.error(`no browser build at ${siteDir}: build the web preset first`);
  process.exit(1);
}
console.log(`web: ${sizes().join(', ')}`);
const site = await serveSite();
const browser = await launchBrowser();
try {
  for (const [what, viewport, ratio] of [['phone 390x844 at 3x', { width: 390, height: 844 }, 3],
                                         ['window 1280x720', { width: 1280, height: 720 }, 1]]) {
    const r = await battle(browser, site.url, viewport, ratio);
    console.log(`web: ${what}: first frame after ${r.firstFrame.toFixed(2)} s; stage 2-6 at ${r.frame} pixels: ` +
                `median ${r.median.toFixed(1)} fps (lowest ${r.low.toFixed(1)}, highest ${r.high.toFixed(1)})` +
                (r.problems.length ? `; page problems: ${r.problems.join(' | ')}` : ''));
  }
} finally {
  await browser.close();
  site.server.close();
}
