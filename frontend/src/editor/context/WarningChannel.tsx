// The editor page's single warning: a new one replaces the current one and
// clears itself after five seconds.

import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';

export type WarningType = 'error' | 'warn' | 'info';

export interface Warning {
  message: string;
  type: WarningType;
  /** The time it was raised, in milliseconds. */
  id: number;
}

export interface WarningOptions {
  /** false: an error is not passed to the error reporter. */
  report?: boolean;
  kind?: string;
  feature?: string;
  /** Context for the report ("render" for a part that failed to draw). */
  phase?: string;
}

export const WARNING_DURATION_MS = 5000;

/**
 * Where "error" warnings go to be reported; the error reporter installs
 * itself here, and also the writer that puts the line on the console
 * without the console hook reporting it a second time.
 */
export type WarningReporter = (message: string, options: { kind: string; feature: string; phase?: string }) => void;
let warningReporter: WarningReporter | null = null;
let writeUnreported: (message: string) => void = (message) => console.error(message);
export function setWarningReporter(reporter: WarningReporter | null, consoleWriter?: (message: string) => void): void {
  warningReporter = reporter;
  if (consoleWriter) writeUnreported = consoleWriter;
}

export interface WarningChannel {
  warning: Warning | null;
  showWarning: (message: string, type?: WarningType, options?: WarningOptions) => void;
  clearWarning: () => void;
}

const WarningContext = createContext<WarningChannel | null>(null);

export function WarningProvider({ children }: { children: ReactNode }) {
  const [warning, setWarning] = useState<Warning | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const stopTimer = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };

  const clearWarning = useCallback(() => {
    stopTimer();
    setWarning(null);
  }, []);

  const showWarning = useCallback(
    (message: string, type: WarningType = 'error', options: WarningOptions = {}) => {
      if (type === 'error') {
        writeUnreported(message);
        if (options.report !== false) {
          const { kind = 'warning', feature = 'ui', phase } = options;
          warningReporter?.(message, phase ? { kind, feature, phase } : { kind, feature });
        }
      } else if (type === 'warn') {
        console.warn(message);
      } else {
        console.log(message);
      }
      stopTimer();
      setWarning({ message, type, id: Date.now() });
      timer.current = setTimeout(() => {
        timer.current = null;
        setWarning(null);
      }, WARNING_DURATION_MS);
    },
    [],
  );

  useEffect(() => stopTimer, []);

  const value = useMemo(() => ({ warning, showWarning, clearWarning }), [warning, showWarning, clearWarning]);
  return <WarningContext.Provider value={value}>{children}</WarningContext.Provider>;
}

export function useWarning(): WarningChannel {
  const value = useContext(WarningContext);
  if (!value) throw new Error('useWarning must be used within a WarningProvider');
  return value;
}
