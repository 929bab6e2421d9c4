#!/usr/bin/env bash
# Compiles, syntax only, every source file jni/Android.mk lists, with the flags jni/Application.mk gives
# (warnings as errors), so a file the phone's compiler would refuse fails here first.
# Usage: compile-android-sources.sh <source root> <c++ compiler> [-I<dir>...]
set -euo pipefail
root=$1
compiler=$2
shift 2
mk=$root/jni/Android.mk

value_of() { sed -n "s/^$1 *:= *//p" "$2"; }
flags=$(value_of APP_CPPFLAGS "$root/jni/Application.mk")
modules=$(value_of ENGINE_MODULES "$mk")
excluded=$(grep -o 'filter-out [^,]*' "$mk" | sed 's/filter-out //; s/%\///g')
if [[ -z $flags || -z $modules ]]; then
    echo "cannot read APP_CPPFLAGS or ENGINE_MODULES from jni/" >&2
    exit 2
fi

files=("$root"/jni/*.cpp "$root"/Classes/*.cpp)
for module in $modules; do
    for file in "$root/engine/$module"/*.cpp "$root/engine/$module"/detail/*.cpp; do
        [[ -e $file ]] || continue
        name=$(basename "$file")
        [[ " $excluded " == *" $name "* ]] || files+=("$file")
    done
done

includes=(-I"$root" -I"$root/Classes" -I"$root/jni" "$@")
# shellcheck disable=SC2086 # the flags are words
printf '%s\0' "${files[@]}" |
    xargs -0 -n 8 -P "${JOBS:-4}" "$compiler" $flags -Werror -fsyntax-only "${includes[@]}"
echo "${#files[@]} files compile with: $flags"
