#!/usr/bin/env bash
# Compiles, syntax only, every source file jni/Android.mk lists, with the flags jni/Application.mk gives
# (warnings as errors) and the include trees Android.mk lays out, so a file the phone's compiler would
# refuse fails here first. The files of jni/android/ need the NDK's own headers and are left to a
# machine with the NDK.
# Usage: compile-android-sources.sh <source root> <c++ compiler> [-isystem <dir>...]
set -euo pipefail
root=$1
compiler=$2
shift 2
mk=$root/jni/Android.mk

value_of() { sed -n "s/^$1 *:= *//p" "$2"; }
flags=$(value_of APP_CPPFLAGS "$root/jni/Application.mk")
modules=$(value_of ENGINE_MODULES "$mk")
hosts=$(value_of HOST_SOURCES "$mk" | sed "s|\$(ROOT)|$root|g")
excluded=$(grep -o 'filter-out [^,]*' "$mk" | sed 's/filter-out //; s/%\///g')
if [[ -z $flags || -z $modules || -z $hosts ]]; then
    echo "cannot read APP_CPPFLAGS, ENGINE_MODULES or HOST_SOURCES from jni/" >&2
    exit 2
fi

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
"$root/jni/stage-include-tree.sh" "$root" "$tree"

engine_files=()
for module in $modules; do
    for file in "$root/engine/$module"/*.cpp "$root/engine/$module"/detail/*.cpp; do
        [[ -e $file ]] || continue
        name=$(basename "$file")
        [[ " $excluded " == *" $name "* ]] || engine_files+=("$file")
    done
done
# shellcheck disable=SC2206 # the host sources are words
library_files=("$root"/jni/*.cpp "$root"/Classes/*.cpp $hosts)

# compile <include flags...> -- <files...>
compile() {
    local includes=()
    while [[ $1 != -- ]]; do
        includes+=("$1")
        shift
    done
    shift
    # shellcheck disable=SC2086 # the flags are words
    printf '%s\0' "$@" | xargs -0 -n 8 -P "${JOBS:-4}" "$compiler" $flags -Werror -fsyntax-only "${includes[@]}"
}
third_party=(-isystem "$tree/third_party" "$@")
compile -I"$tree/public" -I"$tree/private" "${third_party[@]}" -- "${engine_files[@]}"
compile -I"$tree/public" -I"$root/Classes" -I"$root/jni" -I"$root/hosts/driver" "${third_party[@]}" -- "${library_files[@]}"
echo "$((${#engine_files[@]} + ${#library_files[@]})) files compile with: $flags"
