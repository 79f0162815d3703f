#pragma once
namespace mathloom {
class OperationTable;
// GetLibrary, CreateFile, CreateFolder, OpenFileFromLibrary, DeleteFile,
// DeleteFolder, RenameFile, RenameFolder, CopyFile, RelocateFile, RelocateFolder.
void registerLibraryOperations(OperationTable& table);
}  // namespace mathloom
