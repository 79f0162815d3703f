#!/usr/bin/env bash
# Builds the Linux installer MathloomSetup-<version>.run from a built
# executable, and the update manifest text that announces it.
#
#   scripts/package.sh <build-dir> <out-dir> [installer-url] [secret-key-file]
#
# The version is the one the executable reports. The manifest gets the
# installer's size and SHA-256, payload "run", and the address given (else
# the file's own name); with a key file (see sign_release) it is signed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: package.sh <build-dir> <out-dir> [installer-url] [secret-key-file]}
out=${2:?usage: package.sh <build-dir> <out-dir> [installer-url] [secret-key-file]}
url=${3:-}
key=${4:-}

build=$(cd "$build" && pwd)
version=$("$build/mathloom" call GetAppVersion | sed -n 's/.*"version": *"\([^"]*\)".*/\1/p')
if ! [[ "$version" =~ ^[0-9A-Za-z.+-]+$ ]]; then
  echo "package.sh: the executable reports no usable version ('$version')" >&2
  exit 1
fi
name=MathloomSetup-$version.run
url=${url:-$name}
if [[ "$url" == *[\"\\]* || "$url" =~ [[:cntrl:]] ]]; then
  echo "package.sh: the installer address may hold no quotes, backslashes or control characters" >&2
  exit 1
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app/licenses"
install -m 0755 "$build/mathloom" "$work/app/mathloom"
install -m 0644 "$root/packaging/linux/mathloom.svg" "$work/app/mathloom.svg"
# The icon theme's fixed sizes, drawn from the logo (menus and docks that
# take no SVG pick one of these).
mkdir -p "$work/app/icons"
for size in 16 24 32 48 64 128 256; do
  gdk-pixbuf-thumbnailer -s "$size" "$root/packaging/linux/mathloom.svg" "$work/app/icons/${size}x${size}.png"
done
install -m 0644 "$root"/frontend/public/licenses/*.txt "$work/app/licenses/"
install -m 0644 "$root"/frontend/public/fonts/*.txt "$work/app/licenses/"
tar -C "$work" -czf "$work/payload.tar.gz" app

header_lines=$(wc -l < "$root/packaging/linux/installer-header.sh")
sed -e "s/@VERSION@/$version/g" -e "s/@ARCHIVE_LINE@/$((header_lines + 1))/" \
  "$root/packaging/linux/installer-header.sh" > "$work/$name"
cat "$work/payload.tar.gz" >> "$work/$name"
chmod 0755 "$work/$name"
mv "$work/$name" "$out/$name"

size=$(stat -c %s "$out/$name")
sha256=$(sha256sum "$out/$name" | cut -d' ' -f1)
sig=
if [ -n "$key" ]; then
  sig=$("$build/sign_release" sign "$key" "$version" "$sha256" "$url")
fi
cat > "$out/$name.manifest.json" <<JSON
{
  "version": "$version",
  "publishedAt": "$(date -u +%Y-%m-%dT%H:%M:%SZ)",
  "installerUrl": "$url",
  "sha256": "$sha256",
  "sig": "$sig",
  "size": $size,
  "payload": "run",
  "notes": []
}
JSON
echo "$out/$name"
