// The page's service worker: keeps every file of one build of the page in
// the browser, so that it starts and plays without a network after one visit.
//
// The build writes the version and the files' SHA-256 digests in below (the
// version is a digest of theirs, so it changes with every build that changes
// a file). A worker fills its own cache, named by its version, checking each
// file against its digest: a server half way through putting up a new build
// fails the check, and the worker is not installed (the one before goes on
// serving its own build, whole). Pages are served from one cache alone, and
// a new worker takes over only when no page of the old one is open (or when
// the page tells it to, at its start): an old build is never mixed with a
// new one. Its activation deletes the caches of the builds before.
"use strict";

const VERSION = "@GAME_WEB_VERSION@";
const FILES = @GAME_WEB_FILES@;
const PREFIX = "pocket-brawl-";
const CACHE = PREFIX + VERSION;
const SCOPE_PATH = new URL("./", self.location.href).pathname;

async function digestOf(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

async function fillCache() {
  // Everything is fetched and checked before anything is kept.
  const checked = await Promise.all(Object.entries(FILES).map(async ([name, digest]) => {
    const response = await fetch(name, { cache: "no-store" });
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const bytes = await response.arrayBuffer();
    if ((await digestOf(bytes)) !== digest) throw new Error(`${name} is not of build ${VERSION}`);
    const type = response.headers.get("Content-Type") || "application/octet-stream";
    return [name, new Response(bytes, { headers: { "Content-Type": type } })];
  }));
  const cache = await caches.open(CACHE);
  try {
    for (const [name, response] of checked) await cache.put(name, response);
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener("install", (event) => event.waitUntil(fillCache()));

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
      .map((name) => caches.delete(name)))));
});

// The page asks a waiting worker to take over at its start, before it plays
// (it then loads again, whole from the new build).
self.addEventListener("message", (event) => {
  // Held until done: a worker stopped half way would stay waiting.
  if (event.data === "take-over") event.waitUntil(self.skipWaiting());
});

// The build's files from the cache (the network if the cache lost one);
// anything else goes its usual way.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !url.pathname.startsWith(SCOPE_PATH)) return;
  const name = url.pathname.slice(SCOPE_PATH.length) || "index.html";
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name))
    .then((kept) => kept || fetch(request)));
});
