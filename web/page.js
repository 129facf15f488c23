// The page around the game: the download progress, one clear message when something stops the
// game (no WebGL, a missing or damaged resource package) or the browser refuses storage, the
// command line from the address (?args=...), full screen on the first tap, the offline cache.
"use strict";
var ironleapPage = (function () {
  var canvas = document.getElementById("canvas");
  var loader = document.getElementById("loader");
  var statusLine = document.getElementById("status");
  var fill = document.getElementById("fill");
  var message = document.getElementById("message");
  var stopped = false;

  function show(text, notice) {
    message.textContent = text;
    message.className = notice ? "notice" : "";
    message.style.display = "block";
  }
  function fail(text) {
    if (stopped) return;
    stopped = true;
    loader.style.display = "none";
    show(text);
    console.log("ironleap-page: error: " + text);
  }

  // The command line: ?args=--level%201-1%20--headless (split at spaces).
  var params = new URLSearchParams(location.search);
  var args = (params.get("args") || "").split(" ").filter(function (a) { return a.length > 0; });

  // WebGL first: without it there is nothing to show the game on.
  (function () {
    var probe = document.createElement("canvas");
    var gl = null;
    try { gl = probe.getContext("webgl") || probe.getContext("experimental-webgl"); } catch (e) { gl = null; }
    if (!gl) fail("This browser cannot show the game: WebGL is turned off or not available.");
    var lose = gl && gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();  // give the probe's context back at once
  })();

  var Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      // "Downloading data... (done/total)" while the resource package arrives.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) {
        var done = Number(m[1]), total = Number(m[2]);
        fill.style.width = (total > 0 ? Math.min(100, (100 * done) / total) : 0) + "%";
        statusLine.textContent = "Downloading… " + (done / 1048576).toFixed(1) + " of " + (total / 1048576).toFixed(1) + " MB";
      } else if (text) {
        statusLine.textContent = text.replace("...", "…");
      }
    },
    onAbort: function (what) {
      fail("The game stopped: " + what + ". Reload the page to try again.");
    },
    // After main returned: at once for a run that only prints (--print-save), or when a game's
    // loop was handed to the browser.
    postRun: [function () { console.log("ironleap-page: main returned"); }],
    ironleapStarted: function () {
      loader.style.display = "none";
      console.log("ironleap-page: started");
    },
    ironleapEnded: function (status) {
      console.log("ironleap-page: ended " + status);
    },
    ironleapFailed: function (why) {
      if (why === "webgl") fail("This browser cannot show the game: WebGL is turned off or not available.");
      else fail("The game could not start (" + why + ").");
    },
    ironleapStorage: function (kind, detail) {
      if (kind === "refused") {
        show("This browser does not let the page keep data (private mode?): the game plays, but progress is lost when the page closes.", true);
        console.log("ironleap-page: storage refused: " + detail);
      } else {
        console.log("ironleap-page: storage " + kind);
      }
    },
    ironleapFullscreen: function (on) {
      if (on && document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(function () {});
      else if (!on && document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function () {});
    },
    ironleapHost: function (method) {
      if (method === "exit") {
        location.reload();  // a page cannot close its tab: the game starts again at its title
      } else if (method === "share") {
        if (navigator.share) navigator.share({ title: "Ironleap", url: location.origin + location.pathname }).catch(function () {});
        else console.log("ironleap-page: share: " + location.origin + location.pathname);
      }
    },
  };
  window.Module = Module;

  // The resource package: downloaded here (so the bar shows its progress), checked against the
  // digest the build wrote beside it, and handed to the program, which then starts at once.
  function loadPackage() {
    var damaged = "The game's resources (ironleap.data) are missing or damaged. Reload the page to try again.";
    return fetch("ironleap.data.sha256", { cache: "no-cache" })
      .then(function (r) { if (!r.ok) throw new Error(damaged); return r.text(); })
      .then(function (digestText) {
        var want = digestText.trim().split(/\s+/)[0].toLowerCase();
        return fetch("ironleap.data").then(function (r) {
          if (!r.ok || !r.body) throw new Error(damaged);
          var total = Number(r.headers.get("Content-Length")) || 0;
          var reader = r.body.getReader(), parts = [], got = 0;
          function pump() {
            return reader.read().then(function (step) {
              if (step.done) return;
              parts.push(step.value);
              got += step.value.length;
              Module.setStatus("Downloading data... (" + got + "/" + (total || got) + ")");
              return pump();
            });
          }
          return pump().then(function () {
            var bytes = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
            // Pages served without TLS to another machine (a phone on the local network) have no
            // digest function; the program's own size check still stands there.
            if (!(window.crypto && crypto.subtle)) return bytes.buffer;
            return crypto.subtle.digest("SHA-256", bytes).then(function (d) {
              var hex = Array.prototype.map.call(new Uint8Array(d), function (b) { return ("0" + b.toString(16)).slice(-2); }).join("");
              if (hex !== want) throw new Error(damaged);
              return bytes.buffer;
            });
          });
        });
      });
  }

  function start() {
    if (stopped) return;
    loadPackage().then(function (buffer) {
      if (stopped) return;
      Module.getPreloadedPackage = function (name, size) {
        if (buffer.byteLength !== size) {
          fail("The game's resources (ironleap.data) do not belong to this version of the game. Reload the page to try again.");
          throw new Error("resource package of the wrong size");
        }
        return buffer;
      };
      statusLine.textContent = "Starting…";
      var script = document.createElement("script");
      script.src = "ironleap.js";
      script.onerror = function () { fail("The game's program (ironleap.js) could not be downloaded. Reload the page to try again."); };
      document.body.appendChild(script);
    }, function (err) {
      fail(String(err && err.message || err));
    });
  }
  start();

  // Phones: the first tap asks for full screen in landscape (browsers grant it only on a tap).
  if (matchMedia("(pointer: coarse)").matches) {
    canvas.addEventListener("touchend", function once() {
      canvas.removeEventListener("touchend", once);
      var el = document.documentElement;
      if (el.requestFullscreen && !document.fullscreenElement)
        el.requestFullscreen().then(function () {
          if (screen.orientation && screen.orientation.lock) return screen.orientation.lock("landscape");
        }).catch(function () {});
    });
  }

  if ("serviceWorker" in navigator && location.protocol !== "file:" && !params.has("nocache"))
    navigator.serviceWorker.register("sw.js").catch(function () {});

  return { fail: fail, show: show };
})();
