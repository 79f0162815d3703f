import { HashRouter } from 'react-router';
import { AppPreferencesProvider } from '../appearance/AppPreferencesProvider';
import { LibraryProvider } from '../dashboard/library/LibraryProvider';
import { AppRoutes } from './AppRoutes';
import { DialogProvider } from './services/DialogProvider';
import { ToastProvider } from './services/ToastProvider';
import './app.css';

/**
 * The application root, outermost first. Providers shared by every page sit
 * outside the router so that they live as long as the interface.
 */
export function AppRoot() {
  return (
    <LibraryProvider>
      <AppPreferencesProvider>
        <DialogProvider>
          <ToastProvider>
            <HashRouter>
              <AppRoutes />
            </HashRouter>
          </ToastProvider>
        </DialogProvider>
      </AppPreferencesProvider>
    </LibraryProvider>
  );
}
