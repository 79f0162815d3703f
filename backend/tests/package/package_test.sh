#!/usr/bin/env bash
# The installer as `make package` builds it: its manifest verifies with the
# signing key; run with "/S" it installs into a fresh per-user data folder,
# writes the menu entry and icon, and the installed executable reports the
# packaged version; run without it, it asks first and a "no" installs nothing.
set -euo pipefail
build=$(cd "${1:?usage: package_test.sh <build-dir>}" && pwd)
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

public=$("$build/sign_release" keygen "$work/test-key")
url=http://127.0.0.1:9/MathloomSetup.run
installer=$("$root/scripts/package.sh" "$build" "$work/out" "$url" "$work/test-key")
version=$("$build/mathloom" call GetAppVersion | sed -n 's/.*"version": *"\([^"]*\)".*/\1/p')
[ "$(basename "$installer")" = "MathloomSetup-$version.run" ] || fail "installer named $(basename "$installer")"
[ -x "$installer" ] || fail "the installer is not executable"

# The manifest written beside it is what the application accepts as signed.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/run TMPDIR=$work
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
state=$(MATHLOOM_UPDATE_URL="file://$installer.manifest.json" MATHLOOM_UPDATE_PUBLIC_KEY="$public" \
  "$build/mathloom" call CheckForUpdate)
echo "$state" | grep -q '"verified": *true' || fail "the manifest does not verify: $state"
echo "$state" | grep -q "\"sha256\": *\"$(sha256sum "$installer" | cut -d' ' -f1)\"" || fail "digest: $state"
echo "$state" | grep -q "\"size\": *$(stat -c %s "$installer")" || fail "size: $state"
state=$(MATHLOOM_UPDATE_URL="file://$installer.manifest.json" MATHLOOM_UPDATE_PUBLIC_KEY="$("$build/sign_release" keygen "$work/other-key")" \
  "$build/mathloom" call CheckForUpdate)
echo "$state" | grep -q 'update signature mismatch' || fail "another key verifies: $state"

# Asked, and told no: nothing is installed.
if echo n | "$installer" > "$work/asked.txt"; then fail "a refused installation succeeded"; fi
grep -q "Mathloom/app" "$work/asked.txt" || fail "the installer does not say where it installs"
[ ! -e "$XDG_DATA_HOME/Mathloom/app" ] || fail "a refused installation installed"

# Silent: installed, entry and icon written, the right version runs.
"$installer" /S > /dev/null
app=$XDG_DATA_HOME/Mathloom/app
[ -x "$app/mathloom" ] || fail "no executable in $app"
grep -q "^Exec=\"$app/mathloom\"" "$XDG_DATA_HOME/applications/mathloom.desktop" || fail "desktop entry"
# The entry names the icon by its theme name, and the theme holds it as SVG
# and at each fixed size as a PNG of exactly that size.
grep -qx "Icon=mathloom" "$XDG_DATA_HOME/applications/mathloom.desktop" || fail "the desktop entry names no themed icon"
cmp -s "$XDG_DATA_HOME/icons/hicolor/scalable/apps/mathloom.svg" "$root/packaging/linux/mathloom.svg" || fail "scalable icon"
for size in 16 24 32 48 64 128 256; do
  png=$XDG_DATA_HOME/icons/hicolor/${size}x${size}/apps/mathloom.png
  [ -s "$png" ] || fail "no ${size}x${size} icon"
  # The PNG signature, then the header's width and height (big-endian).
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the ${size}x${size} icon is no PNG"
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done
ls "$app/licenses/"*.txt > /dev/null || fail "licences"
"$app/mathloom" call GetAppVersion | grep -q "\"version\": *\"$version\"" || fail "the installed app reports another version"
# A second silent run replaces the installation in place.
"$installer" /S > /dev/null
[ -x "$app/mathloom" ] && [ ! -e "$app.previous" ] || fail "reinstalling"
echo "packaging: ok ($version)"
