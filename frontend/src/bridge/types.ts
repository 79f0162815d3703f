// Records exchanged with the backend, with their JSON member names.

export interface Result {
  success: boolean;
  error?: string;
}

/** One block of a note as stored; unknown keys are carried unchanged. */
export interface BlockData {
  id: number;
  type: string;
  title?: string;
  content?: unknown;
  heading?: string;
  children?: BlockData[] | null;
  [key: string]: unknown;
}

export interface DocumentSettings {
  defaultFont: string;
  skin: string;
  customColors: Record<string, string> | null;
}

export interface LibraryFolder {
  id: string;
  name: string;
  parentId: string | null;
  updatedAt?: string;
}

export interface LibraryFile {
  id: string;
  name: string;
  path: string;
  folderId: string | null;
  addedAt: string;
  lastOpenedAt: string;
  preview: string;
  /** Only in GetLibrary's answer: the document file cannot be found. */
  missing?: boolean;
}

export interface AppVersionResult extends Result {
  version: string;
  platform: string;
  arch: string;
  /** Where the library keeps its documents, "~" for the home folder, ending in "/". */
  storageFolder?: string;
}

export interface FileIdResult extends Result {
  fileId: string;
}

export interface PathResult extends Result {
  path: string;
}

export interface OpenFileResult extends Result {
  blocks: BlockData[] | null;
  settings: DocumentSettings;
  fileId: string;
}

export interface OpenFromLibraryResult extends OpenFileResult {
  savedAt: string;
  path: string;
  name: string;
}

export interface LibraryResult extends Result {
  folders: LibraryFolder[];
  files: LibraryFile[];
}

export interface CreateFileResult extends Result {
  fileId: string;
  path: string;
}

export interface FolderResult extends Result {
  folderId: string;
  updatedAt: string;
}

export interface UpdatedAtResult extends Result {
  updatedAt: string;
}

export interface PreferencesResult extends Result {
  colorHistory: string[];
  defaultSkin: string;
  defaultFont: string;
  installId: string;
  errorReportingEnabled: boolean;
}

export interface ColorHistoryResult extends Result {
  colorHistory: string[];
}

export interface DefaultsResult extends Result {
  defaultSkin: string;
  defaultFont: string;
}

export interface RestoreResult extends Result {
  fileId: string;
  path: string;
  updated: boolean;
}

export interface ReportSkippedResult extends Result {
  skipped?: boolean;
}

export interface DiagnosticsResult extends Result {
  uploaded: boolean;
  reportId: string;
  path: string;
  reason?: string;
}

/** The update state record; its members belong to the updater. */
export type UpdateStateResult = Result & Record<string, unknown>;

export interface DownloadResult extends Result {
  version: string;
  size: number;
}

export interface AcceptedResult extends Result {
  accepted: boolean;
}

export interface RestartResult extends Result {
  manualReinstall?: boolean;
  downloadUrl?: string;
}
