import { Route, Routes } from 'react-router';
import { DashboardPage } from '../dashboard/DashboardPage';
import { NotFoundPage } from './NotFoundPage';

// The editor page takes the "/note/:fileId" route once it exists; until then
// the route only names the note it was asked for.
function NotePending() {
  return <main className="note-pending">The editor is not available yet.</main>;
}

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<DashboardPage />} />
      <Route path="/folder/:folderId" element={<DashboardPage />} />
      <Route path="/note/:fileId" element={<NotePending />} />
      <Route path="*" element={<NotFoundPage />} />
    </Routes>
  );
}
