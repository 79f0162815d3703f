// One open note: loading, the header, contents panel, canvas, side toolbar
// and warning bar, the save cycle and the keyboard map.

import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { useNoteAppearance } from '../../appearance/DocumentSettingsProvider';
import { useDocumentStylesheet } from '../../appearance/documentStylesheet';
import { useLibrary } from '../../library/LibraryProvider';
import { useSync } from '../../sync/SyncProvider';
import { addGeoGebraScript } from '../blocks/geogebraScript';
import { geogebraScriptUrl } from '../blocks/geogebraRules';
import { useEditorContext } from '../context/EditorContext';
import { useBlockOps, useBlocks, usePendingEdits } from '../context/BlockOpsContext';
import type { BlockList } from '../model/types';
import { useSaveCycle, type PushToCloud } from '../save/useSaveCycle';
import { blockClipboardActions } from '../selection/blockClipboard';
import type { OpenNote } from '../../sync/SyncProvider';
import { useSelection } from '../selection/SelectionContext';
import { BlockDrawing, browserFrames } from './blockDrawing';
import { keepingBlockInView } from './scrollAnchor';
import { Canvas } from './Canvas';
import { CanvasPointer } from './CanvasPointer';
import { CanvasPointerContext } from './canvasPointerContext';
import { ContentsPanel } from './ContentsPanel';
import { contentsItems, headingBlockIds, sameItems, type ContentsItem } from './contents';
import { EditorHeader, UNSAVED_NAME } from './EditorHeader';
import { pageCommandFor, type PageCommand } from './keymap';
import { LoadError, LoadingSkeleton, LOAD_FAILED } from './NoteStatusViews';
import { SideToolbar, type ToolbarTab } from './SideToolbar';
import { SelectionEditorTarget, useClearSelectionOnPress } from './useSelectionWiring';
import { useZoom } from './useZoom';
import { WarningBar } from './WarningBar';

type LoadState = { phase: 'loading' } | { phase: 'ready' } | { phase: 'failed'; message: string };

export function NoteEditor({ fileId, onReplaced }: { fileId: string; onReplaced: () => void }) {
  const library = useLibrary();
  const { resetBlocks, getBlocks } = useBlockOps();
  const pendingEdits = usePendingEdits()!;
  const { setDocumentSettings, documentSettings } = useNoteAppearance();
  const [load, setLoad] = useState<LoadState>({ phase: 'loading' });
  const [attempt, setAttempt] = useState(0);
  const [filePath, setFilePath] = useState<string | null>(null);
  const [fileName, setFileName] = useState(UNSAVED_NAME);
  const [contentsCollapsed, setContentsCollapsed] = useState(false);
  const [toolbarCollapsed, setToolbarCollapsed] = useState(false);
  const [tab, setTab] = useState<ToolbarTab>('blocks');
  const zoom = useZoom();
  // Each slice of blocks is drawn within its frame, so that the slice can be timed, and
  // the block the user is reading stays where it is when blocks above it are drawn.
  const [drawing] = useState(
    () =>
      new BlockDrawing({
        ...browserFrames,
        commit: (apply) => keepingBlockInView(document.querySelector<HTMLElement>('.canvas'), () => flushSync(apply)),
      }),
  );
  useDocumentStylesheet();

  // The library's functions change identity whenever its lists reload (opening reloads them).
  const libraryNow = useRef(library);
  libraryNow.current = library;
  useEffect(() => {
    let open = true;
    setLoad({ phase: 'loading' });
    libraryNow.current
      .openFile(fileId)
      .then((answer) => {
        if (!open) return;
        if (!answer?.success) {
          setLoad({ phase: 'failed', message: answer?.error || LOAD_FAILED });
          return;
        }
        resetBlocks((Array.isArray(answer.blocks) ? answer.blocks : []) as BlockList);
        setFilePath(answer.path);
        setFileName(answer.name || 'Untitled');
        if (answer.settings) setDocumentSettings(answer.settings);
        setLoad({ phase: 'ready' });
      })
      .catch((error: unknown) => {
        if (open) setLoad({ phase: 'failed', message: error instanceof Error ? error.message : LOAD_FAILED });
      });
    return () => {
      open = false;
    };
  }, [fileId, attempt, resetBlocks, setDocumentSettings]);

  useEffect(() => addGeoGebraScript(geogebraScriptUrl()), []);

  const { blocks } = useBlocks();
  const { pushSavedNote, registerOpenNote } = useSync();
  const pushToCloud = useCallback<PushToCloud>(
    (note) => (note.fileId ? pushSavedNote({ id: note.fileId, name: note.fileName, blocks: note.blocks, settings: note.settings }) : Promise.resolve()),
    [pushSavedNote],
  );
  const { saveStatus, statusMessage, handleForceSave, holdSavesIfClean } = useSaveCycle({
    path: filePath,
    fileId,
    fileName,
    blocks,
    readBlocks: getBlocks,
    typing: pendingEdits.isPending,
    settings: documentSettings,
    pushToCloud,
  });
  useOpenNote(fileId, load.phase === 'ready', registerOpenNote, handleForceSave, holdSavesIfClean, onReplaced);

  const rename = useCallback(
    async (name: string) => {
      if (!fileId) return;
      // The answer is not examined: the title keeps the new name until the note is opened again.
      await libraryNow.current.renameFile(fileId, name).catch(() => undefined);
      setFileName(name);
    },
    [fileId],
  );

  usePageKeys(zoom);

  // Contents come from heading blocks only; a keystroke in a plain paragraph keeps the same items.
  const items = useStableItems(blocks);
  const headingIdsKey = useMemo(() => headingBlockIds(blocks).join(','), [blocks]);
  const selection = useSelection();
  const ops = useBlockOps();
  const [pointer] = useState(() => new CanvasPointer(ops, selection));
  useClearSelectionOnPress(selection);

  return (
    <CanvasPointerContext.Provider value={pointer}>
      <div className="editor-page">
        <EditorHeader fileName={fileName} filePath={filePath} saveStatus={saveStatus} statusMessage={statusMessage} onRename={rename} />
        <div className="app-body">
          {/* First in Tab order after the header, though drawn on the right. */}
          <SideToolbar tab={tab} onTab={setTab} collapsed={toolbarCollapsed} onToggle={() => setToolbarCollapsed((c) => !c)} />
          <ContentsPanel items={items} headingIdsKey={headingIdsKey} drawing={drawing} collapsed={contentsCollapsed} onToggle={() => setContentsCollapsed((c) => !c)} />
          {load.phase === 'loading' && <LoadingSkeleton />}
          {load.phase === 'failed' && <LoadError message={load.message} onRetry={() => setAttempt((n) => n + 1)} />}
          {load.phase === 'ready' && <Canvas blocks={blocks} zoom={zoom} drawing={drawing} />}
          <WarningBar />
          <SelectionEditorTarget />
        </div>
      </div>
    </CanvasPointerContext.Provider>
  );
}

/**
 * Offers the loaded note to the sync: a refresh saves it first, and a pull of
 * it writes the file only while everything shown is saved, then starts the
 * page afresh from the new file (no save of the old text in between).
 */
function useOpenNote(
  fileId: string,
  ready: boolean,
  register: (note: OpenNote) => () => void,
  forceSave: () => Promise<boolean>,
  holdSavesIfClean: () => (() => void) | null,
  onReplaced: () => void,
) {
  const latest = useRef({ forceSave, holdSavesIfClean, onReplaced });
  latest.current = { forceSave, holdSavesIfClean, onReplaced };
  useEffect(() => {
    if (!ready) return;
    return register({
      fileId,
      flush: async () => {
        await latest.current.forceSave();
      },
      replace: async (write) => {
        const release = latest.current.holdSavesIfClean();
        if (!release) return false;
        try {
          await write();
        } catch (error) {
          release();
          throw error;
        }
        latest.current.onReplaced();
        return true;
      },
    });
  }, [fileId, ready, register]);
}

function useStableItems(blocks: BlockList): readonly ContentsItem[] {
  const last = useRef<readonly ContentsItem[]>([]);
  return useMemo(() => {
    const next = contentsItems(blocks);
    if (!sameItems(last.current, next)) last.current = next;
    return last.current;
  }, [blocks]);
}

/** The page's keyboard map; keys of a text being edited stay with it. */
function usePageKeys(zoom: { zoomIn: () => void; zoomOut: () => void; reset: () => void }) {
  const ops = useBlockOps();
  const selection = useSelection();
  const { activeEditor } = useEditorContext();
  const latest = useRef({ ops, selection, zoom, editing: activeEditor !== null });
  latest.current = { ops, selection, zoom, editing: activeEditor !== null };

  useEffect(() => {
    const run = (command: PageCommand) => {
      const { ops, selection, zoom } = latest.current;
      switch (command) {
        case 'undo':
          return ops.undo();
        case 'redo':
          return ops.redo();
        case 'selectAll':
          return selection.setSelectedBlockIds(ops.getBlocks().map((b) => b.id));
        case 'deleteSelected':
          return blockClipboardActions(ops, selection).deleteSelectedBlocks();
        case 'copyBlocks':
          return void blockClipboardActions(ops, selection).copySelectedBlocks();
        case 'cutBlocks':
          return blockClipboardActions(ops, selection).cutSelectedBlocks();
        case 'pasteBlocks':
          return blockClipboardActions(ops, selection).handlePaste();
        case 'zoomIn':
          return zoom.zoomIn();
        case 'zoomOut':
          return zoom.zoomOut();
        case 'zoomReset':
          return zoom.reset();
      }
    };
    const onKeyDown = (event: KeyboardEvent) => {
      const command = pageCommandFor(event);
      if (!command) return;
      // A field in edit mode may hold the focus elsewhere (its toolbar); its keys are still its own.
      if (latest.current.editing && !command.startsWith('zoom')) return;
      event.preventDefault();
      run(command);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}
