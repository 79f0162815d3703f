// Writes the open note to its file 1.5 s after the last change (opening a
// note counts as a change), offers an immediate save for the update
// handshake, and reports the save state for the header's save dot.

import { useCallback, useEffect, useRef, useState } from 'react';
import { SaveFile, type BlockData, type DocumentSettings } from '../../bridge';
import type { BlockList } from '../model/types';
import { useUpdateGuard } from './useUpdateGuard';

export const AUTOSAVE_DELAY_MS = 1500;

export type SaveStatus = 'idle' | 'saving' | 'saved' | 'error';

/** What is pushed to the cloud after a save. */
export interface CloudNote {
  fileId: string | null;
  fileName: string;
  blocks: BlockList;
  settings: DocumentSettings;
}

/**
 * Pushes a saved note to the cloud. Resolves when the note is not marked for
 * sync, when it was pushed, or when a conflict answer was handled (the sync
 * state refreshed); rejects on any other failure.
 */
export type PushToCloud = (note: CloudNote) => Promise<void>;

export interface SaveCycleInput {
  /** The note's file; null until the note is loaded, and nothing is saved before. */
  path: string | null;
  fileId: string | null;
  fileName: string;
  blocks: BlockList;
  /**
   * The latest list at call time with the text still pending in a field
   * written into it; a forced save and the hold read it, since they may come
   * while the user types. The autosave takes `blocks`: pending text starts a
   * cycle of its own once it is written.
   */
  readBlocks?: () => BlockList;
  /**
   * Whether the user is typing text not yet written into the list. The
   * autosave waits meanwhile (a save of a long note takes longer than a
   * frame): the pause that ends the typing writes the text and starts the
   * cycle again.
   */
  typing?: () => boolean;
  settings: DocumentSettings;
  pushToCloud?: PushToCloud;
}

export interface SaveCycle {
  saveStatus: SaveStatus;
  statusMessage: string;
  /** Saves now. True when saved or when there is no file; false when the file could not be written; rejects when the cloud push failed. */
  handleForceSave: () => Promise<boolean>;
  /**
   * Stops every save from now on, while the note's file is replaced from
   * elsewhere, provided everything shown was saved; answers the release, or
   * null (and holds nothing) when there are unsaved changes.
   */
  holdSavesIfClean: () => (() => void) | null;
}

export function useSaveCycle(input: SaveCycleInput): SaveCycle {
  const [saveStatus, setSaveStatus] = useState<SaveStatus>('idle');
  const [statusMessage, setStatusMessage] = useState('');
  const latest = useRef(input);
  latest.current = input;
  const open = useRef(true);
  const held = useRef(false);
  const lastSaved = useRef<{ blocks: BlockList; settings: DocumentSettings } | null>(null);

  const setStatus = useCallback((status: SaveStatus, message: string) => {
    if (!open.current) return;
    setSaveStatus(status);
    setStatusMessage(message);
  }, []);

  /** Writes the latest state; answers what was written, or null when nothing was. */
  const save = useCallback(async (withPendingEdits: boolean): Promise<CloudNote | null> => {
    const { path, fileId, fileName, readBlocks, settings } = latest.current;
    if (path === null || held.current) return null;
    const blocks = withPendingEdits && readBlocks ? readBlocks() : latest.current.blocks;
    setStatus('saving', 'Saving...');
    const result = await SaveFile(path, blocks as BlockData[], settings);
    if (!result.success) {
      setStatus('error', result.error || 'Save failed');
      return null;
    }
    lastSaved.current = { blocks, settings };
    setStatus('saved', 'Saved');
    return { fileId, fileName, blocks, settings };
  }, [setStatus]);

  const { path, fileId, fileName, blocks, settings } = input;
  useEffect(() => {
    if (path === null) return;
    setStatus('saving', 'Saving...');
    let timer: ReturnType<typeof setTimeout>;
    const autosave = async () => {
      if (latest.current.typing?.()) {
        timer = setTimeout(autosave, AUTOSAVE_DELAY_MS);
        return;
      }
      const saved = await save(false);
      // A failed push is retried with the next save; a conflict is handled by the sync side.
      if (saved) latest.current.pushToCloud?.(saved).catch(() => {});
    };
    timer = setTimeout(autosave, AUTOSAVE_DELAY_MS);
    return () => clearTimeout(timer);
  }, [path, fileId, fileName, blocks, settings, save, setStatus]);

  useEffect(() => {
    open.current = true;
    return () => {
      open.current = false;
    };
  }, []);

  const handleForceSave = useCallback(async (): Promise<boolean> => {
    if (latest.current.path === null || held.current) return true;
    const saved = await save(true);
    if (!saved) return false;
    await latest.current.pushToCloud?.(saved);
    return true;
  }, [save]);

  useUpdateGuard(handleForceSave);

  const holdSavesIfClean = useCallback(() => {
    const { readBlocks, settings } = latest.current;
    const blocks = readBlocks ? readBlocks() : latest.current.blocks;
    const saved = lastSaved.current;
    if (!saved || saved.blocks !== blocks || saved.settings !== settings) return null;
    held.current = true;
    return () => {
      held.current = false;
    };
  }, []);

  return { saveStatus, statusMessage, handleForceSave, holdSavesIfClean };
}
