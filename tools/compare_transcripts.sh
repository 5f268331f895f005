#!/usr/bin/env bash
# Seeded windowless games must print the same lines before and after a change meant to keep
# behaviour. Plays seeds 1..N (default 50) on every shipped map with the programs of two commits
# and compares what they print, byte for byte.
#
#   tools/compare_transcripts.sh BEFORE [AFTER] [N]
#
# BEFORE and AFTER are git commits (AFTER defaults to HEAD); each is built once, release, in
# build/transcripts/<commit>/ from a temporary worktree (TRANSCRIPTS_ROOT names another folder, so
# that several worktrees share the builds). The games host on TRANSCRIPTS_ADDRESS (127.0.0.61), their
# computer players on the next addresses: comparisons that run at the same time need addresses ten
# apart. Exit 0 when every transcript matches.
set -euo pipefail
cd "$(dirname "$0")/.."

before=$(git rev-parse --verify "${1:?usage: tools/compare_transcripts.sh BEFORE [AFTER] [N]}^{commit}")
after=$(git rev-parse --verify "${2:-HEAD}^{commit}")
seeds=${3:-50}
root=${TRANSCRIPTS_ROOT:-$PWD/build/transcripts}
address=${TRANSCRIPTS_ADDRESS:-127.0.0.61}
maps=(plain isles large veldrane)

# build_at COMMIT: the release programs of that commit, built once.
build_at() {
    local commit=$1 dir=$root/$1
    if [ ! -x "$dir/build/bin/Tolvaren" ] || [ ! -d "$dir/build/bin/maps" ]; then
        rm -rf "$dir/src"
        mkdir -p "$dir"
        git worktree add --detach "$dir/src" "$commit" >/dev/null
        cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_TESTS=OFF >/dev/null
        cmake --build "$dir/build" --target Tolvaren tv_maps >/dev/null
        git worktree remove --force "$dir/src"
    fi
}

# play_at COMMIT: every transcript of that commit into $root/COMMIT/out-ADDRESS.
play_at() {
    local commit=$1 bin=$root/$1/build/bin out=$root/$1/out-$address
    mkdir -p "$out"
    for map in "${maps[@]}"; do
        for seed in $(seq 1 "$seeds"); do
            # A game that stops moving is cut off; what it printed until then is compared all the same.
            # The programs' own folder differs between the two builds; it reads as BIN.
            (cd "$bin" && timeout 30 ./Tolvaren --bot --host "$map.map" --players 4 --bots 3 --seed "$seed" \
                --address "$address" </dev/null 2>&1 | sed "s|$bin|BIN|g" >"$out/$map-$seed.txt") || true
        done
    done
}

for commit in "$before" "$after"; do
    build_at "$commit"
    play_at "$commit"
done

if diff -r "$root/$before/out-$address" "$root/$after/out-$address" >"$root/diff-$address.txt"; then
    echo "transcripts: $((${#maps[@]} * seeds)) games alike"
else
    echo "transcripts differ; see $root/diff-$address.txt" >&2
    exit 1
fi
