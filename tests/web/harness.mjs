// Serves the browser build's site on a free loopback port and drives it in headless Chromium.
import { chromium } from 'playwright-core';

import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
export const siteDir = resolve(process.env.IRONHOLD_WEB_SITE || join(here, '../../build/web/site'));

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

export function serveSite(dir = siteDir) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(dir, path === '/' ? 'index.html' : path);
    if (!file.startsWith(dir) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  return new Promise((done) => {
    server.listen(0, '127.0.0.1', () => done({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

/// Debian's chromium (or CHROMIUM) from PATH; no browser of playwright's own.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    timeout: 60000,
    // This machine's network is closed: no background connections, updates or sync.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

/// A page that records console errors and uncaught exceptions in `problems`.
export async function openPage(context, url) {
  const page = await context.newPage();
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => page.problems.push(`exception: ${error.message}`));
  await page.goto(url);
  return page;
}

export async function waitUntilRunning(page, timeout = 60000) {
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', null, { timeout });
  return page.evaluate(() => document.body.dataset.state);
}

export function uiDump(page) {
  return page.evaluate(() => window.ironhold.uiDump());
}

/// Waits until the UI dump satisfies `test` (a function of the dump, run in node).
export async function waitForDump(page, test, what, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const dump = await uiDump(page);
    if (dump && test(dump)) return dump;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; the screen is ${dump && dump.scene}`);
    await page.waitForTimeout(100);
  }
}

/// Waits until `find` (a function of the dump) gives a widget that has stopped moving (windows slide
/// in) inside the frame; returns the dump and the widget.
export async function waitForWidget(page, find, what, timeout = 30000) {
  let last = null;
  const dump = await waitForDump(page, (d) => {
    const widget = find(d);
    const place = widget && [widget.x, widget.y, widget.w, widget.h].join(',');
    const steady = widget && place === last && widget.x >= 0 && widget.y >= 0 &&
                   widget.x + widget.w <= d.frame.w && widget.y + widget.h <= d.frame.h;
    last = place;
    return steady;
  }, what, timeout);
  return { dump, widget: find(dump) };
}

/// Clicks the middle of a widget of the dump, converting frame pixels to the page's.
export async function clickWidget(page, dump, widget) {
  const box = await page.locator('#canvas').boundingBox();
  const x = box.x + (widget.x + widget.w / 2) * box.width / dump.frame.w;
  const y = box.y + (widget.y + widget.h / 2) * box.height / dump.frame.h;
  await page.mouse.click(x, y);
}

/// How much the canvas shows: the share of pixels that are not black and the number of distinct
/// colours (in steps of 16 per channel).
export function canvasLook(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const colours = new Set();
    let lit = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] + data[i + 1] + data[i + 2] > 24) lit++;
      colours.add((data[i] >> 4) << 8 | (data[i + 1] >> 4) << 4 | data[i + 2] >> 4);
    }
    return { litShare: lit / (data.length / 4), colours: colours.size, width: canvas.width, height: canvas.height };
  });
}
