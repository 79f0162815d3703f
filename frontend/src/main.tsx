// The entry script, kept small: it installs the shell's bridge and asks for
// the library, then loads the rest of the interface (a chunk of its own)
// while the backend reads the index and the answer crosses to the page.
import { askForLibraryEarly } from './bridge/libraryAtStart';
import { installShellBridge } from './bridge/webkitTransport';

installShellBridge();
askForLibraryEarly();
performance.mark('library asked');
void import('./app/startInterface');
