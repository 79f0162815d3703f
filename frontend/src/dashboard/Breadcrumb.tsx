// "My Notes" / each folder down to the current one; every part opens its folder and takes drops.

import { Fragment, memo, useMemo } from 'react';
import type { LibraryFolder } from '../bridge/types';
import { dropTargetHandlers, type DropControl } from './dropTarget';
import { breadcrumbChain } from './folderPaths';
import type { DashboardActions } from './useDashboardActions';

interface BreadcrumbProps {
  folders: LibraryFolder[];
  current: string | null;
  dragOver: string | null;
  actions: DashboardActions;
  drops: DropControl;
}

export const Breadcrumb = memo(function Breadcrumb({ folders, current, dragOver, actions, drops }: BreadcrumbProps) {
  const chain = useMemo(() => breadcrumbChain(folders, current), [folders, current]);
  const part = (key: string, folderId: string | null, label: string) => (
    <button
      type="button"
      data-id={folderId ?? undefined}
      className={`breadcrumb-item${dragOver === key ? ' drop-target' : ''}`}
      title={label}
      onClick={() => actions.openFolder(folderId)}
      {...dropTargetHandlers(drops, key, folderId)}
    >
      {label}
    </button>
  );
  return (
    <nav className="breadcrumb" aria-label="Breadcrumb">
      {part('crumb:root', null, 'My Notes')}
      {chain.map((folder) => (
        <Fragment key={folder.id}>
          <span className="breadcrumb-separator">/</span>
          {part(`crumb:${folder.id}`, folder.id, folder.name)}
        </Fragment>
      ))}
    </nav>
  );
});
