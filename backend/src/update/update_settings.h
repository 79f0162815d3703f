#pragma once
// Where updates come from and which key signs them.

#include <string>

namespace mathloom {

// The website's "/updates/latest.json".
std::string defaultManifestUrl();
// The website's "/download.html", the human download page.
std::string defaultDownloadPage();

// The manifest's location, evaluated at every use: MATHLOOM_UPDATE_URL,
// else the text of "update-url.txt" in the data folder, else the default.
std::string updateManifestUrl();

// The update-signing public key of the build. Test builds take
// MATHLOOM_UPDATE_PUBLIC_KEY instead when it is set, so that the end-to-end
// suite can sign its releases with a test key; release builds never do.
std::string updatePublicKey();

}  // namespace mathloom
