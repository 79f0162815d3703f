// The GeoGebra deployment script: the editor page adds it while open, and
// GeoGebra blocks wait for it before creating applets.

import { useSyncExternalStore } from 'react';

const listeners = new Set<() => void>();
let ready = false;

function setReady(value: boolean) {
  if (ready === value) return;
  ready = value;
  for (const listener of [...listeners]) listener();
}

function appletConstructorPresent(): boolean {
  return typeof (window as { GGBApplet?: unknown }).GGBApplet === 'function';
}

/** Adds the script element (asynchronous); answers the function that removes it. */
export function addGeoGebraScript(url: string): () => void {
  if (url === '') return () => {};
  const script = document.createElement('script');
  script.src = url;
  script.async = true;
  script.onload = () => setReady(appletConstructorPresent());
  script.onerror = () => console.warn('GeoGebra script could not be loaded:', url);
  document.head.appendChild(script);
  return () => script.remove();
}

/** Whether the applet constructor exists; the caller renders again when it appears. */
export function useGeoGebraReady(): boolean {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => ready || appletConstructorPresent(),
  );
}
