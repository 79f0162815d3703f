import { useEffect, useState } from 'react';
import { AppLogo } from '../app/AppLogo';
import { GetAppVersion } from '../bridge';

/** The home page until the library dashboard arrives: the logo and the running version. */
export function DashboardPlaceholder() {
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    GetAppVersion()
      .then((answer) => live && setVersion(answer.success ? answer.version : null))
      .catch((error: unknown) => console.error('GetAppVersion failed:', error));
    return () => {
      live = false;
    };
  }, []);
  return (
    <main className="dashboard-placeholder">
      <AppLogo />
      {version !== null && <p className="app-version">Version {version}</p>}
    </main>
  );
}
