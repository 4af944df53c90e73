// Serves the browser build on 127.0.0.1 and prints the address to open (./dev web).
//   node tests/web/serve.mjs [SITE_DIR [PORT]]
import path from 'node:path';
import { serve } from './cdp.mjs';

const site = path.resolve(process.argv[2] || 'build/web');
const port = Number(process.argv[3] || 8080);
const server = await serve(site, port).catch(async (e) => {
  if (e.code !== 'EADDRINUSE') throw e;
  return serve(site, 0);  // that port is taken: any free one
});
console.log(`dev: the game is at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
