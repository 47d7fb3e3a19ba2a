// The page's figures (a benchmark, not a test): its size raw and gzip-compressed, the first
// frame's time and the bytes fetched before it, the live frame rate and the share of a core the
// browser takes meanwhile, and the headless timedemo beside the Linux build's.
// Usage: node figures.js PAGE_FOLDER LINUX_BUILD
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const {chromium} = require('playwright-core');
const {serve} = require('./server.js');

const [pageDir, linuxDir] = process.argv.slice(2).map((p) => path.resolve(p));

// The CPU seconds of a process and all its descendants, from /proc.
function cpuSeconds(pid) {
  const tick = 100;
  let total = 0;
  const children = new Map();
  for (const p of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${p}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(f[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push({pid: Number(p), cpu: (Number(f[11]) + Number(f[12])) / tick});
    } catch (e) { /* gone meanwhile */ }
  }
  const walk = (p) => { for (const c of children.get(p) || []) { total += c.cpu; walk(c.pid); } };
  walk(pid);
  return total;
}

(async () => {
  let raw = 0, packed = 0;
  for (const f of fs.readdirSync(pageDir)) {
    const b = fs.readFileSync(path.join(pageDir, f));
    raw += b.length;
    packed += zlib.gzipSync(b, {level: 9}).length;
    console.log(`  ${f}: ${b.length} bytes, ${zlib.gzipSync(b, {level: 9}).length} gzipped`);
  }
  console.log(`page: ${raw} bytes, ${packed} gzipped`);

  const site = await serve([pageDir]);
  const browser = await chromium.launch({executablePath: '/usr/bin/chromium', args: ['--no-sandbox']});
  const page = await browser.newPage({viewport: {width: 1920, height: 1080}});
  await page.goto(`${site.url}index.html`);
  await page.waitForFunction(() => window.zixa && window.zixa.frames >= 1);
  const {at, origin} = await page.evaluate(() => ({at: window.zixa.firstFrameAt, origin: performance.timeOrigin}));
  const before = site.stats.requests.filter((r) => r.at <= origin + at).reduce((s, r) => s + r.bytes, 0);
  console.log(`first frame: ${at.toFixed(0)} ms after the page was asked for, ${before} bytes fetched before it`);
  await page.waitForFunction(() => window.zixa.frames >= 200);
  // The browser is this program's child: its processes are this one's descendants.
  const pid = process.pid;
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const f0 = await page.evaluate(() => window.zixa.frames), c0 = cpuSeconds(pid), b0 = await busy(), t0 = Date.now();
  await page.waitForTimeout(10000);
  const f1 = await page.evaluate(() => window.zixa.frames), c1 = cpuSeconds(pid), b1 = await busy(), t1 = Date.now();
  const wall = (t1 - t0) / 1000;
  console.log(`live: ${((f1 - f0) / wall).toFixed(1)} frames a second; the page's main thread busy ` +
              `${(100 * (b1 - b0) / wall).toFixed(1)} % of the time, all the browser's processes ` +
              `${(100 * (c1 - c0) / wall).toFixed(1)} % of one core`);

  const timedemo = await browser.newPage();
  const lines = [];
  timedemo.on('console', (m) => lines.push(m.text()));
  await timedemo.goto(`${site.url}index.html?args=--headless+--autoplay+--timedemo`);
  await timedemo.waitForFunction(() => window.zixa && window.zixa.exitCode !== null, null, {timeout: 300000});
  const web = lines.find((l) => l.startsWith('timedemo frames='));
  const native = execFileSync(path.join(linuxDir, 'zixa'), ['--headless', '--autoplay', '--timedemo'],
                              {cwd: linuxDir}).toString().split('\n').find((l) => l.startsWith('timedemo frames='));
  const fps = (l) => Number(/fps=([\d.]+)/.exec(l)[1]);
  console.log(`timedemo, page:  ${web}\ntimedemo, Linux: ${native}\nLinux / page: ${(fps(native) / fps(web)).toFixed(2)}`);
  await browser.close();
  site.server.close();
})();
