// The entry script, kept small: it installs the shell's bridge and asks for
// the library, then loads the rest of the interface (a chunk of its own)
// while the backend reads the index and the answer crosses to the page.
import { askForLibraryEarly } from './bridge/libraryAtStart';
import { installShellBridge } from './bridge/webkitTransport';

installShellBridge();
askForLibraryEarly();
performance.mark('library asked');
import('./app/startInterface').catch((error: unknown) => {
  // The error hooks come with the interface, so a failure to load it is said here, not left as a blank window.
  console.error('The interface failed to load:', error);
  document.body.textContent = 'Mathloom could not start its interface. Please reinstall the application.';
});
