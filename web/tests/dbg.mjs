import * as h from "./harness.mjs";
const env = await h.start();
const ctx = await env.browser.createBrowserContext();
const t0 = Date.now();
const { page, lines } = await h.open(ctx, env.url, []);
for (let i = 0; i < 20; ++i) {
  await new Promise((r) => setTimeout(r, 1000));
  console.log(Date.now() - t0, JSON.stringify(await h.layers(page).catch((e) => String(e))));
}
console.log(await h.shot(page, "title.png"));
await env.stop();
