// One typed wrapper per bound backend operation. This module (with its
// transport) is the only code in the interface that calls the backend.

import { callBackend } from './transport';
import type {
  AcceptedResult,
  AppVersionResult,
  BlockData,
  ColorHistoryResult,
  CreateFileResult,
  DefaultsResult,
  DiagnosticsResult,
  DocumentSettings,
  DownloadResult,
  FileIdResult,
  FolderResult,
  LibraryResult,
  OpenFileResult,
  OpenFromLibraryResult,
  PathResult,
  PreferencesResult,
  ReportSkippedResult,
  RestartResult,
  RestoreResult,
  Result,
  UpdateStateResult,
  UpdatedAtResult,
} from './types';

type Id = string | null;

export const GetAppVersion = () => callBackend<AppVersionResult>('GetAppVersion');
export const SaveFile = (path: string, blocks: BlockData[], settings: DocumentSettings) =>
  callBackend<FileIdResult>('SaveFile', [path, blocks, settings]);
export const OpenFile = (path: string) => callBackend<OpenFileResult>('OpenFile', [path]);
export const ImportFile = (folderId: Id) => callBackend<FileIdResult>('ImportFile', [folderId]);
export const PromptSaveDialog = () => callBackend<PathResult>('PromptSaveDialog');
export const PromptOpenDialog = () => callBackend<PathResult>('PromptOpenDialog');

export const GetLibrary = () => callBackend<LibraryResult>('GetLibrary');
export const CreateFile = (name: string, folderId: Id) => callBackend<CreateFileResult>('CreateFile', [name, folderId]);
export const CreateFolder = (name: string, parentId: Id) => callBackend<FolderResult>('CreateFolder', [name, parentId]);
export const OpenFileFromLibrary = (fileId: string) =>
  callBackend<OpenFromLibraryResult>('OpenFileFromLibrary', [fileId]);
export const DeleteFile = (fileId: string) => callBackend<Result>('DeleteFile', [fileId]);
export const DeleteFolder = (folderId: string) => callBackend<Result>('DeleteFolder', [folderId]);
export const RenameFile = (fileId: string, name: string) => callBackend<Result>('RenameFile', [fileId, name]);
export const RenameFolder = (folderId: string, name: string) =>
  callBackend<UpdatedAtResult>('RenameFolder', [folderId, name]);
export const CopyFile = (fileId: string, folderId: Id) => callBackend<FileIdResult>('CopyFile', [fileId, folderId]);
export const RelocateFile = (fileId: string, folderId: Id) => callBackend<Result>('RelocateFile', [fileId, folderId]);
export const RelocateFolder = (folderId: string, parentId: Id) =>
  callBackend<UpdatedAtResult>('RelocateFolder', [folderId, parentId]);

export const GetPreferences = () => callBackend<PreferencesResult>('GetPreferences');
export const UpdatePreferences = (defaultSkin: string, defaultFont: string) =>
  callBackend<DefaultsResult>('UpdatePreferences', [defaultSkin, defaultFont]);
export const GetColorHistory = () => callBackend<ColorHistoryResult>('GetColorHistory');
export const AddColorToHistory = (color: string) => callBackend<ColorHistoryResult>('AddColorToHistory', [color]);
export const ClearColorHistory = () => callBackend<ColorHistoryResult>('ClearColorHistory');

export const PromptSaveFileDialog = (title: string, defaultName: string, pattern: string, filterName: string) =>
  callBackend<PathResult>('PromptSaveFileDialog', [title, defaultName, pattern, filterName]);
export const SaveTextFile = (path: string, text: string) => callBackend<PathResult>('SaveTextFile', [path, text]);
export const ExportHTMLToTemp = (html: string, fileName: string) =>
  callBackend<PathResult>('ExportHTMLToTemp', [html, fileName]);
export const OpenExportedPath = (path: string) => callBackend<PathResult>('OpenExportedPath', [path]);
export const ExportPDFNative = (a: string, b: string) => callBackend<Result>('ExportPDFNative', [a, b]);

export const ReportError = (report: Record<string, unknown>) => callBackend<ReportSkippedResult>('ReportError', [report]);
export const SetErrorReporting = (enabled: boolean) =>
  callBackend<Result & { errorReportingEnabled: boolean }>('SetErrorReporting', [enabled]);
export const SendDiagnostics = () => callBackend<DiagnosticsResult>('SendDiagnostics');

export const GetPendingOAuthURL = () => callBackend<string>('GetPendingOAuthURL');
export const RestoreFromCloud = (
  name: string,
  folderId: Id,
  fileId: string,
  blocks: BlockData[],
  settings: DocumentSettings,
) => callBackend<RestoreResult>('RestoreFromCloud', [name, folderId, fileId, blocks, settings]);
export const ApplyRemoteFolder = (folderId: string, name: string, parentId: Id, updatedAt: string) =>
  callBackend<Result>('ApplyRemoteFolder', [folderId, name, parentId, updatedAt]);

export const CheckForUpdate = () => callBackend<UpdateStateResult>('CheckForUpdate');
export const GetUpdateState = () => callBackend<UpdateStateResult>('GetUpdateState');
export const SkipUpdateVersion = (version: string) =>
  callBackend<Result & { skipVersion: string }>('SkipUpdateVersion', [version]);
export const CanSelfUpdate = () => callBackend<boolean>('CanSelfUpdate');
export const DownloadUpdate = () => callBackend<DownloadResult>('DownloadUpdate');
export const CancelUpdateDownload = () => callBackend<Result>('CancelUpdateDownload');
export const SetUpdateGuard = (active: boolean) => callBackend<Result>('SetUpdateGuard', [active]);
export const ConfirmUpdateReady = (saved: boolean) => callBackend<AcceptedResult>('ConfirmUpdateReady', [saved]);
export const ApplyUpdateAndRestart = () => callBackend<RestartResult>('ApplyUpdateAndRestart');
