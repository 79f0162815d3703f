// Offers the push that follows an editor save to the in-WebKit benchmark as
// `window.syncBench`: for a library note held as the editor holds it (deeply
// frozen blocks, an edit replacing one), each run edits one top-level block
// as a keystroke leaves it, saves the note as the editor does (the
// yardstick), then pushes it as the save cycle does, with the signed-in
// session, the baselines of this page and the cloud API the build names.

import { useEffect } from 'react';
import { useAuth } from '../account/AuthProvider';
import { GetLibrary, OpenFile, SaveFile } from '../bridge/operations';
import type { BlockData } from '../bridge/types';
import { storageBaselines } from '../sync/baselines';
import { createCloudApi } from '../sync/cloudApi';
import { pushAfterSave } from '../sync/editorPush';
import { deepFreeze } from '../editor/model/freeze';
import { canonicalJson, fingerprint } from '../sync/fingerprint';

export interface PushTimes {
  save: number[];
  fingerprint: number[];
  push: number[];
  bytes: number;
}

type Auth = Pick<ReturnType<typeof useAuth>, 'apiUrl' | 'getAccessToken'>;

async function timePush(auth: Auth, fileId: string, runs: number): Promise<PushTimes> {
  const library = await GetLibrary();
  const path = library.files?.find((file) => file.id === fileId)?.path;
  const note = path ? await OpenFile(path) : null;
  if (!path || !note?.success) throw new Error(`cannot read note ${fileId}`);
  const baselines = storageBaselines();
  const api = createCloudApi({ baseUrl: auth.apiUrl, accessToken: auth.getAccessToken, baselines });
  const settings = note.settings;
  let blocks: BlockData[] = deepFreeze(note.blocks ?? []);
  const edited = blocks.findIndex((block) => block.type === 'paragraph');
  // The first push makes the note synced, with its baseline.
  await api.syncNote(fileId, 'Bench note', blocks, settings);
  const unfrozen: unknown = JSON.parse(JSON.stringify(blocks));
  const times: PushTimes = { save: [], fingerprint: [], push: [], bytes: canonicalJson(blocks).length };
  for (let run = 0; run < runs; run++) {
    blocks = deepFreeze(blocks.map((block, i) => (i === edited ? { ...block, content: `<p>Edited ${run}</p>` } : block)));
    let start = performance.now();
    const saved = await SaveFile(path, blocks, settings);
    times.save.push(performance.now() - start);
    if (!saved.success) throw new Error(saved.error || 'save failed');
    start = performance.now();
    const outcome = await pushAfterSave({ api, baselines, refresh: async () => {} }, { id: fileId, name: 'Bench note', blocks, settings });
    times.push.push(performance.now() - start);
    if (outcome !== 'pushed') throw new Error(`the push answered ${outcome}`);
    // The same note as a refresh reads it from its file: no digest of it is known.
    start = performance.now();
    fingerprint(unfrozen, settings);
    times.fingerprint.push(performance.now() - start);
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
  return times;
}

export default function SyncBenchPage() {
  const { apiUrl, getAccessToken } = useAuth();
  useEffect(() => {
    const win = window as unknown as { syncBench?: { timePush(fileId: string, runs: number): Promise<PushTimes> } };
    win.syncBench = { timePush: (fileId, runs) => timePush({ apiUrl, getAccessToken }, fileId, runs) };
    return () => void delete win.syncBench;
  }, [apiUrl, getAccessToken]);
  return <p>Sync benchmark</p>;
}
