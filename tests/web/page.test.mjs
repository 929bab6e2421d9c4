// The browser build's page in headless Chromium: it loads, the game runs and draws, the address's
// test options reach it, and the profile outlives a reload.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';

import {
  canvasLook, clickWidget, launchBrowser, openPage, serveSite, siteDir, uiDump, waitForDump, waitForWidget,
  waitUntilRunning,
} from './harness.mjs';

if (!existsSync(join(siteDir, 'ironhold.js'))) {
  console.log(`skipped: no browser build at ${siteDir} (cmake --preset web && cmake --build --preset web)`);
  process.exit(77);
}

let site;
let browser;

before(async () => {
  site = await serveSite();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  site?.server.close();
});

const widgetNamed = (dump, name) => dump.widgets.find((w) => w.name === name && w.visible);
const popupOpen = (dump, name) => dump.popups.includes(name);

// Each test has its own browser profile: its own IndexedDB, so its own game profile.
async function freshPage(query = '') {
  const context = await browser.newContext({ viewport: { width: 400, height: 711 } });
  const page = await openPage(context, site.url + query);
  return { context, page };
}

function assertShowsAPicture(look, what) {
  assert.ok(look.litShare > 0.5 && look.colours > 20,
            `${what}: the canvas looks blank (${JSON.stringify(look)})`);
}

describe('the page', () => {
  test('loads the package with its bar to the end and runs the game without console errors', async () => {
    const { context, page } = await freshPage();
    assert.equal(await waitUntilRunning(page), 'running');
    const bar = await page.evaluate(() => {
      const element = document.getElementById('progress');
      return { value: element.value, max: element.max, hidden: document.getElementById('loading').hidden };
    });
    assert.ok(bar.max > 1000000, `the bar counts the package's bytes (max ${bar.max})`);
    assert.equal(bar.value, bar.max);
    assert.ok(bar.hidden, 'the loading overlay is gone once the game runs');
    await page.waitForFunction(() => window.ironhold.frames() > 10);
    const dump = await uiDump(page);
    assert.equal(dump.scene, 'LoadingScene');
    assertShowsAPicture(await canvasLook(page), 'the loading screen');
    const box = await page.locator('#canvas').boundingBox();
    assert.deepEqual([dump.frame.w, dump.frame.h], [Math.round(box.width), Math.round(box.height)],
                     'one canvas pixel per screen pixel while the design area has more');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  test('takes the test options from its address and shows the battle of the stage', async () => {
    const { context, page } = await freshPage('?stage=1-1&bot=basic&seed=3');
    assert.equal(await waitUntilRunning(page), 'running');
    await waitForDump(page, (dump) => dump.scene === 'BoardView', 'the battle');
    await page.waitForFunction(() => window.ironhold.frames() > 5);
    assertShowsAPicture(await canvasLook(page), 'the battle');
    const trace = await page.evaluate(() => window.ironhold.trace());
    assert.deepEqual(trace[0], { s: 0, t: 0, ev: 'scene', name: 'BoardView' });
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  test('says what is wrong with a bad address', async () => {
    const { context, page } = await freshPage('?stage=99-9');
    assert.equal(await waitUntilRunning(page), 'failed');
    const message = await page.locator('#message').textContent();
    assert.match(message, /unknown stage 99-9/);
    await context.close();
  });

  test('fits the game to the canvas at any size and pixel ratio, no more pixels than the design has', async () => {
    const cases = [
      { viewport: { width: 320, height: 480 }, ratio: 1, frame: [320, 480] },
      { viewport: { width: 390, height: 844 }, ratio: 3, frame: [525, 1136] },
      { viewport: { width: 1280, height: 720 }, ratio: 1, frame: [540, 720] },
    ];
    for (const c of cases) {
      const context = await browser.newContext({ viewport: c.viewport, deviceScaleFactor: c.ratio });
      const page = await openPage(context, site.url + '?stage=1-1');
      await waitUntilRunning(page);
      const dump = await waitForDump(page, (d) => d.scene === 'BoardView', 'the battle');
      assert.deepEqual([dump.frame.w, dump.frame.h], c.frame, JSON.stringify(c));
      // No border: the frame's picture reaches every edge of the canvas.
      await page.waitForFunction(() => window.ironhold.frames() > 5);
      assertShowsAPicture(await canvasLook(page), JSON.stringify(c));
      await context.close();
    }
  });

  test('keeps the profile across reloads', async () => {
    const context = await browser.newContext();
    // A page whose game cannot start writes nothing: the stored profile is the test's.
    const page = await openPage(context, site.url + '?seed=none');
    assert.equal(await waitUntilRunning(page), 'failed');
    const planted = '<plist><dict><key>gold</key><integer>4321</integer></dict></plist>';
    assert.equal(await page.evaluate(async (text) => {
      Module.FS.writeFile('/user/user.xml', text);
      return window.ironhold.persisted();
    }, planted), true);

    const readProfile = () => page.evaluate(async () => {
      await window.ironhold.persisted();
      return { files: Module.FS.readdir('/user'), text: Module.FS.readFile('/user/user.xml', { encoding: 'utf8' }) };
    });
    for (const step of ['load', 'reload']) {
      if (step === 'load') await page.goto(site.url);
      else await page.reload();
      assert.equal(await waitUntilRunning(page), 'running', step);
      // The game read the stored profile and saved it again, in its own layout, as it does at launch.
      const profile = await readProfile();
      assert.match(profile.text, /^<\?xml[^]*\t<key>gold<\/key>\n\t<integer>4321<\/integer>\n/, step);
      assert.deepEqual(profile.files.sort(), ['.', '..', 'user.xml'], `${step}: saves leave no partial files`);
    }
    await context.close();
  });
});

describe('the menus', () => {
  async function mainMenu() {
    const { context, page } = await freshPage();
    await waitUntilRunning(page);
    const start = await waitForWidget(page, (dump) => widgetNamed(dump, 'Btn_starGame'), 'the start button');
    await clickWidget(page, start.dump, start.widget);
    await waitForDump(page, (dump) => dump.scene === 'MainView', 'the main menu');
    return { context, page };
  }

  test('a click on the start button reaches the main menu', async () => {
    const { context, page } = await mainMenu();
    await page.waitForTimeout(600); // the fade to the menu
    assertShowsAPicture(await canvasLook(page), 'the main menu');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  test('a stage started by clicks shows the battle', async () => {
    const { context, page } = await mainMenu();
    const steps = [
      ['the marker of scene 1', (d) => widgetNamed(d, 'CheckPoint_1'), (d) => popupOpen(d, 'PopSelectView')],
      // The newbie guide's shade lies over the stages: the first click takes it away.
      ['the guide over the first stage', (d) => widgetNamed(d, 'check_1'), (d) => !widgetNamed(d, 'guideShade')],
      ['the first stage', (d) => widgetNamed(d, 'check_1'), (d) => popupOpen(d, 'PopStartGameView')],
      ['the start of the battle', (d) => widgetNamed(d, 'Btn_confirm'), (d) => d.scene === 'BoardView'],
    ];
    for (const [what, find, reached] of steps) {
      const { dump, widget } = await waitForWidget(page, find, what);
      await clickWidget(page, dump, widget);
      await waitForDump(page, reached, `what ${what} leads to`);
    }
    await page.waitForFunction(() => window.ironhold.frames() > 5);
    assertShowsAPicture(await canvasLook(page), 'the battle');
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});
