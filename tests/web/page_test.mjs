// Plays the browser build in headless Chromium: serves the page on
// 127.0.0.1, opens it, presses START with a finger, walks with the keyboard
// and with two fingers at once, takes pictures, reloads and looks for the
// saved progress; then, with the network gone, plays the title and a battle
// (the automatic player's) from what the service worker kept, at Chromium's
// CPU throttling of 1x and 4x. Prints the figures of the page on the way.
//
//   node tests/web/page_test.mjs --page DIR --node-modules DIR [--pictures DIR]
//
// Exit status: 0 passed, 1 failed, 77 skipped (no browser build, no
// playwright-core or no Chromium here: the message says which).

import { createServer } from "node:http";
import { createRequire } from "node:module";
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";
import { cpus, loadavg } from "node:os";
import { createHash } from "node:crypto";
import { gzipSync, inflateSync } from "node:zlib";

const SKIP = 77;

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const pageDir = resolve(option("--page", "build/web"));
const modulesDir = resolve(option("--node-modules", "build/web-node/node_modules"));
const picturesDir = resolve(option("--pictures", join(pageDir, "..", "web-pictures")));
const chromiumPath = option("--chromium", "/usr/bin/chromium");

function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(SKIP);
}

if (!existsSync(join(pageDir, "index.html"))) {
  skip(`the browser build is not configured: no ${join(pageDir, "index.html")} (run scripts/web)`);
}
// A page built before the code last changed would test another game. Every
// build of the page touches its ".built", also one that had nothing to redo.
const sourceRoot = resolve(new URL("../..", import.meta.url).pathname);
function newestSource(dir) {
  let newest = 0;
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) newest = Math.max(newest, newestSource(path));
    else if (/\.(cpp|h|html|json|js|webmanifest)$/.test(entry.name)) newest = Math.max(newest, statSync(path).mtimeMs);
  }
  return newest;
}
const pageBuilt = statSync(join(pageDir, ".built"), { throwIfNoEntry: false });
const sourcesChanged = Math.max(...["engine", "game", "host", "app"].map((d) => newestSource(join(sourceRoot, d))));
if (!pageBuilt || pageBuilt.mtimeMs < sourcesChanged) {
  skip(`the page in ${pageDir} is older than the code (run scripts/web)`);
}
if (!existsSync(join(modulesDir, "playwright-core"))) {
  skip(`no playwright-core in ${modulesDir} (run scripts/setup --web)`);
}
if (!existsSync(chromiumPath)) skip(`no Chromium at ${chromiumPath} (run scripts/setup --web)`);

const { chromium } = createRequire(join(modulesDir, "x.js"))("playwright-core");

// --- checks -------------------------------------------------------------------

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

// --- a small PNG reader (8-bit RGB or RGBA, not interlaced: what Chromium writes)

function readPng(bytes) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("unexpected PNG layout");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`unexpected PNG colour type ${body[9]}`);
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? line[x - channels] : 0;
      const b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + add) & 0xff;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) pixels[(y * width + x) * 4 + k] = line[x * channels + k];
      pixels[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, pixels };
}

// Distinct colours, and the share of the most common one.
function colourSummary(picture) {
  const counts = new Map();
  for (let i = 0; i < picture.pixels.length; i += 4) {
    const key = picture.pixels.readUInt32BE(i);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const most = Math.max(...counts.values());
  return { colours: counts.size, topShare: most / (picture.width * picture.height) };
}

function differingShare(a, b) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let differing = 0;
  for (let i = 0; i < a.pixels.length; i += 4) {
    const d = Math.abs(a.pixels[i] - b.pixels[i]) + Math.abs(a.pixels[i + 1] - b.pixels[i + 1]) +
      Math.abs(a.pixels[i + 2] - b.pixels[i + 2]);
    if (d > 48) differing++;
  }
  return differing / (a.width * a.height);
}

// --- the server -----------------------------------------------------------------

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// `server.offline = true` drops every request (the network is gone);
// `server.replaced` maps a file name to the bytes served in its place (a
// server being given a new build).
function serve(root) {
  const server = createServer((request, response) => {
    if (server.offline) {
      server.refused.push(new URL(request.url, "http://x").pathname);
      request.socket.destroy();
      return;
    }
    const path = normalize(join(root, decodeURIComponent(new URL(request.url, "http://x").pathname)));
    const file = path.endsWith(sep) ? join(path, "index.html") : path;
    const name = file.slice(root.length + 1);
    const replaced = server.replaced.get(name);
    if (!replaced && (!file.startsWith(root + sep) || !existsSync(file) || !statSync(file).isFile())) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
                              "Cache-Control": "no-store" });
    response.end(replaced || readFileSync(file));
  });
  server.offline = false;
  server.refused = [];
  server.replaced = new Map();
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server)));
}

// --- the page -------------------------------------------------------------------

async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall("web_state_json", "string", [], [])));
}

// What went wrong in the page: console errors, page errors, failed requests.
const problems = [];

async function waitForScene(page, scene, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const fatal = problems.find((p) => p.startsWith("page error"));
    if (fatal) throw new Error(`waiting for the ${scene} scene: ${fatal}`);
    const now = await page.evaluate(() => typeof Module !== "undefined" && Module.calledRun
      ? Module.ccall("web_state_json", "string", [], []) : "{}");
    const parsed = JSON.parse(now);
    if (parsed.scene === scene && parsed.frames[scene] && parsed.frames[scene].frames >= 5) return parsed;
    if (Date.now() > until) throw new Error(`no ${scene} scene after ${seconds} s (now: ${now})`);
    await page.waitForTimeout(100);
  }
}

// Page coordinates of a node, from its place on the canvas.
async function onPage(page, place) {
  if (!place) return null;
  const [fx, fy] = place.split(" ").map(Number);
  const box = await page.locator("#canvas").boundingBox();
  return { x: box.x + fx * box.width, y: box.y + fy * box.height };
}

async function nodeByName(page, name) {
  return onPage(page, await page.evaluate((n) => Module.ccall("web_node_on_canvas", "string", ["string"], [n]), name));
}

async function nodeByTag(page, tag) {
  return onPage(page, await page.evaluate((t) => Module.ccall("web_tagged_node_on_canvas", "string", ["number"], [t]), tag));
}

async function picture(page, name) {
  const bytes = await page.locator("#canvas").screenshot();
  mkdirSync(picturesDir, { recursive: true });
  writeFileSync(join(picturesDir, name), bytes);
  return readPng(bytes);
}

async function storedEntries(page) {
  return page.evaluate(() => Module.ccall("web_stored_entries", "string", [], []));
}

// --- installing, offline, and the frame figures ------------------------------------

// The figures of one scene between two states: frames per second over the
// time between them, and the scene's own mean and 99th-percentile work.
function sceneFigures(before, after, scene) {
  const a = before.frames[scene], b = after.frames[scene];
  const fps = (b.frames - a.frames) / ((b.lastMs - a.lastMs) / 1000);
  return `${fps.toFixed(1)} frames/s, work mean ${b.meanWorkMs} ms, p99 ${b.p99WorkMs} ms, ` +
    `longest frame ${b.longestGapMs} ms, ${b.drawCalls} draw calls`;
}

// Chromium's CPU throttling (1: none) on `page`, through its own CDP session.
async function throttle(context, page, rate) {
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  return cdp;
}

// From the title (already showing) to a battle played by the automatic
// player (F2), printing the figures at the CPU throttling `rate`.
async function playMeasured(page, rate) {
  const label = `${rate}x`;
  await page.waitForTimeout(1000);
  const t0 = await state(page);
  await page.waitForTimeout(3000);
  const t1 = await state(page);
  console.log(`${label} title: ${sceneFigures(t0, t1, "title")} (load average ${loadavg()[0].toFixed(1)})`);
  const start = await nodeByName(page, "Button_2");
  if (!check(start !== null, `${label}: the title shows START`)) return;
  await page.touchscreen.tap(start.x, start.y);
  const atBattle = await waitForScene(page, "battle", 120);
  const loading = atBattle.frames.loading;
  console.log(`${label} loading: ${loading.frames} frames, longest frame ${loading.longestGapMs} ms ` +
              `(work mean ${loading.meanWorkMs} ms, p99 ${loading.p99WorkMs} ms, longest ${loading.longestWorkMs} ms)`);
  await page.keyboard.press("F2");
  await page.waitForTimeout(2000);
  const b0 = await state(page);
  await page.waitForTimeout(6000);
  const b1 = await state(page);
  console.log(`${label} battle (automatic player): ${sceneFigures(b0, b1, "battle")}`);
  check(Math.abs(b1.hero.x - b0.hero.x) + Math.abs(b1.hero.y - b0.hero.y) > 20,
        `${label}: the automatic player plays the battle (hero at ${b0.hero.x}, ${b0.hero.y} -> ` +
        `${b1.hero.x}, ${b1.hero.y})`);
  return b1;
}

// Where the browser spends a battle's frames at `cdp`'s throttling: shares of
// the profile's samples (the game's WebAssembly, the page's JavaScript glue
// around WebGL, the browser's own work, its garbage collection, idle).
async function profileShares(page, cdp, seconds) {
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
  await cdp.send("Profiler.start");
  await page.waitForTimeout(seconds * 1000);
  const { profile } = await cdp.send("Profiler.stop");
  const kindOf = new Map();
  for (const node of profile.nodes) {
    const { url, functionName } = node.callFrame;
    let kind = "other JavaScript";
    if (url.endsWith(".wasm") || /^wasm-function|^\$/.test(functionName) || url.startsWith("wasm:")) kind = "game (WebAssembly)";
    else if (url.endsWith("index.js")) kind = "page glue (index.js)";
    else if (functionName === "(idle)") kind = "idle";
    else if (functionName === "(garbage collector)") kind = "garbage collection";
    else if (functionName === "(program)" || !url) kind = "browser (native)";
    kindOf.set(node.id, kind);
  }
  const counts = new Map();
  for (const id of profile.samples) counts.set(kindOf.get(id), (counts.get(kindOf.get(id)) || 0) + 1);
  const total = profile.samples.length || 1;
  return [...counts].sort((a, b) => b[1] - a[1])
    .map(([kind, n]) => `${kind} ${(n / total * 100).toFixed(1)} %`).join(", ");
}

// The browser's floor: a canvas of the game's size whose frames only clear
// it, through a WebGL context made as the game's (`attributes`), at `rate`.
async function emptyFrames(context, rate, attributes) {
  const page = await context.newPage();
  await throttle(context, page, rate);
  await page.setContent(`<canvas id="c" width="1280" height="720"></canvas>`);
  const figures = await page.evaluate((attributes) => new Promise((done) => {
    const gl = document.getElementById("c").getContext("webgl", attributes);
    const starts = [], works = [];
    function frame(now) {
      const begin = performance.now();
      gl.clearColor(0, 0, 0, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      works.push(performance.now() - begin);
      starts.push(now);
      if (now - starts[0] < 4000) requestAnimationFrame(frame);
      else done({ fps: (starts.length - 1) / ((now - starts[0]) / 1000),
                  work: works.reduce((a, b) => a + b, 0) / works.length });
    }
    requestAnimationFrame(frame);
  }), attributes);
  await page.close();
  return `${figures.fps.toFixed(1)} frames/s (work mean ${figures.work.toFixed(2)} ms)`;
}

// The installable page: the manifest the page links, its icons, the service
// worker holding every file of the build, and what Chromium says of it.
async function checkInstallable(page, cdp) {
  const ready = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = names.length === 1 ? await caches.open(names[0]) : null;
    const kept = cache ? (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort() : [];
    return { state: registration.active.state, names, kept };
  });
  check(ready.state === "activated" && ready.names.length === 1 && ready.names[0].startsWith("pocket-brawl-"),
        `the service worker is active with one build's cache (${ready.names.join(", ")})`);
  const expected = ["icon-192.png", "icon-512.png", "index.data", "index.data.js", "index.html", "index.js",
                    "index.wasm", "manifest.webmanifest"];
  check(JSON.stringify(ready.kept) === JSON.stringify(expected), `it keeps the page's files (${ready.kept.join(", ")})`);

  const href = await page.evaluate(() => document.querySelector('link[rel="manifest"]')?.href);
  const manifest = JSON.parse(readFileSync(join(pageDir, new URL(href).pathname.slice(1)), "utf8"));
  check(manifest.name && manifest.short_name && ["fullscreen", "standalone"].includes(manifest.display) &&
        manifest.orientation === "landscape" && manifest.theme_color && manifest.background_color,
        `the manifest names the game and asks for ${manifest.display}, ${manifest.orientation}`);
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    const image = icon && readPng(readFileSync(join(pageDir, icon.src)));
    const colours = image && colourSummary(image);
    check(image && image.width === size && image.height === size && colours.colours > 100,
          `the ${size}-pixel icon is drawn (${image ? `${image.width} x ${image.height}, ${colours.colours} colours` : "missing"})`);
  }
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  const ids = installabilityErrors.map((e) => e.errorId);
  // The test's browser context is a private one, which Chromium never installs from.
  check(ids.every((id) => id === "in-incognito"),
        `Chromium finds the page installable (${ids.length ? ids.join(", ") : "no errors"})`);
}

// Gives the server a "new build": index.html with one more line, and a service
// worker that names its digest and a new version. With `halfDone`, the worker
// is the new one but the page is still the old: a server half way through.
function newBuild(server, halfDone) {
  const worker = readFileSync(join(pageDir, "service-worker.js"), "utf8");
  const page = readFileSync(join(pageDir, "index.html"));
  const digest = (bytes) => createHash("sha256").update(bytes).digest("hex");
  const newPage = Buffer.from(page.toString("utf8")
    .replace("</body>", `<!-- build ${halfDone ? "half" : "new"} -->\n</body>`));
  const newWorker = worker.replace(digest(page), digest(newPage))
    .replace(/const VERSION = "([0-9a-f]+)"/, `const VERSION = "$1${halfDone ? "h" : "n"}"`);
  server.replaced.clear();
  server.replaced.set("service-worker.js", Buffer.from(newWorker));
  if (!halfDone) server.replaced.set("index.html", newPage);
}

// Opens the page again, lets the worker look for a new build and settle, and
// says which build the page shows. A worker waiting before the page opens
// takes over and loads the page once more (on a busy machine, a while later).
async function shownBuild(page, address) {
  let loads = 0;
  const counter = (frame) => { if (frame === page.mainFrame()) loads++; };
  const registration = () => page.evaluate(async () => {
    const found = await navigator.serviceWorker.getRegistration();
    const name = (worker) => worker ? worker.state : "none";
    return { waiting: Boolean(found && found.waiting), text: found ?
      `active ${name(found.active)}, waiting ${name(found.waiting)}, ` +
      `controlled ${Boolean(navigator.serviceWorker.controller)}` : "no worker" };
  });
  const takesOver = page.url() === address && (await registration()).waiting;
  const marker = async () => /<!-- build (\w+) -->/.exec(await page.content())?.[1] || "old";
  page.on("framenavigated", counter);
  if (page.url() === address) await page.reload();
  else await page.goto(address);
  // Until the title shows and the page stays.
  const settle = async () => {
    for (let settled = false, tries = 0; !settled && tries < 10; tries++) {
      const before = loads;
      try {
        await waitForScene(page, "title", 60);
        await page.waitForTimeout(2000);
        settled = loads === before;
      } catch (error) {
        if (!/context was destroyed|navigat/i.test(String(error))) throw error;
      }
    }
  };
  await settle();
  if (takesOver && loads < 2) {
    await page.waitForEvent("framenavigated", { timeout: 20000 }).catch(() => {});
    await settle();
  }
  await page.evaluate(async () => {
    const found = await navigator.serviceWorker.getRegistration();
    await found.update().catch(() => {});
    const coming = found.installing;
    if (coming) await new Promise((done) => coming.addEventListener("statechange", () => {
      if (coming.state !== "installing") done();
    }));
  });
  page.off("framenavigated", counter);
  const build = await marker();
  const kept = await page.evaluate(() => caches.keys());
  console.log(`  shown: ${build}; ${(await registration()).text}; ${loads} loads`);
  return { build, caches: kept };
}

async function checkNewBuild(page, address, server) {
  newBuild(server, true);
  const half1 = await shownBuild(page, address);
  const half2 = await shownBuild(page, address);
  check(half1.build === "old" && half2.build === "old" && half2.caches.length === 1,
        `a half-put-up build is refused, the old one plays on (${half2.build}, ${half2.caches.join(", ")})`);
  newBuild(server, false);
  const first = await shownBuild(page, address);
  const second = await shownBuild(page, address);
  check(second.build === "new" && second.caches.length === 1 &&
        second.caches[0].endsWith("n"),
        `a new build is fetched in the background and plays from the next start (${first.build}, then ` +
        `${second.build}; ${second.caches.join(", ")})`);
  server.replaced.clear();
}

async function main() {
  const server = await serve(pageDir);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader"],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
    const page = await context.newPage();
    page.on("console", (message) => {
      if (message.type() === "error") problems.push(`console: ${message.text()}`);
    });
    page.on("response", (response) => {
      if (response.status() >= 400) problems.push(`${response.status()}: ${response.url()}`);
    });
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));

    // The figures depend on what else the machine does.
    console.log(`machine: ${cpus().length} cores, load average ${loadavg()[0].toFixed(1)}`);
    const opened = Date.now();
    await page.goto(address);
    const atTitle = await waitForScene(page, "title", 60);
    const titleMs = atTitle.frames.title.firstMs;
    // This context is a touch screen without a mouse: no key hints on the title.
    check(atTitle.keyHints === false && (await nodeByName(page, "Text_keys")) === null,
          `a touch-only device shows no key hints (keyHints ${atTitle.keyHints})`);
    console.log(`page open to title: ${Math.round(titleMs)} ms (${Date.now() - opened} ms with the checks)`);

    const canvasBox = await page.locator("#canvas").boundingBox();
    check(Math.abs(canvasBox.width / canvasBox.height - 16 / 9) < 0.01 && canvasBox.width === 1280,
          `the canvas fills the window at 16:9 (${canvasBox.width} x ${canvasBox.height})`);

    await page.waitForTimeout(500);
    const title = await picture(page, "title.png");
    const titleColours = colourSummary(title);
    check(titleColours.colours > 100 && titleColours.topShare < 0.9,
          `the title draws (${titleColours.colours} colours, top colour ${(titleColours.topShare * 100).toFixed(1)} %)`);

    // A phone held sideways: the canvas follows the window, and a finger
    // lands where the picture shows the button.
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(300);
    const phoneBox = await page.locator("#canvas").boundingBox();
    check(phoneBox.width === 693 && phoneBox.height === 390,
          `the canvas follows a phone-sized window (${phoneBox.width} x ${phoneBox.height})`);
    // The browsers' rule: sound starts with the player's first touch.
    const sound = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext
      ? Module.SDL2.audioContext.state : "no sound");
    const soundBefore = await sound();
    const start = await nodeByName(page, "Button_2");
    check(start !== null, "the title shows START");
    await page.touchscreen.tap(start.x, start.y);
    await waitForScene(page, "loading", 10);
    const fullscreen = await page.evaluate(() => document.fullscreenElement === document.documentElement);
    check(fullscreen, "the first touch asks for full screen");
    const soundAfter = await sound();
    // Headless Chromium does not always hold sound back before a touch, so
    // only the state after it is checked.
    check(soundAfter === "running", `sound plays after the first touch (${soundBefore}, then ${soundAfter})`);
    await page.setViewportSize({ width: 1280, height: 720 });
    const atBattle = await waitForScene(page, "battle", 90);
    const loading = atBattle.frames.loading;
    console.log(`loading: ${loading.frames} frames, longest frame ${loading.longestGapMs} ms ` +
                `(work ${loading.longestWorkMs} ms)`);

    // Walk right on the keyboard.
    await page.waitForTimeout(500);
    const before = (await state(page)).hero;
    await page.keyboard.down("ArrowRight");
    await page.waitForTimeout(1000);
    await page.keyboard.up("ArrowRight");
    const afterKeys = (await state(page)).hero;
    check(afterKeys.x > before.x + 50 && Math.abs(afterKeys.y - before.y) < 1,
          `the right arrow walks the hero right (x ${before.x} -> ${afterKeys.x})`);

    // Two fingers at once: one holds the attack button, the other drags the
    // joystick up; the joystick follows its own finger, the button its own. the button its own.
    const stick = await onPage(page, "0.15625 0.72222");  // design (150, 150)
    const attack = await nodeByTag(page, 112);
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    const attackFinger = attack ? [{ x: attack.x, y: attack.y, id: 2 }] : [];
    const blood = async () => Number((/^currentBlood=(-?\d+)$/m.exec(await storedEntries(page)) || [])[1]);
    const bloodBefore = await blood();
    await touch("touchStart", [{ x: stick.x, y: stick.y, id: 1 }]);
    await touch("touchStart", [{ x: stick.x, y: stick.y, id: 1 }, ...attackFinger]);
    for (let step = 1; step <= 5; step++) {
      await touch("touchMove", [{ x: stick.x, y: stick.y - step * 16, id: 1 }, ...attackFinger]);
      await page.waitForTimeout(30);
    }
    await page.waitForTimeout(1000);
    const afterFingers = (await state(page)).hero;
    await touch("touchEnd", []);
    await page.waitForTimeout(200);
    const bloodAfter = await blood();
    check(attack !== null, "the battle shows the attack button");
    // An accepted attack costs 10 blood: the second finger pressed the button.
    check(bloodAfter === bloodBefore - 10,
          `the finger on the attack button attacks when it lifts (blood ${bloodBefore} -> ${bloodAfter})`);
    check(afterFingers.y > afterKeys.y + 50,
          `a finger on the joystick walks the hero up while another holds attack (y ${afterKeys.y} -> ${afterFingers.y})`);

    // Frames per second in battle, on SwiftShader.
    const s0 = await state(page);
    await page.waitForTimeout(3000);
    const s1 = await state(page);
    const fps = (s1.frames.battle.frames - s0.frames.battle.frames) /
      ((s1.frames.battle.lastMs - s0.frames.battle.lastMs) / 1000);
    console.log(`battle: ${fps.toFixed(1)} frames per second, longest frame ${s1.frames.battle.longestGapMs} ms`);

    const battle = await picture(page, "battle.png");
    const battleColours = colourSummary(battle);
    check(battleColours.colours > 100 && battleColours.topShare < 0.9,
          `the battle draws (${battleColours.colours} colours, top colour ${(battleColours.topShare * 100).toFixed(1)} %)`);
    const differing = differingShare(title, battle);
    check(differing > 0.2, `the battle differs from the title (${(differing * 100).toFixed(1)} % of the pixels)`);

    // A purchase in the coin shop: the host credits it after its delay, on a
    // browser timer (there is no thread to wait on), and the coins are stored.
    const coins = (entries) => Number((/^coinsNumber=(-?\d+)$/m.exec(entries) || [])[1]);
    const coinsBefore = coins(await storedEntries(page));
    const shop = await nodeByName(page, "Button_5");
    if (check(shop !== null, "the HUD shows the coin shop's button")) {
      await page.touchscreen.tap(shop.x, shop.y);
      await page.waitForTimeout(500);
      const pack = await nodeByName(page, "Button_14");  // pay4: 800 coins
      if (check(pack !== null, "the coin shop opens")) {
        await page.touchscreen.tap(pack.x, pack.y);
        await page.waitForTimeout(2000);
      }
    }
    const coinsAfter = coins(await storedEntries(page));
    check(coinsAfter === coinsBefore + 800, `a purchase credits its coins (${coinsBefore} -> ${coinsAfter})`);

    // The battle saved the progress; a reload reads it back from IndexedDB.
    const s2 = await state(page);
    check(s2.saves >= 2, `the progress was saved to the browser (${s2.saves} saves)`);
    const saved = await storedEntries(page);
    await page.reload();
    await waitForScene(page, "title", 60);
    const reloaded = await storedEntries(page);
    const keys = ["coinsNumber", "currentBlood", "currentMana", "heroID", "mapNumber"];
    check(keys.every((key) => reloaded.includes(`${key}=`)) && reloaded === saved,
          `after a reload the stored keys are there (${reloaded.trim().split("\n").join(", ")})`);

    // Installable: the manifest, the icons, the worker, Chromium's verdict.
    await checkInstallable(page, cdp);

    // Offline: the network is gone, and the reload plays from what the worker kept.
    await context.setOffline(true);
    server.offline = true;
    await page.reload();
    await waitForScene(page, "title", 60);
    const offline = await storedEntries(page);
    check(offline === saved, "offline, the reloaded page keeps the progress");
    const offlineBattle = await playMeasured(page, 1);
    check(offlineBattle !== undefined && offlineBattle.scene === "battle", "offline, the title and a battle play");
    // Nothing else runs while the next page is measured.
    await page.goto("about:blank");

    // The same at 4x throttling, on a fresh page (still offline).
    const slow = await context.newPage();
    slow.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    const slowCdp = await throttle(context, slow, 4);
    await slow.goto(address);
    await waitForScene(slow, "title", 120);
    await playMeasured(slow, 4);
    // The game's WebGL context, as SDL asked for it: the empty page's is made the same.
    const attributes = await slow.evaluate(() => GL.currentContext.GLctx.getContextAttributes());
    console.log(`4x battle profile: ${await profileShares(slow, slowCdp, 3)}`);
    await slow.close();
    for (const rate of [1, 4]) console.log(`${rate}x empty WebGL frame: ${await emptyFrames(context, rate, attributes)}`);
    await context.setOffline(false);
    server.offline = false;
    // The page's own files all came from the worker; the browser may still
    // have asked for the worker's script, to look for a new build.
    const refused = server.refused.filter((path) => !path.endsWith("/service-worker.js"));
    check(refused.length === 0, `offline, the page asked the network for none of its files` +
          (refused.length ? ` (asked for ${refused.join(", ")})` : ""));

    // A new build on the server: the worker fetches it in the background and it
    // takes over at the page's next start, whole. A build whose files are not
    // all there yet (one file still the old one) is never taken.
    await checkNewBuild(page, address, server);

    // With a mouse there is a keyboard too: the title shows the keys.
    const desk = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const deskPage = await desk.newPage();
    deskPage.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    await deskPage.goto(address);
    const deskTitle = await waitForScene(deskPage, "title", 60);
    check(deskTitle.keyHints === true && (await nodeByName(deskPage, "Text_keys")) !== null,
          `a device with a mouse shows the key hints (keyHints ${deskTitle.keyHints})`);
    await desk.close();

    const kib = (bytes) => (bytes / 1024).toFixed(0);
    let total = 0, totalGzipped = 0;
    for (const file of ["index.wasm", "index.js", "index.data", "index.data.js", "index.html",
                        "service-worker.js", "manifest.webmanifest", "icon-192.png", "icon-512.png"]) {
      const bytes = readFileSync(join(pageDir, file));
      const gzipped = gzipSync(bytes, { level: 9 }).length;
      total += bytes.length;
      totalGzipped += gzipped;
      console.log(`download ${file}: ${kib(bytes.length)} KiB (gzipped ${kib(gzipped)} KiB)`);
    }
    console.log(`download in all: ${kib(total)} KiB (gzipped ${kib(totalGzipped)} KiB)`);
  } finally {
    await browser.close();
    server.close();
  }
  check(problems.length === 0, `no error in the console${problems.length ? ": " + problems.join(" | ") : ""}`);
  process.exit(failures.length === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log(`FAIL ${error.stack || error}`);
  process.exit(1);
});
