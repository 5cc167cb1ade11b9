// The two servers the page needs on loopback: the page's own files and the ranking server, which
// answers the page's origin (CORS).

import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {serveFolder} from '../serve.mjs';

export async function freePort() {
  const probe = createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const {port} = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

async function waitUntilListening(url, process) {
  for (let attempt = 0; attempt < 100; attempt++) {
    if (process.exitCode !== null) throw new Error(`the ranking server stopped (exit ${process.exitCode})`);
    try {
      await fetch(url, {method: 'POST', body: ''});
      return;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  throw new Error('the ranking server did not start');
}

export class LocalServers {
  /// Serves `site` and starts `rankingServer` on a fresh store, both on free loopback ports.
  static async start(site, rankingServer) {
    const servers = new LocalServers();
    servers.page = await serveFolder(site, 0);
    servers.pageOrigin = `http://127.0.0.1:${servers.page.address().port}`;
    servers.folder = mkdtempSync(join(tmpdir(), 'zerb-web-test-'));
    const port = await freePort();
    servers.rankingUrl = `http://127.0.0.1:${port}`;
    servers.ranking = spawn(rankingServer, ['--port', String(port), '--sqlite', join(servers.folder, 'ranking.db'),
                                            '--cors-origin', servers.pageOrigin], {stdio: 'ignore'});
    await waitUntilListening(`${servers.rankingUrl}/Zerb/ranking_json.php`, servers.ranking);
    return servers;
  }

  /// Registers a player and records a score for them, as the game would; resolves to the user id.
  async addPlayer(name, score) {
    const answer = await fetch(`${this.rankingUrl}/Zerb/registration.php`, {method: 'POST', body: `name=${name}`});
    // "USERID,NAME"
    const userId = (await answer.text()).split(',')[0];
    await fetch(`${this.rankingUrl}/Zerb/sendscore.php`, {method: 'POST', body: `userid=${userId}&high=${score}`});
    return userId;
  }

  async stop() {
    this.ranking.kill();
    await new Promise((resolve) => this.page.close(resolve));
    rmSync(this.folder, {recursive: true, force: true});
  }
}
