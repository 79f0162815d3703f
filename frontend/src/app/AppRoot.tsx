import { useEffect } from 'react';
import { HashRouter } from 'react-router';
import { UpdateBanner } from '../updates/UpdateBanner';
import { AfterFirstScreen } from './AfterFirstScreen';
import { AppProviders } from './AppProviders';
import { AppRoutes } from './routes';
import { installWindowBehaviour } from './windowBehaviour';
import './interFont.css';
import './app.css';

/** The application root: the shared providers, then the hash router with the application's routes. */
export function AppRoot() {
  useEffect(() => installWindowBehaviour(document), []);
  return (
    <AppProviders>
      <HashRouter>
        <AppRoutes />
      </HashRouter>
      <UpdateBanner />
      <AfterFirstScreen />
    </AppProviders>
  );
}
