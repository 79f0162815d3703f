// The sidebar: "My Notes" and every folder reachable from it, always expanded.

import { memo, useMemo, type ReactNode } from 'react';
import type { LibraryFolder } from '../bridge/types';
import { dropTargetHandlers, type DropControl } from './dropTarget';
import { folderTree, type FolderNode } from './folderPaths';
import { FolderIcon, HomeIcon } from './icons';
import type { DashboardActions } from './useDashboardActions';

interface FolderTreeProps {
  folders: LibraryFolder[];
  current: string | null;
  /** Key of the highlighted drop target, when it is one of this tree's. */
  dragOver: string | null;
  actions: DashboardActions;
  drops: DropControl;
}

export const FolderTree = memo(function FolderTree({ folders, current, dragOver, actions, drops }: FolderTreeProps) {
  const roots = useMemo(() => folderTree(folders), [folders]);

  const item = (key: string, folderId: string | null, label: string, icon: ReactNode) => (
    <button
      type="button"
      data-id={folderId ?? undefined}
      className={`tree-item${current === folderId ? ' active' : ''}${dragOver === key ? ' drop-target' : ''}`}
      aria-current={current === folderId ? 'page' : undefined}
      onClick={() => actions.openFolder(folderId)}
      {...dropTargetHandlers(drops, key, folderId)}
    >
      {icon}
      <span className="tree-item-name" title={label}>
        {label}
      </span>
    </button>
  );

  const branch = (nodes: FolderNode[]) => (
    <ul className="tree-list">
      {nodes.map(({ folder, children }) => (
        <li key={folder.id}>
          {item(`tree:${folder.id}`, folder.id, folder.name, <FolderIcon />)}
          {children.length > 0 && branch(children)}
        </li>
      ))}
    </ul>
  );

  return (
    <nav className="folder-tree" aria-label="Folders">
      <div className="folder-tree-heading">FOLDERS</div>
      {item('tree:root', null, 'My Notes', <HomeIcon />)}
      {branch(roots)}
    </nav>
  );
});
