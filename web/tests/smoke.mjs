import * as h from "./harness.mjs";
const env = await h.start();
const ctx = await env.browser.createBrowserContext();
const t0 = Date.now();
const { page, lines } = await h.open(ctx, env.url, []);
try {
  await h.waitFor("title", async () => (await h.layers(page).catch(() => "")).includes("GameMainMenu"), 90000);
  console.log("title after", Date.now() - t0, "ms");
  await new Promise((r) => setTimeout(r, 1000));
  console.log(await h.shot(page, "title.png"));
} catch (e) { console.log(String(e)); }
console.log(lines.slice(0, 40).join("\n"));
await env.stop();
