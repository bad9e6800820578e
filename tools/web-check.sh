#!/usr/bin/env bash
# Compiles the engine modules that the web build takes over unchanged with Debian's Emscripten
# (em++ with its libc++), warnings as errors, to catch what that standard library lacks before the
# web build does. A check, not a build: nothing is linked. Needs the emscripten package, which is
# no part of the usual dependencies (apt-get install emscripten).
#   tools/web-check.sh [OUT_DIR] [JOBS]
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="${1:-$ROOT/build-web-check}"
JOBS="${2:-3}"
# engine/audio is not among them yet: it uses OpenAL Soft extensions (AL/alext.h: the loopback
# device) that Emscripten's OpenAL lacks.
MODULES=(engine/core engine/physics engine/data)

if ! command -v em++ >/dev/null 2>&1; then
  echo "web-check: em++ not found; install Debian's emscripten package (apt-get install emscripten)" >&2
  exit 2
fi

# The header-only libraries and library headers the modules include, without the rest of
# /usr/include (whose C library headers are not Emscripten's).
INCLUDE="$OUT/include"
rm -rf "$INCLUDE"
mkdir -p "$INCLUDE" "$OUT/obj"
for dir in nlohmann fmt fast_float box2d; do
  if [ ! -d "/usr/include/$dir" ]; then
    echo "web-check: /usr/include/$dir is missing; run tools/install-deps.sh" >&2
    exit 2
  fi
  ln -s "/usr/include/$dir" "$INCLUDE/$dir"
done
for file in pugixml.hpp pugiconfig.hpp; do ln -s "/usr/include/$file" "$INCLUDE/$file"; done

echo "web-check: $(em++ --version | head -n 1)"
sources=()
for m in "${MODULES[@]}"; do
  for f in "$ROOT/$m"/*.cpp; do sources+=("$f"); done
done

compile() {
  local src="$1" obj
  obj="$OUT/obj/$(echo "${src#"$ROOT"/}" | tr '/' '_').o"
  if em++ -std=c++20 -O1 -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers \
      -Wno-deprecated-experimental-coroutine -DFMT_HEADER_ONLY=1 -I "$ROOT" -isystem "$INCLUDE" -c "$src" -o "$obj" 2>"$obj.log"; then
    echo "ok      ${src#"$ROOT"/}"
  else
    echo "FAILED  ${src#"$ROOT"/}"
    sed 's/^/    /' "$obj.log" | head -n 40
    return 1
  fi
}
export -f compile
export ROOT OUT INCLUDE

if printf '%s\n' "${sources[@]}" | xargs -P "$JOBS" -I{} bash -c 'compile "$@"' _ {}; then
  echo "web-check: ${#sources[@]} files of ${MODULES[*]} compile with em++"
else
  echo "web-check: some files do not compile with em++ (above)" >&2
  exit 1
fi
