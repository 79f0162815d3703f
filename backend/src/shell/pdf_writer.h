#pragma once
// Writes a page as a PDF file without a dialog: the page is laid out in an
// off-screen web view of its own (an ephemeral web context, so it sees none
// of the app's storage, bridge or policy), which prints it to the file once
// the page reports it is ready. Main thread only.

#include <chrono>
#include <expected>
#include <functional>
#include <string>

namespace mathloom {

using PdfDone = std::function<void(std::expected<void, std::string>)>;

struct PdfTiming {
  // How long the page may take to report that it is ready; after that it is
  // printed as it stands, if it loaded at all.
  std::chrono::milliseconds readyLimit{20000};
  // How long the whole job may take before it is abandoned.
  std::chrono::milliseconds jobLimit{90000};
};

// Starts the job and returns; `done` runs once, on the main thread.
void writePdfOffscreen(const std::string& html, const std::string& path, PdfDone done, PdfTiming timing = {});

}  // namespace mathloom
