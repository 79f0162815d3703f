// The interface proper, loaded by the entry script once it has asked for the
// library (main.tsx).

import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { installErrorHooks } from '../reporter';
import { AppRoot } from './AppRoot';

// Every imported module has been evaluated by now.
performance.mark('bundle evaluated');

// Before the first render, so that failures while drawing are reported too.
installErrorHooks();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
