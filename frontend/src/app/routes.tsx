import { lazy, Suspense } from 'react';
import { useRoutes, type RouteObject } from 'react-router';
import { DashboardPage } from '../dashboard/DashboardPage';
import { RouteErrorBoundary } from '../reporter';
import { NotFoundPage } from './NotFoundPage';

// The editor page (Lexical, its plugins, export) is a chunk of its own, so a
// start, which shows the dashboard, neither loads nor evaluates it. Once the
// first screen is up it is fetched ahead (`preloadEditorPage`), so opening a
// note does not wait for it either.
const loadEditorPage = () => import('../editor/page/EditorPage');
const EditorPage = lazy(() => loadEditorPage().then((module) => ({ default: module.EditorPage })));

/**
 * Loads the editor page's code now, ahead of the first note being opened, in
 * two steps: the editing engine, then the rest of the page. Each is evaluated
 * in a task of its own; the whole in one would hold the page for several
 * frames right after the first screen.
 */
export function preloadEditorPage(): void {
  void import('lexical').then(() => loadEditorPage());
}

// Test builds only; in a release build the constant is false and the pages are not in the bundle.
const TestPages = __MATHLOOM_TEST_PAGES__ ? lazy(() => import('../testPages/TestPages')) : null;

/** The note route: the editor page of one library note. */
export const NOTE_ROUTE = '/note/:fileId';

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

// Each screen sits in a boundary named after its feature: a screen that
// fails to draw is reported and replaced by the "Something went wrong" panel.
const dashboard = (
  <RouteErrorBoundary feature="dashboard">
    <DashboardPage />
  </RouteErrorBoundary>
);

/** Every route of the application, in one table that the application and the test rigs share. */
export const appRoutes: readonly RouteObject[] = [
  { path: '/', element: dashboard },
  { path: '/folder/:folderId', element: dashboard },
  {
    path: NOTE_ROUTE,
    element: (
      <RouteErrorBoundary feature="editor">
        <Suspense fallback={null}>
          <EditorPage />
        </Suspense>
      </RouteErrorBoundary>
    ),
  },
  ...(TestPages ? [{ path: '/test/*', element: <TestPagesRoute /> }] : []),
  {
    path: '*',
    element: (
      <RouteErrorBoundary feature="ui">
        <NotFoundPage />
      </RouteErrorBoundary>
    ),
  },
];

/** Shows the page of the current location; a test rig may hand in the table with a page replaced. */
export function AppRoutes({ routes = appRoutes }: { routes?: readonly RouteObject[] }) {
  return useRoutes(routes as RouteObject[]);
}
