import type { ReactNode } from 'react';
import { describe, expect, it } from 'vitest';
import { actSync, renderHook } from '../testing/renderHook';
import { OpenSectionsContext, useSectionOpen, type OpenSections } from './openSections';

describe('the open state of collapsible sections', () => {
  it('starts open and keeps a closed section closed when its view is drawn again', () => {
    const remembered: OpenSections = new Map();
    const page = (children: ReactNode) => <OpenSectionsContext.Provider value={remembered}>{children}</OpenSectionsContext.Provider>;
    const first = renderHook(useSectionOpen, 7, page);
    expect(first.result.current[0]).toBe(true);
    actSync(() => first.result.current[1]());
    expect(first.result.current[0]).toBe(false);
    first.unmount();
    expect(renderHook(useSectionOpen, 7, page).result.current[0]).toBe(false);
    expect(renderHook(useSectionOpen, 8, page).result.current[0]).toBe(true);
    // Outside an editor page the state lives with the view alone.
    const alone = renderHook(useSectionOpen, 7);
    actSync(() => alone.result.current[1]());
    expect(alone.result.current[0]).toBe(false);
    expect(renderHook(useSectionOpen, 7).result.current[0]).toBe(true);
  });
});
