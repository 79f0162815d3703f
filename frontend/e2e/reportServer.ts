// A stand-in for the reporting endpoint on 127.0.0.1: accepts POST /report,
// records bodies and headers, and answers as told (a status, or hang).
// Tests point the app at it with MATHLOOM_API_BASE.

import { createServer, type IncomingHttpHeaders, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';

export interface ReceivedReport {
  headers: IncomingHttpHeaders;
  body: Record<string, unknown>;
}

export interface ReportServer {
  baseUrl: string;
  reports: ReceivedReport[];
  /** Answers every later request with this status (204 at first). */
  answer(status: number): void;
  /** Holds every later request open without an answer. */
  hang(): void;
  close(): Promise<void>;
}

export async function startReportServer(): Promise<ReportServer> {
  let status = 204;
  let hanging = false;
  const held: ServerResponse[] = [];
  const reports: ReceivedReport[] = [];
  const server = createServer((request, response) => {
    let text = '';
    request.on('data', (chunk: Buffer) => (text += chunk.toString('utf8')));
    request.on('end', () => {
      if (request.method !== 'POST' || request.url !== '/report') {
        response.writeHead(404).end();
        return;
      }
      let body: Record<string, unknown> = {};
      try {
        body = JSON.parse(text) as Record<string, unknown>;
      } catch {
        body = { unparsable: text };
      }
      reports.push({ headers: request.headers, body });
      if (hanging) held.push(response);
      else response.writeHead(status).end();
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    baseUrl: `http://127.0.0.1:${port}`,
    reports,
    answer(next) {
      hanging = false;
      status = next;
    },
    hang() {
      hanging = true;
    },
    close() {
      for (const response of held) response.destroy();
      server.closeAllConnections();
      return new Promise((resolve) => server.close(() => resolve()));
    },
  };
}
