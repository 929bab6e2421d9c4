// Measures the browser build in headless Chromium: download sizes, the time to the main menu (the
// start button clicked as soon as it shows) and the frames per second of a battle (stage 2-6, the
// basic bot playing) with the time each frame's drawing takes, medians of 20 one-second windows once
// the battle has started. Needs the site of the web preset (./test.sh or ./play.sh --web build it):
//   node bench/web/measure.mjs
import { existsSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import {
  clickWidget, launchBrowser, openPage, serveSite, siteDir, waitForDump, waitForWidget, waitUntilRunning,
} from '../../tests/web/harness.mjs';

const megabytes = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

function sizes() {
  return ['ironhold.wasm', 'ironhold.js', 'ironhold-package.js', 'ironhold.data'].map((name) => {
    const file = join(siteDir, name);
    return `${name} ${megabytes(statSync(file).size)} (gzip ${megabytes(gzipSync(readFileSync(file)).length)})`;
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function mainMenu(browser, url, viewport, deviceScaleFactor) {
  const context = await browser.newContext({ viewport, deviceScaleFactor });
  const started = Date.now();
  const page = await openPage(context, url);
  await waitUntilRunning(page);
  const running = (Date.now() - started) / 1000;
  const start = await waitForWidget(page, (d) => d.widgets.find((w) => w.name === 'Btn_starGame' && w.visible), 'the start button');
  const button = (Date.now() - started) / 1000;
  await clickWidget(page, start.dump, start.widget);
  await waitForDump(page, (d) => d.scene === 'MainView', 'the main menu');
  const menu = (Date.now() - started) / 1000;
  await context.close();
  return { running, button, menu };
}

async function battle(browser, url, viewport, deviceScaleFactor) {
  const context = await browser.newContext({ viewport, deviceScaleFactor });
  const page = await openPage(context, `${url}?stage=2-6&bot=basic&fps`);
  // "ironhold: 59.8 fps, render 3.12 ms a frame (...)", once a second.
  const seconds = [];
  page.on('console', (message) => {
    const figures = /([\d.]+) fps, render ([\d.]+) ms/.exec(message.text());
    if (figures && seconds.started) seconds.push({ fps: Number(figures[1]), render: Number(figures[2]) });
  });
  await waitUntilRunning(page);
  await page.waitForFunction(() => window.ironhold.trace().some((line) => line.ev === 'wave'), null, { timeout: 60000 });
  seconds.started = true;
  while (seconds.length < 20) await page.waitForTimeout(250);
  const dump = await waitForDump(page, () => true, 'a dump');
  const kills = (await page.evaluate(() => window.ironhold.trace())).filter((line) => line.ev === 'kill').length;
  await context.close();
  const fps = seconds.slice(0, 20).map((s) => s.fps);
  return {
    frame: `${dump.frame.w}x${dump.frame.h}`, fps: median(fps), low: Math.min(...fps), high: Math.max(...fps),
    render: median(seconds.slice(0, 20).map((s) => s.render)), kills, problems: page.problems,
  };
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
    const m = await mainMenu(browser, site.url, viewport, ratio);
    const r = await battle(browser, site.url, viewport, ratio);
    console.log(`web: ${what}: game running after ${m.running.toFixed(2)} s, start button ${m.button.toFixed(2)} s, ` +
                `main menu ${m.menu.toFixed(2)} s; stage 2-6 at ${r.frame} pixels: median ${r.fps.toFixed(1)} fps ` +
                `(lowest ${r.low.toFixed(1)}, highest ${r.high.toFixed(1)}), drawing ${r.render.toFixed(2)} ms a frame, ` +
                `${r.kills} kills in the run` + (r.problems.length ? `; page problems: ${r.problems.join(' | ')}` : ''));
  }
} finally {
  await browser.close();
  site.server.close();
}
