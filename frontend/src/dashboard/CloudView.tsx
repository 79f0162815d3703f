// The dashboard's Cloud view: the notes of the last sync refresh, each either
// on this device already or offered for download, and a refresh button.

import { useState } from 'react';
import { useLibrary } from '../library/LibraryProvider';
import { useToast } from '../services/ToastProvider';
import type { CloudNote } from '../sync/cloudApi';
import { useSync } from '../sync/SyncProvider';
import { CloudIcon, RefreshIcon } from './icons';

export function CloudView() {
  const { syncedNotes, syncing, syncError, refreshSync, downloadFromCloud } = useSync();
  const { files } = useLibrary();
  const { showToast } = useToast();
  const [downloading, setDownloading] = useState<ReadonlySet<string>>(new Set());
  const here = new Set(files.map((file) => file.id));

  const download = async (note: CloudNote) => {
    setDownloading((ids) => new Set(ids).add(note.noteId));
    try {
      await downloadFromCloud(note);
      showToast(`Downloaded "${note.name}"`, 'success');
    } catch (error) {
      showToast(error instanceof Error ? error.message : String(error), 'error');
    } finally {
      setDownloading((ids) => {
        const next = new Set(ids);
        next.delete(note.noteId);
        return next;
      });
    }
  };

  return (
    <section className="cloud-view" aria-label="Cloud notes">
      <div className="dashboard-toolbar cloud-toolbar">
        <h2 className="cloud-title">Cloud</h2>
        <button
          type="button"
          className="icon-button cloud-refresh"
          title="Refresh cloud"
          aria-label="Refresh cloud"
          disabled={syncing}
          onClick={() => void refreshSync()}
        >
          <RefreshIcon />
        </button>
      </div>
      {syncError && (
        <p className="cloud-sync-error" role="alert">
          {syncError}
        </p>
      )}
      {syncing && <p className="cloud-status">Refreshing cloud...</p>}
      {syncedNotes.length === 0 ? (
        <p className="cloud-empty">No synced notes yet. Sync a note to see it here.</p>
      ) : (
        <ul className="cloud-list">
          {syncedNotes.map((note) => (
            <li key={note.noteId} className="cloud-row" data-id={note.noteId}>
              <CloudIcon />
              <span className="cloud-name" title={note.name}>
                {note.name}
              </span>
              {here.has(note.noteId) ? (
                <span className="cloud-here">On this device</span>
              ) : (
                <button type="button" className="toolbar-button" disabled={downloading.has(note.noteId)} onClick={() => void download(note)}>
                  Download to this device
                </button>
              )}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
