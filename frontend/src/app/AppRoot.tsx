import { HashRouter } from 'react-router';
import { AppRoutes } from './AppRoutes';
import './app.css';

/**
 * The application root, outermost first. Providers shared by every page sit
 * outside the router so that they live as long as the interface.
 */
export function AppRoot() {
  return (
    <HashRouter>
      <AppRoutes />
    </HashRouter>
  );
}
