#pragma once
namespace mathloom {
class OperationTable;
class Store;
// GetLibrary, CreateFile, CreateFolder, OpenFileFromLibrary, DeleteFile,
// DeleteFolder, RenameFile, RenameFolder, CopyFile, RelocateFile, RelocateFolder.
void registerLibraryOperations(OperationTable& table, Store& store);
}  // namespace mathloom
