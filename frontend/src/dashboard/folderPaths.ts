// The folder hierarchy as the sidebar tree and as the breadcrumb chain.

import type { LibraryFolder } from '../bridge/types';

export interface FolderNode {
  folder: LibraryFolder;
  children: FolderNode[];
}

/**
 * The folders reachable from the top level, nested by parent, in library
 * order. A folder whose parent is not in the library is left out with
 * everything below it (it is still found by searching).
 */
export function folderTree(folders: LibraryFolder[]): FolderNode[] {
  const byParent = new Map<string | null, LibraryFolder[]>();
  for (const folder of folders) {
    const parent = folder.parentId ?? null;
    const siblings = byParent.get(parent);
    if (siblings) siblings.push(folder);
    else byParent.set(parent, [folder]);
  }
  const build = (parent: string | null): FolderNode[] =>
    (byParent.get(parent) ?? []).map((folder) => ({ folder, children: build(folder.id) }));
  return build(null);
}

/**
 * The folders from the top level down to the current one, current included.
 * The walk up stops at an id that is not in the library, and at a folder
 * already visited, so a damaged index with a cycle cannot hang the page.
 */
export function breadcrumbChain(folders: LibraryFolder[], current: string | null): LibraryFolder[] {
  const byId = new Map(folders.map((folder) => [folder.id, folder] as const));
  const chain: LibraryFolder[] = [];
  const seen = new Set<string>();
  for (let id = current; id !== null && !seen.has(id); ) {
    const folder = byId.get(id);
    if (!folder) break;
    seen.add(id);
    chain.push(folder);
    id = folder.parentId ?? null;
  }
  return chain.reverse();
}
