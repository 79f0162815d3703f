/*
 * Maps operation names to handlers and turns whatever a handler throws into a JSON answer.
 * buildOperationTable() fills the table, first with placeholders and then with the real handlers;
 * afterwards call() looks up a name, wraps the arguments in OperationArgs and runs the handler.
 * Guarded handlers pass through runGuarded first, which lets only ArgumentError out to call().
 */
#include "app/operation_table.h"

#include <array>

#include "app/app_operations.h"
#include "app/operation_guard.h"
#include "app/result.h"
#include "log/file_logger.h"
#include "store/cloud_restore_operations.h"
#include "store/document_operations.h"
#include "store/library_operations.h"
#include "store/preference_operations.h"

namespace mathloom {

namespace {

// The size is written by hand: too small does not compile, while too large leaves empty names that
// would be registered as operations.
constexpr std::array<std::string_view, 42> kBoundOperations = {
    "GetAppVersion",      "SaveFile",           "OpenFile",          "ImportFile",
    "PromptSaveDialog",   "PromptOpenDialog",   "GetLibrary",        "CreateFile",
    "CreateFolder",       "OpenFileFromLibrary", "DeleteFile",       "DeleteFolder",
    "RenameFile",         "RenameFolder",       "CopyFile",          "RelocateFile",
    "RelocateFolder",     "GetPreferences",     "UpdatePreferences", "GetColorHistory",
    "AddColorToHistory",  "ClearColorHistory",  "PromptSaveFileDialog", "SaveTextFile",
    "ExportHTMLToTemp",   "OpenExportedPath",   "ExportPDFNative",   "ReportError",
    "SetErrorReporting",  "SendDiagnostics",    "GetPendingOAuthURL", "RestoreFromCloud",
    "ApplyRemoteFolder",  "CheckForUpdate",     "GetUpdateState",    "SkipUpdateVersion",
    "CanSelfUpdate",      "DownloadUpdate",     "CancelUpdateDownload", "SetUpdateGuard",
    "ConfirmUpdateReady", "ApplyUpdateAndRestart",
};

}  // namespace

std::span<const std::string_view> boundOperationNames() { return kBoundOperations; }

std::string unknownOperationMessage(std::string_view name) { return "unknown operation: " + std::string(name); }

std::string argumentsNotArrayMessage(std::string_view name) {
  return std::string(name) + ": arguments must be a JSON array";
}

void OperationTable::add(std::string name, OperationHandler handler) { handlers_[std::move(name)] = std::move(handler); }

void OperationTable::addGuarded(std::string name, OperationHandler body) {
  // Copied before name is moved into add(), because the handler needs its own label for reports
  // long after this call has returned.
  std::string label = name;
  add(std::move(name), [label, body = std::move(body)](App& app, const OperationArgs& args) {
    return runGuarded(label, [&] { return body(app, args); });
  });
}

nlohmann::json OperationTable::call(App& app, std::string_view name, const nlohmann::json& args) const {
  const auto it = handlers_.find(name);
  if (it == handlers_.end()) return errorResult(unknownOperationMessage(name));
  if (!args.is_array()) return errorResult(argumentsNotArrayMessage(name));
  // Only an ArgumentError's text reaches the caller. Other exceptions are logged with their
  // details and answered with a fixed message.
  try {
    return it->second(app, OperationArgs(name, args));
  } catch (const ArgumentError& e) {
    return errorResult(e.what());
  } catch (const std::exception& e) {
    // Unguarded operations must still never take the process down.
    fileLogger().Error(std::string(name) + " failed: " + e.what());
    return errorResult("internal error");
  } catch (...) {
    fileLogger().Error(std::string(name) + " failed");
    return errorResult("internal error");
  }
}

OperationTable buildOperationTable() {
  OperationTable table;
  // Placeholders must go in first: add() overwrites an existing name, so each later registration
  // replaces its placeholder. Run after the registrations, this loop would wipe out the real
  // handlers.
  for (const auto name : kBoundOperations) {
    table.add(std::string(name), [](App&, const OperationArgs&) { return errorResult("not implemented"); });
  }
  registerAppOperations(table);
  registerPreferenceOperations(table);
  registerDocumentOperations(table);
  registerLibraryOperations(table);
  registerCloudRestoreOperations(table);
  return table;
}

}  // namespace mathloom
