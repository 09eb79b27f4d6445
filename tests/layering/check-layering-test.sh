#!/usr/bin/env bash
# The layering check itself: it passes on this tree, and fails, naming the planted file, on an
# include planted in a copy of the tree for every direction it guards.
set -u
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layering"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp -r "$(dirname "$check")/../src" "$tree/src"
failures=0

fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}
# Plants `line` in a new file of the copy, expects the check to fail naming that file, removes it.
expect_refused() { # file under src, include line, what
    mkdir -p "$(dirname "$tree/src/$1")"
    echo "$2" >"$tree/src/$1"
    local out
    if out=$("$check" "$tree" 2>&1); then
        fail "$3: the check passed with $2 in src/$1"
    elif ! grep -q "src/$1" <<<"$out"; then
        fail "$3: the check failed without naming src/$1: $out"
    fi
    rm "$tree/src/$1"
}
# The folder of a planted file of an engine module ("Runtime" is the engine's root).
folder_of() { [ "$1" = Runtime ] && echo engine || echo "engine/$1"; }
header_of() { [ "$1" = Runtime ] && echo engine/Runtime.h || echo "engine/$1/Planted.h"; }

"$check" "$tree" >/dev/null || fail "the check fails on the unchanged tree: $("$check" "$tree")"

# Every module of the order including every module above it, planted at once: each planted file
# must be named.
mapfile -t ranks < <("$check" --modules)
planted=()
for ((low = 0; low < ${#ranks[@]}; low++)); do
    for ((high = low + 1; high < ${#ranks[@]}; high++)); do
        for from in ${ranks[$low]}; do
            for to in ${ranks[$high]}; do
                file="$(folder_of "$from")/Planted_$to.cpp"
                mkdir -p "$tree/src/$(dirname "$file")"
                echo "#include \"$(header_of "$to")\"" >"$tree/src/$file"
                planted+=("$file")
            done
        done
    done
done
if out=$("$check" "$tree" 2>&1); then
    fail "the check passed with ${#planted[@]} upward includes planted"
fi
for file in "${planted[@]}"; do
    grep -q "src/$file:" <<<"$out" || fail "the check did not name src/$file ($(head -1 "$tree/src/$file"))"
    rm "$tree/src/$file"
done

expect_refused engine/core/Planted.cpp '#include <engine/render/Planted.h>' "an include in angle brackets"
expect_refused engine/newmodule/Planted.cpp '#include "engine/core/Log.h"' "a module outside the order"
expect_refused ecs/Planted.h '#include "engine/core/Log.h"' "ecs -> engine"
expect_refused ecs/Planted.h '#include "game/components/Idents.h"' "ecs -> game"
expect_refused ecs/Planted.h '#include <spdlog/spdlog.h>' "ecs -> a library"
expect_refused engine/scene/Planted.cpp '#include "game/core/Pipeline.h"' "engine -> game"
expect_refused engine/display/Planted.cpp '#include "app/GameMain.h"' "engine -> app"
expect_refused game/core/Planted.cpp '#include "app/GameMain.h"' "game -> app"
expect_refused game/views/Planted.cpp '#include <SDL.h>' "game -> SDL"
expect_refused game/views/Planted.cpp '#include <btBulletDynamicsCommon.h>' "game -> Bullet"
expect_refused app/demos/Planted.cpp '#include "game/core/Pipeline.h"' "demos -> game"
expect_refused engine/scene/Planted.h 'class Runtime;' "scene names the runtime it sits under"
expect_refused engine/core/Planted.cpp 'Runtime& TheRuntime();' "core names the runtime it sits under"

# Includes that look down, or stay in a module or a line of the order, are allowed.
for allowed in 'engine/display:#include "engine/core/Log.h"' 'engine/core:#include "engine/input/Input.h"' \
    'engine/input:#include "engine/core/Log.h"' 'engine/render:#include "engine/Runtime.h"'; do
    echo "${allowed#*:}" >"$tree/src/${allowed%%:*}/Planted.cpp"
    "$check" "$tree" >/dev/null || fail "the check refused ${allowed#*:} in src/${allowed%%:*}"
    rm "$tree/src/${allowed%%:*}/Planted.cpp"
done

[ $failures -eq 0 ] && echo "check-layering: every planted upward include refused"
exit $((failures > 0))
