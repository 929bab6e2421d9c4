#!/usr/bin/env bash
# Lays out the include trees ndk-build's jni/Android.mk uses, as links, the way the CMake builds publish
# them: every module's headers under public/ (engine/<module>/<header>), the engine's detail/ headers
# under private/ (for the engine's own sources only), and the header-only libraries under third_party/
# (rapidxml.hpp, nlohmann/, stb/), so that no other header of the build machine is on the include path.
# Usage: stage-include-tree.sh <source root> <tree> [folder holding the third-party headers]
set -euo pipefail
root=$1
tree=$2
hint=${3:-}

link() { mkdir -p "$(dirname "$2")" && ln -sfn "$1" "$2"; }

rm -rf "$tree"
for header in "$root"/engine/*/*.h; do
    link "$header" "$tree/public/${header#"$root"/}"
done
for header in "$root"/engine/*/detail/*.h; do
    link "$header" "$tree/private/${header#"$root"/}"
done

# The first folder holding `name` among the hint, /usr/local/include and /usr/include (also under `suffix`).
find_header() {
    local name=$1 suffix=$2 dir
    for dir in ${hint:+"$hint"} /usr/local/include /usr/include; do
        for candidate in "$dir/$name" "$dir/$suffix/$name"; do
            if [[ -e $candidate ]]; then
                echo "$candidate"
                return
            fi
        done
    done
    echo "stage-include-tree.sh: $name not found: install it or name its folder" >&2
    exit 1
}
link "$(find_header rapidxml.hpp rapidxml)" "$tree/third_party/rapidxml.hpp"
link "$(find_header nlohmann/json.hpp .)" "$tree/third_party/nlohmann/json.hpp"
link "$(dirname "$(find_header stb/stb_image.h .)")" "$tree/third_party/stb"
