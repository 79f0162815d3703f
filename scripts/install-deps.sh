#!/usr/bin/env bash
# Installs what building, running and testing Mathloom needs on Debian 12:
# system packages through apt-get, interface packages through `npm ci` from
# the committed lock. Quick and silent when nothing is missing.
#   scripts/install-deps.sh           what `make run` and `make test` need
#   scripts/install-deps.sh --bench   also the benchmarks' yardsticks (`make bench`)
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake pkg-config
  nlohmann-json3-dev libsodium-dev libcurl4-openssl-dev libssl-dev curl
  libgtk-3-dev libwebkit2gtk-4.1-dev
  googletest libgtest-dev
  webkit2gtk-driver xvfb xauth dbus-x11 poppler-utils
  xdg-utils
  libgdk-pixbuf2.0-bin librsvg2-common
  fonts-cmu woff2
  clang-16 libclang-rt-16-dev
)

# Programs the benchmarks time our own work against: pandoc writes a page
# with KaTeX from Markdown and TeX, beside our export page generator.
BENCH_PACKAGES=(pandoc)

case "${1:-}" in
  "") ;;
  --bench) APT_PACKAGES+=("${BENCH_PACKAGES[@]}") ;;
  *) echo "usage: $0 [--bench]" >&2; exit 2 ;;
esac

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for pkg in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing system packages: ${missing[*]}"
  sudo_if_needed apt-get -o DPkg::Lock::Timeout=600 update -qq
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
fi

# npm ci only when the lock changed since the last install.
stamp=frontend/node_modules/.mathloom-lock
if [ ! -f "$stamp" ] || ! cmp -s frontend/package-lock.json "$stamp"; then
  echo "Installing interface packages (npm ci)"
  (cd frontend && npm ci --no-audit --no-fund --loglevel=error)
  cp frontend/package-lock.json "$stamp"
fi
