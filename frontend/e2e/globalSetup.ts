// Starts the private display and session bus once for all spec files.

import type { TestProject } from 'vitest/node';
import { startDesktopSession } from './display';

declare module 'vitest' {
  export interface ProvidedContext {
    desktopEnv: { DISPLAY: string; DBUS_SESSION_BUS_ADDRESS: string };
  }
}

export default async function setup(project: TestProject) {
  const session = await startDesktopSession();
  project.provide('desktopEnv', session.env);
  return () => session.stop();
}
