#!/usr/bin/env bash
# Checks the backend's include rules (run by CTest as IncludeGraph):
#  - only app/ (the composition root) includes app/;
#  - core/ includes only core/; platform/ only platform/ and core/;
#    kernel/ only kernel/, core/, platform/ and the build settings, never a feature;
#  - only shell/ and platform/ include system, GTK or WebKit headers: elsewhere
#    an angle-bracket header ending in ".h" must be one of the libraries below.
# Prints every violation as file:line and exits 1 when there is one.
set -euo pipefail

src="${1:?usage: check_include_graph.sh <backend/src>}"
cd "$src"

# Third-party libraries anyone may use: JSON, libsodium, libcurl, OpenSSL's digests.
portable='^(nlohmann/|sodium\.h$|curl/|openssl/)'

include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'

failed=0
report() {
  echo "$1: $2"
  failed=1
}

while IFS= read -r file; do
  module="${file%%/*}"
  [[ "$file" == */* ]] || module=""
  lineno=0
  while IFS= read -r line; do
    lineno=$((lineno + 1))
    [[ "$line" =~ $include_line ]] || continue
    kind="${BASH_REMATCH[1]}"
    header="${BASH_REMATCH[2]}"
    where="$file:$lineno"
    if [[ "$kind" == '"' ]]; then
      target="${header%%/*}"
      [[ "$header" == */* ]] || target=""
      if [[ "$target" == app && "$module" != app ]]; then
        report "$where" "only the composition root (app/) may include $header"
      fi
      case "$module" in
        core) [[ -z "$target" || "$target" == core ]] || report "$where" "core/ includes only core/, not $header" ;;
        platform) [[ -z "$target" || "$target" =~ ^(platform|core)$ ]] ||
          report "$where" "platform/ includes only platform/ and core/, not $header" ;;
        kernel) [[ -z "$target" && "$header" == build_config.h || "$target" =~ ^(kernel|core|platform)$ ]] ||
          report "$where" "kernel/ includes no feature: $header" ;;
      esac
    else
      if [[ "$module" != shell && "$module" != platform && "$header" == *.h && ! "$header" =~ $portable ]]; then
        report "$where" "only shell/ and platform/ include system, GTK or WebKit headers: <$header>"
      fi
    fi
  done < "$file"
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inl' \) | sed 's|^\./||' | sort)

exit "$failed"
