#!/bin/sh
# Mathloom @VERSION@ installer: a shell script followed by a gzip-compressed
# tar archive of the application. Run it to install Mathloom for this user;
# "/S" installs without asking (the application's own updates use it) and
# starts the new version afterwards.
set -eu
VERSION='@VERSION@'
ARCHIVE_LINE=@ARCHIVE_LINE@

case "${XDG_DATA_HOME:-}" in
  /*) data_home=$XDG_DATA_HOME ;;
  *) data_home=${HOME:?HOME is not set}/.local/share ;;
esac
target=$data_home/Mathloom/app
silent=0
[ "${1:-}" = "/S" ] && silent=1

if [ "$silent" -eq 0 ]; then
  echo "This installs Mathloom $VERSION for you alone:"
  echo "  the application into $target"
  echo "  a menu entry into $data_home/applications/mathloom.desktop"
  echo "  its icon into $data_home/icons/hicolor (as mathloom.svg and mathloom.png)"
  [ -d "$target" ] && echo "The version installed there now is replaced."
  printf 'Continue? [y/N] '
  read -r answer || answer=
  case "$answer" in
    y | Y | yes | Yes) ;;
    *) echo "Nothing was installed."; exit 1 ;;
  esac
fi

# The running application holds this lock until it has quit; replacing it
# before then would pull its files from under it.
case "${XDG_RUNTIME_DIR:-}" in
  /*) runtime=$XDG_RUNTIME_DIR ;;
  *) runtime=${TMPDIR:-/tmp} ;;
esac
lock=$runtime/mathloom-notes-app.lock
if [ -e "$lock" ] && command -v flock >/dev/null 2>&1; then
  if ! flock -w 60 "$lock" true; then
    echo "Mathloom is still running; close it and run the installer again." >&2
    exit 1
  fi
fi

mkdir -p "$data_home/Mathloom"
staging=$(mktemp -d "$data_home/Mathloom/.install-XXXXXX")
trap 'rm -rf "$staging"' EXIT
tail -n +"$ARCHIVE_LINE" "$0" | tar -xzf - -C "$staging"

# The old version is kept until the new one is in place.
rm -rf "$target.previous"
[ -d "$target" ] && mv "$target" "$target.previous"
mv "$staging/app" "$target"
rm -rf "$target.previous"

mkdir -p "$data_home/applications" "$data_home/icons/hicolor/scalable/apps"
cp "$target/mathloom.svg" "$data_home/icons/hicolor/scalable/apps/mathloom.svg"
for icon in "$target"/icons/*x*.png; do
  [ -e "$icon" ] || continue
  size=$(basename "$icon" .png)
  mkdir -p "$data_home/icons/hicolor/$size/apps"
  cp "$icon" "$data_home/icons/hicolor/$size/apps/mathloom.png"
done
# Menus notice a new icon by the theme folder's time.
touch "$data_home/icons/hicolor"
entry=$data_home/applications/mathloom.desktop
cat > "$entry.tmp" <<ENTRY
[Desktop Entry]
Type=Application
Name=Mathloom
Comment=Mathematical notes
Exec="$target/mathloom"
Icon=mathloom
Terminal=false
Categories=Education;Office;
StartupWMClass=mathloom
ENTRY
mv "$entry.tmp" "$entry"
command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database -q "$data_home/applications" 2>/dev/null || true

echo "Mathloom $VERSION is installed in $target."
if [ "$silent" -eq 1 ]; then
  # Detached, so that it outlives this script.
  if command -v setsid >/dev/null 2>&1; then
    setsid "$target/mathloom" --updated </dev/null >/dev/null 2>&1 &
  else
    nohup "$target/mathloom" --updated </dev/null >/dev/null 2>&1 &
  fi
fi
exit 0
