// Pages that exist only for the end-to-end tests and the in-WebKit
// benchmarks, under "#/test/...". Only test builds contain this folder: the
// application loads it behind a build-time flag that release builds set to
// false, so the bundler drops it (src/app/releaseBundle.test.ts checks).

import type { ReactNode } from 'react';
import { useRoutes } from 'react-router';
import ExportBenchPage from './ExportBenchPage';
import RichTextTestPage from './RichTextTestPage';
import SyncBenchPage from './SyncBenchPage';

export default function TestPages({ notFound }: { notFound: ReactNode }) {
  return useRoutes([
    { path: 'richtext', element: <RichTextTestPage /> },
    { path: 'export-bench', element: <ExportBenchPage /> },
    { path: 'sync-bench', element: <SyncBenchPage /> },
    { path: '*', element: notFound },
  ]);
}
