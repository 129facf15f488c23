// Serves build/web (or the directory given with --root) on 127.0.0.1 (--host for another address),
// on the port given with --port or the first free one from 8080 (0: any free port). Prints
// "serving http://HOST:PORT/" once it listens. Only files under the root are served.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".png": "image/png", ".jpg": "image/jpeg", ".txt": "text/plain; charset=utf-8", ".sha256": "text/plain; charset=utf-8",
};

export function serve({ root, host = "127.0.0.1", port = 8080, tryNext = true, quiet = false }) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end("bad address");
      return;
    }
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.resolve(root, "." + rel);
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end("outside the game's folder");
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        return;
      }
      res.writeHead(200, {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Content-Length": st.size,
        "Cache-Control": "no-cache",
      });
      if (req.method === "HEAD") res.end();
      else fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    const attempt = (p) => {
      server.once("error", (e) => {
        if (e.code === "EADDRINUSE" && tryNext && p !== 0 && p < port + 50) attempt(p + 1);
        else reject(e);
      });
      server.listen(p, host, () => {
        const url = `http://${host.includes(":") ? `[${host}]` : host}:${server.address().port}/`;
        if (!quiet) console.log(`serving ${url}`);
        resolve({ server, url });
      });
    };
    attempt(port);
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const opts = { root: path.join(here, "..", "build", "web") };
  for (let i = 0; i < args.length; ++i) {
    const a = args[i], v = args[i + 1];
    if (a === "--host" && v) (opts.host = v), ++i;
    else if (a === "--port" && v && /^\d+$/.test(v)) (opts.port = Number(v)), (opts.tryNext = false), ++i;
    else if (a === "--root" && v) (opts.root = v), ++i;
    else {
      console.error(`serve: unknown argument "${a}" (expected --host ADDRESS, --port N, --root DIR)`);
      process.exit(2);
    }
  }
  serve(opts).catch((e) => {
    console.error(`serve: cannot listen: ${e.message}`);
    process.exit(1);
  });
}
