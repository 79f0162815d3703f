import { HashRouter } from 'react-router';
import { AppProviders } from './AppProviders';
import { AppRoutes } from './routes';
import './app.css';

/** The application root: the shared providers, then the hash router with the application's routes. */
export function AppRoot() {
  return (
    <AppProviders>
      <HashRouter>
        <AppRoutes />
      </HashRouter>
    </AppProviders>
  );
}
