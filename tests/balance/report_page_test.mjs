// Makes the small balance report CI makes (scripts/balance --runs 1
// --seconds 60), twice at once into two folders, and checks that the two
// report.json are the same bytes and hold every battle and the career; then
// opens report.html in headless Chromium with the network cut off: no
// console or page error, no request leaving the file, every chart drawn.
// Leaves a picture of the page, report.png, in the output folder.
//
//   node tests/balance/report_page_test.mjs --balance scripts/balance --game PROGRAM
//        --out DIR --node-modules DIR [--chromium PATH]
//
// Exit status: 0 passed, 1 failed, 77 skipped (no playwright-core or no
// Chromium here, after the report's own checks passed: the message says which).

import { spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const SKIP = 77;

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const balance = resolve(option("--balance", "scripts/balance"));
const game = resolve(option("--game", "build/default/bin/game"));
const outDir = resolve(option("--out", "build/default/balance-report"));
const modulesDir = resolve(option("--node-modules", "build/web-node/node_modules"));
const chromiumPath = option("--chromium", "/usr/bin/chromium");

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

function finish() {
  if (failures.length) {
    console.log(`${failures.length} check(s) failed`);
    process.exit(1);
  }
}

// Runs the report into `dir`; resolves with its exit status and stderr.
function makeReport(dir) {
  rmSync(dir, { recursive: true, force: true });
  return new Promise((done) => {
    const child = spawn(balance, ["--runs", "1", "--seconds", "60", "--out", dir, "--game", game], {
      stdio: ["ignore", "pipe", "pipe"],
    });
    let stderr = "";
    child.stderr.on("data", (chunk) => (stderr += chunk));
    child.stdout.resume();
    child.on("close", (status) => done({ status, stderr }));
  });
}

const BATTLE_MEMBERS = ["hero", "map", "seed", "seconds", "kills", "coinsEarned", "refills",
  "skillsUsed", "hitRate", "netCoins", "edgeShare"];

function checkReport(text) {
  let report;
  try {
    report = JSON.parse(text);
  } catch (e) {
    check(false, `report.json is JSON: ${e.message}`);
    return;
  }
  const battles = Array.isArray(report.battles) ? report.battles : [];
  check(battles.length === 9, `nine battles, one for each hero on each map (${battles.length})`);
  const pairs = new Set(battles.map((b) => `${b.hero}/${b.map}`));
  check(pairs.size === 9, "every hero on every map once");
  check(battles.every((b) => BATTLE_MEMBERS.every((m) => typeof b[m] === "number")),
    "every battle has every member, as a number");
  check(battles.every((b) => b.seconds === 60 && b.seed === 1), "each battle is seed 1, 60 s");
  check(battles.every((b) => b.hitRate >= 0 && b.hitRate <= 1 && b.edgeShare >= 0 && b.edgeShare <= 1),
    "hit rates and shares of time near an edge between 0 and 1");
  check(battles.some((b) => b.kills > 0 && b.coinsEarned > 0), "the battles were fought");
  const minutes = report.career?.minutes ?? {};
  check(["hero2", "map2", "hero3", "map3"].every((k) => k in minutes), "the career's four milestones");
  const order = ["hero2", "map2", "hero3", "map3"].map((k) => minutes[k]);
  check(order.every((m) => typeof m === "number") && order.every((m, i) => i === 0 || m >= order[i - 1]),
    `the career reaches each unlock, in order (${order.join(", ")} minutes)`);
  const timeline = Array.isArray(report.career?.timeline) ? report.career.timeline : [];
  check(timeline.length > 4 && timeline.every((p) => typeof p.minute === "number"),
    "the career's timeline, with its minutes");
}

async function openPage(page) {
  const { chromium } = createRequire(join(modulesDir, "x.js"))("playwright-core");
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ["--no-sandbox"] });
  try {
    const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
    const tab = await context.newPage();
    const problems = [];
    tab.on("console", (m) => m.type() === "error" && problems.push(`console: ${m.text()}`));
    tab.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
    const url = pathToFileURL(page).href;
    await tab.route("**/*", (route) => {
      if (route.request().url() === url) return route.continue();
      problems.push(`request: ${route.request().url()}`);
      return route.abort();
    });
    await tab.goto(url);
    const charts = await tab.$$eval("figure.chart > svg", (svgs) =>
      svgs.map((svg) => {
        const box = svg.getBoundingClientRect();
        return { width: box.width, height: box.height, marks: svg.querySelectorAll("path, use").length,
          title: svg.closest("figure").getAttribute("aria-label") };
      }));
    check(charts.length === 6, `six charts on the page (${charts.length})`);
    for (const c of charts) {
      check(c.width > 300 && c.height > 150 && c.marks > 10,
        `chart "${c.title}" drawn: ${Math.round(c.width)} × ${Math.round(c.height)}, ${c.marks} marks`);
    }
    check(problems.length === 0, `no errors, nothing fetched${problems.length ? ": " + problems.join("; ") : ""}`);
    await tab.screenshot({ path: join(outDir, "report.png"), fullPage: true });
  } finally {
    await browser.close();
  }
}

async function main() {
  mkdirSync(outDir, { recursive: true });
  const [a, b] = await Promise.all([makeReport(join(outDir, "a")), makeReport(join(outDir, "b"))]);
  for (const [name, run] of [["a", a], ["b", b]]) {
    check(run.status === 0, `scripts/balance (${name}) exits 0${run.status ? ": " + run.stderr.trim() : ""}`);
    check(!run.stderr.includes("\r"), `no progress bar when stderr is not a terminal (${name})`);
  }
  finish();
  const first = readFileSync(join(outDir, "a", "report.json"));
  const second = readFileSync(join(outDir, "b", "report.json"));
  check(first.equals(second), "the same seeds give the same report.json, byte for byte");
  checkReport(first.toString("utf8"));
  finish();

  if (!existsSync(join(modulesDir, "playwright-core"))) {
    console.log(`SKIPPED: no playwright-core in ${modulesDir} (run scripts/setup --web)`);
    process.exit(SKIP);
  }
  if (!existsSync(chromiumPath)) {
    console.log(`SKIPPED: no Chromium at ${chromiumPath} (run scripts/setup --web)`);
    process.exit(SKIP);
  }
  await openPage(join(outDir, "a", "report.html"));
  finish();
}

main().catch((e) => {
  console.log(`FAIL ${e.stack ?? e}`);
  process.exit(1);
});
