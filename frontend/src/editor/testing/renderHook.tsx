// Renders a hook inside a real React root for tests, with its props
// changeable and its latest answer readable.

import { act, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export interface RenderedHook<P, R> {
  result: { current: R };
  rerender: (props: P) => void;
  unmount: () => void;
}

export function renderHook<P, R>(
  hook: (props: P) => R,
  initialProps: P,
  wrapper: (children: ReactNode) => ReactNode = (children) => children,
): RenderedHook<P, R> {
  const result = { current: undefined as R };
  function Probe({ props }: { props: P }) {
    result.current = hook(props);
    return null;
  }
  const container = document.createElement('div');
  const root = createRoot(container);
  const render = (props: P) => act(() => root.render(wrapper(<Probe props={props} />)));
  render(initialProps);
  return { result, rerender: render, unmount: () => act(() => root.unmount()) };
}

/** Runs a callback inside act so that its state changes are rendered before the test goes on. */
export function actSync<T>(callback: () => T): T {
  let value!: T;
  act(() => {
    value = callback();
  });
  return value;
}
