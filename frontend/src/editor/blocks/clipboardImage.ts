// Whether the system clipboard offers an image: looked at once when the
// pointer comes over a figure and then every second while it stays.

import { useEffect, useState } from 'react';

export const CLIPBOARD_POLL_MS = 1000;

function imageType(item: ClipboardItem): string | undefined {
  return item.types.find((type) => type.startsWith('image/'));
}

async function clipboardHasImage(): Promise<boolean> {
  try {
    const items = await navigator.clipboard.read();
    return items.some((item) => imageType(item) !== undefined);
  } catch {
    return false;
  }
}

/** The first image the clipboard offers, or null. */
async function readClipboardImage(): Promise<Blob | null> {
  const items = await navigator.clipboard.read();
  for (const item of items) {
    const type = imageType(item);
    if (type) return item.getType(type);
  }
  return null;
}

export function useClipboardImage(active: boolean): { hasImage: boolean; readImage: () => Promise<Blob | null> } {
  const [hasImage, setHasImage] = useState(false);
  useEffect(() => {
    if (!active) return;
    let alive = true;
    const look = () => clipboardHasImage().then((found) => alive && setHasImage(found));
    look();
    const timer = setInterval(look, CLIPBOARD_POLL_MS);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, [active]);
  return { hasImage, readImage: readClipboardImage };
}
