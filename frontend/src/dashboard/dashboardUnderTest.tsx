// The dashboard as the application shows it, for tests and benchmarks: the
// shared providers, the routes, a stand-in editor page and a fake backend.

import { MemoryRouter, Route, Routes, useParams } from 'react-router';
import type { LibraryFile, LibraryFolder } from '../bridge/types';
import { DialogProvider } from '../app/services/DialogProvider';
import { ToastProvider } from '../app/services/ToastProvider';
import { DashboardPage } from './DashboardPage';
import { LibraryProvider } from './library/LibraryProvider';
import { installFakeLibrary, type FakeLibrary } from './library/fakeLibrary';

/** A fake backend holding this library, which also answers what the page's settings store reads. */
export function installDashboardBackend(folders: LibraryFolder[] = [], files: LibraryFile[] = []): FakeLibrary {
  const fake = installFakeLibrary(folders, files);
  Object.assign(fake.bridge.handlers, {
    GetAppVersion: () => ({ success: true, version: '1.0.0', platform: 'linux' }),
    GetPreferences: () => ({
      success: true,
      colorHistory: [],
      defaultSkin: 'formal',
      defaultFont: 'serif',
      errorReportingEnabled: true,
    }),
  });
  return fake;
}

function EditorStandIn() {
  return <p className="editor-stub">editor {useParams().fileId}</p>;
}

export function DashboardUnderTest({ path = '/' }: { path?: string }) {
  return (
    <LibraryProvider>
      <DialogProvider>
        <ToastProvider>
          <MemoryRouter initialEntries={[path]}>
            <Routes>
              <Route path="/" element={<DashboardPage />} />
              <Route path="/folder/:folderId" element={<DashboardPage />} />
              <Route path="/note/:fileId" element={<EditorStandIn />} />
            </Routes>
          </MemoryRouter>
        </ToastProvider>
      </DialogProvider>
    </LibraryProvider>
  );
}
