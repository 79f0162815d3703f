import { useEffect } from 'react';
import { HashRouter } from 'react-router';
import { UpdateBanner } from '../updates/UpdateBanner';
import { AfterFirstScreen } from './AfterFirstScreen';
import { AppProviders } from './AppProviders';
import { AppRoutes } from './routes';
import { installWindowBehaviour } from './windowBehaviour';
// The interface's face, Inter (SIL Open Font License, text in licenses/Inter-OFL.txt),
// bundled so names read the same on every desktop: Latin and Latin Extended.
import '@fontsource/inter/latin-400.css';
import '@fontsource/inter/latin-600.css';
import '@fontsource/inter/latin-700.css';
import '@fontsource/inter/latin-ext-400.css';
import '@fontsource/inter/latin-ext-600.css';
import '@fontsource/inter/latin-ext-700.css';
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
