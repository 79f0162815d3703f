import { lazy, Suspense } from 'react';
import { useRoutes, type RouteObject } from 'react-router';
import { DashboardPage } from '../dashboard/DashboardPage';
import { NotFoundPage } from './NotFoundPage';

// Test builds only; in a release build the constant is false and the pages are not in the bundle.
const TestPages = __MATHLOOM_TEST_PAGES__ ? lazy(() => import('../testPages/TestPages')) : null;

/** The note route; the editor page takes it once it exists. */
export const NOTE_ROUTE = '/note/:fileId';

// Until the editor page exists the route only says so.
function NotePending() {
  return <main className="note-pending">The editor is not available yet.</main>;
}

// WebKit sets navigator.webdriver only while a WebDriver session drives the
// view; pages that exist for the end-to-end tests are reachable only then.
const underAutomation = () => navigator.webdriver === true;

function TestPagesRoute() {
  if (!TestPages || !underAutomation()) return <NotFoundPage />;
  return (
    <Suspense fallback={null}>
      <TestPages notFound={<NotFoundPage />} />
    </Suspense>
  );
}

/** Every route of the application, in one table that the application and the test rigs share. */
export const appRoutes: readonly RouteObject[] = [
  { path: '/', element: <DashboardPage /> },
  { path: '/folder/:folderId', element: <DashboardPage /> },
  { path: NOTE_ROUTE, element: <NotePending /> },
  ...(TestPages ? [{ path: '/test/*', element: <TestPagesRoute /> }] : []),
  { path: '*', element: <NotFoundPage /> },
];

/** Shows the page of the current location; a test rig may hand in the table with a page replaced. */
export function AppRoutes({ routes = appRoutes }: { routes?: readonly RouteObject[] }) {
  return useRoutes(routes as RouteObject[]);
}
