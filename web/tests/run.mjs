// The browser tests of ./test web: the page in Debian's chromium (headless, software WebGL), driven
// over the DevTools protocol. Each test gets its own browser context (its own storage). Prints one
// line per test and the figures it measured; exits 1 when any test failed.
// node web/tests/run.mjs [NAME...] runs only the tests whose names contain one of the NAMEs.
import fs from "node:fs";
import path from "node:path";
import * as h from "./harness.mjs";

const tests = [];
const test = (name, fn) => tests.push({ name, fn });
const figures = {};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function expect(cond, what) {
  if (!cond) throw new Error(what);
}
const nativeResult = (level) => {
  const out = h.native(["--no-render", "--level", level, "--script", `content/replays/${level}.txt`]);
  return out.split("\n").find((l) => l.startsWith("result "));
};
const titleShown = async (page) => (await h.layers(page).catch(() => "")).includes("GameMainMenu");
const saveLines = async (ctx, env) => {
  const { page, lines } = await h.open(ctx, env.url, ["--print-save"]);
  await h.waitLine(lines, /^ironleap-page: main returned/, 60000);
  await page.close();
  return lines.filter((l) => /^\S+\t/.test(l));
};

test("title renders and Play reaches the chapter menu", async (ctx, env) => {
  const t0 = Date.now();
  const { page } = await h.open(ctx, env.url, []);
  await h.waitFor("the title", () => titleShown(page), 120000);
  figures["page load to title (s)"] = ((Date.now() - t0) / 1000).toFixed(1);
  await sleep(500);
  const pixels = await h.shot(page, "title.png");
  expect(pixels.colours > 200, `the title looks blank (${pixels.colours} colours)`);
  const play = await h.nodeAt(page, "start");
  expect(play, "no Play button on the title");
  await page.mouse.click(play.x, play.y);
  await h.waitFor("the chapter menu", async () => (await h.layers(page)).includes("GameWorldMenu"), 30000);
});

for (const level of ["1-1", "1-17"]) {
  test(`replay ${level} prints the native result line`, async (ctx, env) => {
    const want = nativeResult(level);
    expect(want, `the native program printed no result for ${level}`);
    const { lines } = await h.open(ctx, env.url,
      ["--headless", "--window", "568x320", "--save", "/tmp/replay", "--level", level, "--script", `/replays/${level}.txt`]);
    const got = await h.waitLine(lines, /^result /, 600000);
    expect(got === want, `browser: ${got}\n    native:  ${want}`);
  });
}

test("progress survives a reload", async (ctx, env) => {
  const { page, lines } = await h.open(ctx, env.url,
    ["--headless", "--level", "1-1", "--script", "/replays/1-1.txt", "--screenshot", "/tmp/result.png"]);
  await h.waitLine(lines, /^result won=1/, 600000);
  await h.waitLine(lines, /^ironleap-page: ended/, 30000);
  const png = await page.evaluate(() => Array.from(Module.FS.readFile("/tmp/result.png")));
  fs.writeFileSync(path.join(h.shots, "result.png"), Buffer.from(png));
  await page.close();
  const save = await saveLines(ctx, env);
  expect(save.includes("asfasfasc1_level1_dfdsgdfgd\t3"), "1-1's three stars are not in the reloaded store");
  expect(save.includes("c1_level2\t1"), "1-2 is not open in the reloaded store");
  // The chapter's level panel as a player finds it after the reload.
  const menu = await h.open(ctx, env.url, ["--scene", "GameLevelMenu:1"]);
  await h.waitFor("the level panel", async () => (await h.layers(menu.page).catch(() => "")).length > 0, 60000);
  await sleep(1500);
  await h.shot(menu.page, "chapter-after-reload.png");
});

test("a browser killed while the page saves keeps the store whole", async () => {
  // Its own browser on its own profile: the store must outlive the browser process.
  const profile = fs.mkdtempSync(path.join(h.repo, "build", "web-profile-"));
  try {
    const first = await h.start({ profile });
    const { lines } = await h.open(first.browser.defaultBrowserContext(), first.url,
      ["--headless", "--level", "1-1", "--script", "/replays/1-1.txt"]);
    await h.waitLine(lines, /^result won=1/, 600000);
    // The level-end commit has just been handed to IndexedDB; the browser dies before it is done.
    first.kill();
    await sleep(500);
    const again = await h.start({ profile });
    try {
      const save = await saveLines(again.browser.defaultBrowserContext(), again);
      const stars = save.includes("asfasfasc1_level1_dfdsgdfgd\t3"), open = save.includes("c1_level2\t1");
      expect(stars === open, `the store is half written: stars ${stars}, 1-2 open ${open}`);
      expect(!save.some((l) => /damaged/.test(l)), "the store is damaged");
    } finally {
      await again.stop();
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test("phone viewport: HUD shown, touches jump and two fingers work", async (ctx, env) => {
  const { page } = await h.open(ctx, env.url, ["--level", "1-1", "--trace", "/tmp/trace.tsv"],
    { viewport: { width: 2340, height: 1080, isMobile: true, hasTouch: true, isLandscape: true } });
  const hud = () => page.evaluate(() => Module.ccall("ironleap_children", "string", ["string"], ["HudLayer"])).catch(() => "");
  await h.waitFor("the level's HUD", async () => (await hud()).includes("Sprite"), 120000);
  await sleep(1500);
  const sprites = (await hud())
    .split("\n").filter((l) => l.startsWith("Sprite ")).map((l) => l.split(" ").slice(1).map(Number));
  expect(sprites.length >= 4, "the HUD shows no buttons");
  const c = await page.evaluate(() => [Module.canvas.clientWidth / Module.canvas.width, Module.canvas.height]);
  const bottom = sprites.filter(([, y]) => y > c[1] / 2).sort((a, b) => a[0] - b[0]);
  const right = bottom[1], jump = bottom[bottom.length - 1];
  const at = ([x, y], id) => ({ x: x * c[0], y: y * c[0], id, radiusX: 4, radiusY: 4, force: 1 });
  await h.shot(page, "phone-level.png");
  const cdp = await page.createCDPSession();
  const trace = async () => {
    await page.evaluate(() => Module.ccall("ironleap_flush_files", null, [], []));
    const text = await page.evaluate(() => Module.FS.readFile("/tmp/trace.tsv", { encoding: "utf8" }));
    const rows = text.trim().split("\n");
    const head = rows[0].split("\t");
    return rows.slice(1).map((r) => Object.fromEntries(r.split("\t").map((v, i) => [head[i], Number(v)])));
  };
  const jumpedAfter = (rows, from) => rows.some((r) => r.frame > from && r.hero_state === 4);
  let before = (await trace()).at(-1);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at(jump, 1)] });
  await sleep(400);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await sleep(1200);
  let rows = await trace();
  expect(jumpedAfter(rows, before.frame), "a touch on the jump button did not make the hero jump");
  // Two fingers at once: run right and jump.
  before = rows.at(-1);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at(right, 2)] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at(right, 2), at(jump, 3)] });
  await sleep(500);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await sleep(800);
  rows = await trace();
  const after = rows.at(-1);
  expect(jumpedAfter(rows, before.frame), "with two fingers down the hero did not jump");
  expect(after.hero_x > before.hero_x + 20, `with two fingers down the hero did not run right (x ${before.hero_x} -> ${after.hero_x})`);
});

test("a hidden page pauses the level", async (ctx, env) => {
  const { page } = await h.open(ctx, env.url, ["--level", "1-1", "--trace", "/tmp/trace.tsv"]);
  await h.waitFor("the level", async () => (await h.layers(page).catch(() => "")).includes("GameLayer"), 120000);
  await sleep(1000);
  const frame = async () => {
    await page.evaluate(() => Module.ccall("ironleap_flush_files", null, [], []));
    const rows = (await page.evaluate(() => Module.FS.readFile("/tmp/trace.tsv", { encoding: "utf8" }))).trim().split("\n");
    return rows.length;
  };
  const visibility = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await visibility(true);
  await sleep(300);
  const hiddenAt = await frame();
  await sleep(1000);
  expect((await frame()) === hiddenAt, "the level went on while the page was hidden");
  await visibility(false);
  await sleep(500);
  expect(await h.nodeAt(page, "continue"), "back on the page, the level is not paused");
});

test("after one visit the game starts without a network", async (ctx, env) => {
  const { page } = await h.open(ctx, env.url, [], { offline: true });
  await h.waitFor("the title", () => titleShown(page), 120000);
  await h.waitFor("the offline cache", () => page.evaluate(async () => {
    const keys = await caches.keys();
    if (!keys.length) return false;
    return (await (await caches.open(keys[0])).keys()).length >= 10;
  }), 60000);
  await page.setOfflineMode(true);
  await page.reload();
  await h.waitFor("the title with no network", () => titleShown(page), 120000);
});

test("a lost WebGL context comes back with the same picture", async (ctx, env) => {
  const { page } = await h.open(ctx, env.url, []);
  await h.waitFor("the title", () => titleShown(page), 120000);
  await sleep(500);
  await page.evaluate(() => { Module.pauseMainLoop(); Module.ccall("ironleap_redraw", null, [], []); });
  await sleep(200);
  const before = await h.shot(page, "context-before.png");
  await page.evaluate(() => new Promise((done) => {
    const gl = Module.ironleapGL(), lose = gl.getExtension("WEBGL_lose_context");
    Module.canvas.addEventListener("webglcontextlost", () => setTimeout(() => lose.restoreContext(), 100), { once: true });
    Module.canvas.addEventListener("webglcontextrestored", () => setTimeout(done, 100), { once: true });
    lose.loseContext();
  }));
  await page.evaluate(() => Module.ccall("ironleap_redraw", null, [], []));
  await sleep(200);
  const after = await h.shot(page, "context-after.png");
  expect(after.colours > 200, "after the restore the picture is blank");
  expect(after.digest === before.digest, "after the restore the picture differs from the one before");
  await page.evaluate(() => Module.resumeMainLoop());
});

test("bad input gives one clear message", async (ctx, env) => {
  const message = (page) => page.evaluate(() => {
    const m = document.getElementById("message");
    return m.style.display === "block" ? m.textContent : "";
  });
  const cases = [
    ["a missing resource package", /ironleap\.data\) are missing or damaged/, async (page) => {
      await page.setRequestInterception(true);
      page.on("request", (r) => r.url().includes("ironleap.data?") || r.url().endsWith("ironleap.data")
        ? r.respond({ status: 404, body: "" }) : r.continue());
    }],
    ["a damaged resource package", /ironleap\.data\) are missing or damaged/, async (page) => {
      const good = fs.readFileSync(path.join(h.repo, "build", "web", "ironleap.data"));
      const bad = Buffer.from(good);
      bad[bad.length >> 1] ^= 0xff;
      await page.setRequestInterception(true);
      page.on("request", (r) => r.url().endsWith("ironleap.data")
        ? r.respond({ status: 200, body: bad, contentType: "application/octet-stream" }) : r.continue());
    }],
    ["no WebGL", /WebGL is turned off or not available/, (page) => page.evaluateOnNewDocument(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
      };
    })],
  ];
  for (const [what, want, before] of cases) {
    const { page } = await h.open(ctx, env.url, [], { before });
    const text = await h.waitFor(`the message for ${what}`, () => message(page), 60000);
    expect(want.test(text), `${what}: "${text}"`);
    await page.close();
  }
  // Storage refused: the message, and the game still reaches its title.
  const { page } = await h.open(ctx, env.url, [], {
    before: (p) => p.evaluateOnNewDocument(() => Object.defineProperty(window, "indexedDB", { get() { throw new Error("refused"); } })),
  });
  await h.waitFor("the title without storage", () => titleShown(page), 120000);
  expect(/does not let the page keep data/.test(await message(page)), "no message when storage is refused");
});

test("frame time of a busy level", async (ctx, env) => {
  const { page } = await h.open(ctx, env.url, ["--level", "1-17"]);
  await h.waitFor("level 1-17", async () => (await h.layers(page).catch(() => "")).includes("GameLayer"), 120000);
  await sleep(1000);
  const ms = await page.evaluate(() => new Promise((done) => {
    const times = [];
    const tick = (t) => {
      times.push(t);
      if (times.length < 181) requestAnimationFrame(tick);
      else done((times[180] - times[0]) / 180);
    };
    requestAnimationFrame(tick);
  }));
  figures["frame time, level 1-17, 1136x640, software WebGL (ms)"] = ms.toFixed(1);
});

const only = process.argv.slice(2);
const chosen = tests.filter((t) => !only.length || only.some((o) => t.name.includes(o)));
const env = await h.start();
let failed = 0;
for (const t of chosen) {
  const ctx = await env.browser.createBrowserContext();
  const t0 = Date.now();
  try {
    await t.fn(ctx, env);
    console.log(`ok    ${t.name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL  ${t.name}: ${e.message}`);
  }
  await ctx.close().catch(() => {});
}
await env.stop();
for (const [k, v] of Object.entries(figures)) console.log(`figure ${k}: ${v}`);
console.log(failed ? `${failed} of ${chosen.length} browser tests failed` : `all ${chosen.length} browser tests passed`);
process.exit(failed ? 1 : 0);
