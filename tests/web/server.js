// A static file server on 127.0.0.1 for the page's tests: the page's folder, and files the
// tests put beside it (scripts). Counts the bytes it sends, for the first-frame check.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.png': 'image/png', '.data': 'application/octet-stream', '.txt': 'text/plain',
};

// Serves the files of the folders (the first that has a name wins) on port (0: any free one).
function serve(folders, port = 0) {
  const stats = {bytes: 0, requests: []};
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    if (name.split('/').includes('..')) { res.writeHead(403); res.end(); return; }
    for (const folder of folders) {
      const file = path.join(folder, name);
      if (fs.existsSync(file) && fs.statSync(file).isFile()) {
        const body = fs.readFileSync(file);
        res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                            'Content-Length': body.length, 'Cache-Control': 'no-store'});
        res.end(body);
        stats.bytes += body.length;
        stats.requests.push({name, bytes: body.length, at: Date.now()});
        return;
      }
    }
    res.writeHead(404);
    res.end();
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => {
    resolve({server, stats, url: `http://127.0.0.1:${server.address().port}/`});
  }));
}

module.exports = {serve};

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  serve([path.resolve(folder)], Number(port || 0)).then(({url}) => console.log(`ZIXA's page: ${url}index.html`));
}
