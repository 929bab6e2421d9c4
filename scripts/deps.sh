#!/usr/bin/env bash
# Installs the Debian packages the build needs; prints the command instead when not root. Then the
# browser test's driver, playwright-core as tests/web/package-lock.json pins it (it uses Debian's
# chromium, never a browser of its own).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librapidxml-dev nlohmann-json3-dev libstb-dev libmimalloc-dev
  libsdl2-dev libsdl2-mixer-dev libcairo2-dev libfreetype-dev fonts-dejavu-core
  lame default-jdk-headless python3
  xvfb libx11-dev
  emscripten chromium nodejs
)
# Node.js from elsewhere brings its own npm; Debian's comes as a package of its own.
command -v npm >/dev/null || packages+=(npm)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} > 0)); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Run:"
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

web_tests=tests/web
if [[ ! -f $web_tests/node_modules/.package-lock.json || $web_tests/package-lock.json -nt $web_tests/node_modules/.package-lock.json ]]; then
  echo "Installing the browser test's packages"
  (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error)
fi
