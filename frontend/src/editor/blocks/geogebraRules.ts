// GeoGebra applet sizing and parameters, and the address of its deployment script.

export const APPLET_POLL_MS = 500;
const MIN_WIDTH = 280;
const MAX_WIDTH = 900;
const SIDE_ROOM = 32;

export interface AppletSize {
  width: number;
  height: number;
}

/** Width from the block box's width (95 % of the viewport without one), height 0.7 of it. */
export function appletSize(boxWidth: number | null, viewportWidth: number): AppletSize {
  const base = boxWidth ?? viewportWidth * 0.95;
  const width = Math.min(Math.max(base - SIDE_ROOM, MIN_WIDTH), MAX_WIDTH);
  return { width, height: Math.round(width * 0.7) };
}

export function appletParameters(materialId: string, size: AppletSize): Record<string, unknown> {
  return {
    material_id: materialId,
    width: size.width,
    height: size.height,
    prerelease: false,
    showStyleBar: false,
    showToolBar: false,
    borderColor: null,
    showMenuBar: false,
    showAlgebraInput: false,
    showResetIcon: true,
    enableLabelDrags: true,
    enableShiftDragZoom: true,
    enableRightClick: true,
    capturingThreshold: null,
    showToolBarHelp: false,
    errorDialogsActive: true,
    useBrowserForJS: false,
  };
}

/** The deployment script's address, which the shell writes into the page (empty: no applets). */
export function geogebraScriptUrl(): string {
  if (typeof document === 'undefined') return '';
  return document.querySelector<HTMLMetaElement>('meta[name="mathloom-geogebra-script"]')?.content ?? '';
}
