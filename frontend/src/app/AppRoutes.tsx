import { lazy, Suspense } from 'react';
import { Route, Routes } from 'react-router';
import { DashboardPage } from '../dashboard/DashboardPage';
import { EditorPage } from '../editor/page/EditorPage';
import { NotFoundPage } from './NotFoundPage';

const RichTextTestPage = lazy(() => import('./RichTextTestPage'));

// WebKit sets navigator.webdriver only while a WebDriver session drives the
// view; pages that exist for the end-to-end tests are reachable only then.
const underAutomation = () => navigator.webdriver === true;

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<DashboardPage />} />
      <Route path="/folder/:folderId" element={<DashboardPage />} />
      <Route path="/note/:fileId" element={<EditorPage />} />
      {underAutomation() && (
        <Route
          path="/test/richtext"
          element={
            <Suspense fallback={null}>
              <RichTextTestPage />
            </Suspense>
          }
        />
      )}
      <Route path="*" element={<NotFoundPage />} />
    </Routes>
  );
}
