// The dashboard as the application shows it, for tests and benchmarks: the
// application's providers and routes, a stand-in editor page and a fake backend.

import { MemoryRouter, useParams } from 'react-router';
import { AppProviders } from '../app/AppProviders';
import { appRoutes, AppRoutes, NOTE_ROUTE } from '../app/routes';
import type { LibraryFile, LibraryFolder } from '../bridge/types';
import { installFakeLibrary, type FakeLibrary } from '../library/fakeLibrary';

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

const routes = appRoutes.map((route) => (route.path === NOTE_ROUTE ? { ...route, element: <EditorStandIn /> } : route));

export function DashboardUnderTest({ path = '/' }: { path?: string }) {
  return (
    <AppProviders>
      <MemoryRouter initialEntries={[path]}>
        <AppRoutes routes={routes} />
      </MemoryRouter>
    </AppProviders>
  );
}
