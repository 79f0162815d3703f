// An embedded GeoGebra applet chosen by its material id. The applet comes from
// the deployment script the editor page loads; without it the container stays empty.

import { useEffect, useRef } from 'react';
import { useBlockOps } from '../context/BlockOpsContext';
import type { BlockKindProps } from './blockKind';
import { useGeoGebraReady } from './geogebraScript';
import { APPLET_POLL_MS, appletParameters, appletSize, type AppletSize } from './geogebraRules';

interface AppletObject {
  reset?: () => void;
  reload?: () => void;
  setSize?: (width: number, height: number) => void;
}

interface AppletHandle {
  inject(container: string | HTMLElement): void;
  getAppletObject?: () => AppletObject | undefined;
}

type AppletConstructor = new (parameters: Record<string, unknown>, html5: boolean) => AppletHandle;

interface ContainerWithApplet extends HTMLDivElement {
  ggbApplet?: AppletHandle;
  ggbAppletObject?: AppletObject;
}

// The applet handles these itself; none may reach the page (scrolling, block drags, the menu).
const STOPPED_EVENTS = ['wheel', 'touchstart', 'touchmove', 'dragstart', 'dragover', 'drop', 'contextmenu'];

function sizeFor(container: HTMLElement): AppletSize {
  const box = container.closest<HTMLElement>('.block');
  return appletSize(box ? box.clientWidth : null, window.innerWidth);
}

function applySize(container: HTMLElement, size: AppletSize) {
  Object.assign(container.style, {
    width: '100%',
    maxWidth: `${size.width}px`,
    height: `${size.height}px`,
    display: 'block',
    touchAction: 'none',
    overflow: 'hidden',
  });
}

export function GeoGebraBlock({ block }: BlockKindProps) {
  const { updateBlock } = useBlockOps();
  const container = useRef<ContainerWithApplet>(null);
  const lastLoaded = useRef('');
  const materialId = typeof block.content === 'string' ? block.content : '';
  const scriptReady = useGeoGebraReady();

  // Native, non-passive listeners: React's wheel and touch listeners are passive and cannot stop scrolling.
  useEffect(() => {
    const element = container.current;
    if (!element) return;
    const stop = (event: Event) => {
      event.preventDefault();
      event.stopPropagation();
    };
    for (const name of STOPPED_EVENTS) element.addEventListener(name, stop, { passive: false });
    return () => {
      for (const name of STOPPED_EVENTS) element.removeEventListener(name, stop);
    };
  }, []);

  // Size now and on every window resize, the applet with it.
  useEffect(() => {
    const element = container.current;
    if (!element) return;
    applySize(element, sizeFor(element));
    const resize = () => {
      const size = sizeFor(element);
      applySize(element, size);
      element.ggbAppletObject?.setSize?.(size.width, size.height);
    };
    window.addEventListener('resize', resize);
    return () => window.removeEventListener('resize', resize);
  }, []);

  // A new non-empty id loads the applet again; the search for its object stops with the block or the id.
  useEffect(() => {
    const element = container.current;
    if (!element || !scriptReady || materialId === '' || materialId === lastLoaded.current) return;
    const Applet = (window as { GGBApplet?: AppletConstructor }).GGBApplet;
    if (typeof Applet !== 'function') return;
    lastLoaded.current = materialId;
    const size = sizeFor(element);
    applySize(element, size);
    element.ggbAppletObject = undefined;
    let timer: ReturnType<typeof setInterval> | null = null;
    try {
      const handle = new Applet(appletParameters(materialId, size), true);
      element.ggbApplet = handle;
      handle.inject(element);
      const look = () => {
        const object = handle.getAppletObject?.();
        if (!object) return false;
        element.ggbAppletObject = object;
        return true;
      };
      if (!look()) {
        timer = setInterval(() => {
          if (look() && timer !== null) clearInterval(timer);
        }, APPLET_POLL_MS);
      }
    } catch (error) {
      console.error('GeoGebra applet failed:', error);
    }
    return () => {
      if (timer !== null) clearInterval(timer);
    };
  }, [materialId, scriptReady]);

  const reset = () => {
    const object = container.current?.ggbAppletObject;
    if (object?.reset) object.reset();
    else object?.reload?.();
  };

  return (
    <>
      <input
        type="text"
        className="geogebra-input"
        placeholder="Enter GeoGebra material ID"
        value={materialId}
        onChange={(event) => updateBlock(block.id, { content: event.target.value })}
      />
      <div ref={container} className="geogebra-container" id={`geogebra-${block.id}`} />
      <button type="button" className="geogebra-reset-btn" onClick={reset}>
        Reset
      </button>
    </>
  );
}
