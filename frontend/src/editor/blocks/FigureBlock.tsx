// A figure: the image at its natural size shrunk to the column and scaled by
// `imageScale`, a caption, and controls to scale, upload and paste an image.

import { useCallback, useContext, useLayoutEffect, useRef, useState, type ChangeEvent, type KeyboardEvent } from 'react';
import { useBlockOps } from '../context/BlockOpsContext';
import { BlockField } from './BlockField';
import type { BlockKindProps } from './blockKind';
import { HoverContext } from './BlockFrame';
import { useClipboardImage } from './clipboardImage';
import {
  FRACTION_EPSILON,
  FULL_WIDTH_PERCENT,
  SCALE_MAX,
  SCALE_MIN,
  SCALE_STEP,
  figureWidthPercent,
  fitFraction,
  isImageSource,
  scalePercent,
  steppedScale,
} from './figureRules';

function readAsDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(blob);
  });
}

function availableWidth(parent: HTMLElement): number {
  const style = getComputedStyle(parent);
  return parent.clientWidth - parseFloat(style.paddingLeft || '0') - parseFloat(style.paddingRight || '0');
}

export function FigureBlock({ block, parentId }: BlockKindProps) {
  const { updateBlock } = useBlockOps();
  const hovered = useContext(HoverContext);
  const image = useRef<HTMLImageElement>(null);
  const fileInput = useRef<HTMLInputElement>(null);
  const [fraction, setFraction] = useState(1);
  const content = block.content;
  const hasImage = isImageSource(content);
  const scale = typeof block.imageScale === 'number' ? block.imageScale : undefined;
  const widthPercent = figureWidthPercent(fraction, scale);

  const measure = useCallback(() => {
    const img = image.current;
    const parent = img?.parentElement;
    if (!img || !parent || !img.naturalWidth) return;
    const next = fitFraction(img.naturalWidth, availableWidth(parent));
    setFraction((last) => (Math.abs(next - last) < FRACTION_EPSILON ? last : next));
  }, []);

  useLayoutEffect(() => {
    const parent = image.current?.parentElement;
    if (!hasImage || !parent) return;
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(parent);
    return () => observer.disconnect();
  }, [hasImage, content, measure]);

  const setScale = (step: number) => updateBlock(block.id, { content, imageScale: steppedScale(scale, step) });

  const upload = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (!file) return;
    updateBlock(block.id, { content: await readAsDataUrl(file) });
  };

  // The file input is hidden behind its label, which takes the keys a button does.
  const chooseFileOnKey = (event: KeyboardEvent) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    fileInput.current?.click();
  };

  const clipboard = useClipboardImage(hovered);
  const paste = async () => {
    try {
      const blob = await clipboard.readImage();
      if (blob) updateBlock(block.id, { content: await readAsDataUrl(blob) });
    } catch (error) {
      console.error('Clipboard paste failed:', error);
    }
  };

  const showControls = hovered || !hasImage;
  return (
    <>
      {hasImage && (
        <img
          ref={image}
          className="figure-image"
          alt="figure"
          src={content}
          draggable={false}
          onLoad={measure}
          style={{ width: `${widthPercent}%`, maxWidth: '100%' }}
        />
      )}
      <BlockField block={block} parentId={parentId} field="title" className="figure-caption" />
      {/* Hidden rather than removed while the user is elsewhere: removing
          them would pull everything below up as the pointer leaves, under a
          click on its way to a block further down. Hidden, they still take
          the focus from Tab, which shows them. */}
      <div className={showControls ? 'figure-controls' : 'figure-controls concealed'}>
        <button type="button" onClick={() => setScale(-SCALE_STEP)} disabled={(scale ?? 1) <= SCALE_MIN} aria-label="Smaller">
          −
        </button>
        <span className="figure-scale">{scalePercent(scale)}</span>
        <button
          type="button"
          onClick={() => setScale(SCALE_STEP)}
          disabled={(scale ?? 1) >= SCALE_MAX || (hasImage && widthPercent >= FULL_WIDTH_PERCENT)}
          aria-label="Larger"
        >
          +
        </button>
        <label className="figure-upload" role="button" tabIndex={0} onKeyDown={chooseFileOnKey}>
          {hasImage ? 'Change Image' : 'Upload Image'}
          <input ref={fileInput} type="file" accept="image/*" tabIndex={-1} onChange={upload} />
        </label>
        <button
          type="button"
          className="figure-paste"
          onClick={paste}
          disabled={!clipboard.hasImage}
          title={clipboard.hasImage ? 'Paste image from clipboard' : 'No image in clipboard'}
        >
          Paste from Clipboard
        </button>
      </div>
    </>
  );
}

