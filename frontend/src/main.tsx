import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppRoot } from './app/AppRoot';
import { installShellBridge } from './bridge/webkitTransport';
import { installErrorHooks } from './reporter';

// Every imported module has been evaluated by now.
performance.mark('bundle evaluated');

installShellBridge();
// Before the first render, so that failures while drawing are reported too.
installErrorHooks();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
