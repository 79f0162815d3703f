// The page's pointer gestures, for the blocks and palette entries that start them.

import { createContext, useContext } from 'react';
import type { CanvasPointer } from './CanvasPointer';

export const CanvasPointerContext = createContext<CanvasPointer | null>(null);

/** The page's gestures, or null outside an editor page (a block drawn on its own). */
export function useCanvasPointer(): CanvasPointer | null {
  return useContext(CanvasPointerContext);
}
