// What every browser test uses: Debian's chromium (headless, WebGL through its software renderer)
// driven over the DevTools protocol, a fresh profile per run, the page served from build/web,
// console lines collected per page, and pixel checks done on screenshots inside the page.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import puppeteer from "puppeteer-core";
import { serve } from "../serve.mjs";

export const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "..", "..");
export const shots = path.join(repo, "build", "web-shots");

function findChromium() {
  if (process.env.IRONLEAP_CHROMIUM) return process.env.IRONLEAP_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (install Debian's chromium, or set IRONLEAP_CHROMIUM)");
}

// A browser and the server; `profile` reuses a profile folder (a browser started again after a
// kill finds what the killed one stored), which the caller then removes.
export async function start({ profile: reuse } = {}) {
  const { server, url } = await serve({ root: path.join(repo, "build", "web"), port: 0, quiet: true });
  const profile = reuse || fs.mkdtempSync(path.join(repo, "build", "web-profile-"));
  const args = [
    "--headless", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", `--user-data-dir=${profile}`, "--autoplay-policy=no-user-gesture-required",
    // Frames keep coming while a test waits in another tab.
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // chromium will not start as root otherwise
  const browser = await puppeteer.launch({ executablePath: findChromium(), args, headless: true, userDataDir: profile,
                                           protocolTimeout: 600000 });
  fs.mkdirSync(shots, { recursive: true });
  return {
    url, browser, profile,
    async stop() {
      await browser.close().catch(() => {});
      server.close();
      if (!reuse) fs.rmSync(profile, { recursive: true, force: true });
    },
    // The whole browser killed at once, as a phone ends a page it needs the memory of.
    kill() {
      browser.process()?.kill("SIGKILL");
      server.close();
    },
  };
}

// Opens the page with the given command line in `context`; returns the page and its console.
// The offline cache stays off unless `offline` asks for it (a test of it).
export async function open(context, base, args = [], { viewport = { width: 1136, height: 640 }, before, offline } = {}) {
  const page = await context.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push("pageerror: " + e.message));
  await page.setViewport(viewport);
  if (before) await before(page);
  const flag = offline ? "" : "nocache";
  const q = "?" + [flag, args.length ? "args=" + encodeURIComponent(args.join(" ")) : ""].filter(Boolean).join("&");
  await page.goto(base + "index.html" + q);
  return { page, lines };
}

export async function waitFor(what, test, timeoutMs = 60000, everyMs = 100) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, everyMs));
  }
}

export const waitLine = (lines, re, timeoutMs) =>
  waitFor(`a console line matching ${re}`, () => lines.find((l) => re.test(l)), timeoutMs);

export const layers = (page) => page.evaluate(() => Module.ccall("ironleap_scene_layers", "string", [], []));
export const nodeAt = async (page, name) => {
  const [x, y] = await page.evaluate((n) => {
    const p = Module.ccall("ironleap_node_position", "string", ["string"], [n]);
    if (!p) return [NaN, NaN];
    const [px, py] = p.split(" ").map(Number);
    const c = Module.canvas;  // drawable pixels -> CSS pixels
    return [(px * c.clientWidth) / c.width, (py * c.clientHeight) / c.height];
  }, name);
  return Number.isNaN(x) ? null : { x, y };
};

// A screenshot of the page, and what its pixels say: how many distinct colours, and a digest.
export async function shot(page, file) {
  const png = await page.screenshot({ encoding: "base64" });
  if (file) fs.writeFileSync(path.join(shots, file), Buffer.from(png, "base64"));
  return page.evaluate(async (b64) => {
    const blob = await (await fetch("data:image/png;base64," + b64)).blob();
    const bmp = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bmp.width, bmp.height);
    const g = c.getContext("2d");
    g.drawImage(bmp, 0, 0);
    const d = g.getImageData(0, 0, bmp.width, bmp.height).data;
    const colours = new Set();
    let h = 2166136261;
    for (let i = 0; i < d.length; i += 4) {
      const v = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
      if (colours.size < 5000) colours.add(v);
      h = Math.imul(h ^ v, 16777619) >>> 0;
    }
    return { colours: colours.size, digest: h.toString(16), width: bmp.width, height: bmp.height };
  }, png);
}

// The native program's output for the same command line (the resource tree of the native build).
export function native(args) {
  const save = fs.mkdtempSync(path.join(os.tmpdir(), "ironleap-native-"));
  try {
    return execFileSync(path.join(repo, "build", "release", "ironleap"), ["--save", save, ...args],
                        { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"], cwd: repo });
  } finally {
    fs.rmSync(save, { recursive: true, force: true });
  }
}
