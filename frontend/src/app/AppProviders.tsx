import type { ReactNode } from 'react';
import { AuthProvider } from '../account/AuthProvider';
import { AppPreferencesProvider } from '../appearance/AppPreferencesProvider';
import { LibraryProvider } from '../library/LibraryProvider';
import { DialogProvider } from '../services/DialogProvider';
import { ToastProvider } from '../services/ToastProvider';
import { SyncProvider } from '../sync/SyncProvider';

/**
 * The providers every page shares, outermost first. They sit outside the
 * router so that they live as long as the interface. The application and the
 * test rigs wrap their router in this one stack.
 */
export function AppProviders({ children }: { children: ReactNode }) {
  return (
    <LibraryProvider>
      <AppPreferencesProvider>
        <AuthProvider>
          <DialogProvider>
            <SyncProvider>
              <ToastProvider>{children}</ToastProvider>
            </SyncProvider>
          </DialogProvider>
        </AuthProvider>
      </AppPreferencesProvider>
    </LibraryProvider>
  );
}
