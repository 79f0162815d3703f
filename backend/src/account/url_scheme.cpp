#include "account/url_scheme.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/run_process.h"

namespace mathloom {

namespace {

// One argument of an Exec line: inside double quotes a backslash escapes
// '"', '`', '$' and '\'; a literal '%' is doubled so it is no field code.
// The key file's own string escaping then doubles every backslash again.
std::string execArgument(const std::string& raw) {
  std::string quoted = "\"";
  for (const char c : raw) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string escaped;
  for (const char c : quoted) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace

std::optional<std::string> urlHandlerEntryText(const std::filesystem::path& executable) {
  const std::string path = executable.string();
  for (const char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
  }
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Mathloom\n"
         "Comment=Opens Mathloom sign-in addresses\n"
         "Exec=" + execArgument(path) + " %u\n"
         "MimeType=x-scheme-handler/mathloom;\n"
         "NoDisplay=true\n"
         "Terminal=false\n";
}

void registerUrlScheme() {
  const auto executable = platform::executablePath();
  if (!executable) return;
  const auto text = urlHandlerEntryText(*executable);
  if (!text) return;
  const auto folder = platform::userDataHome() / "applications";
  if (!platform::makeDirs(folder)) return;
  if (!platform::writeFileAtomic(folder / kUrlHandlerEntryName, *text)) return;
  (void)platform::runAndWait({"xdg-mime", "default", kUrlHandlerEntryName, "x-scheme-handler/mathloom"});
}

}  // namespace mathloom
