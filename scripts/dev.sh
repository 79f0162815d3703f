#!/usr/bin/env bash
# Runs a development build against the Vite dev server: edits to the
# interface show up in the window at once. Usage: scripts/dev.sh <executable>
set -euo pipefail
cd "$(dirname "$0")/.."
app=${1:?usage: scripts/dev.sh <executable>}
port=5173

# One token per run, given to both sides: the dev server writes it into the
# page, the app accepts bridge calls carrying it.
MATHLOOM_BRIDGE_TOKEN=$(od -An -N32 -tx1 /dev/urandom | tr -d ' \n')
export MATHLOOM_BRIDGE_TOKEN

(cd frontend && exec npx vite --port "$port" --strictPort) &
vite=$!
trap 'kill "$vite" 2>/dev/null || true' EXIT

for _ in $(seq 1 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
  sleep 0.1
done
"$app"
