#!/usr/bin/env bash
# The manual pages render without a warning, the completions parse, bash's completes LOOK from
# what drawlume-cli lists, progress shows on a terminal only, and `cmake --install` puts the pages
# and completions in place.
# usage: shell_test.sh BUILD_FOLDER DRAWLUME_CLI SOURCE_FOLDER
set -euo pipefail
build=$1
cli=$2
source_folder=$3
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for page in drawlume.1 drawlume-cli.1; do
  rendered=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$build/resources/shell/$page" \
    2>"$build/man.err")
  [[ ! -s $build/man.err ]] || fail "$page: $(cat "$build/man.err")"
  [[ $rendered == *NAME* && $rendered == *SYNOPSIS* ]] || fail "$page renders no NAME or SYNOPSIS"
  [[ $rendered != *@* ]] || fail "$page keeps a placeholder"
done

bash -n "$source_folder/drawlume-cli.bash" || fail "the bash completion does not parse"
# shellcheck source=/dev/null
source "$source_folder/drawlume-cli.bash"
COMP_WORDS=("$cli" apply "")
COMP_CWORD=2
_drawlume_cli
for look in sketch/0 color/15 filter/16 version/5 noir; do
  [[ " ${COMPREPLY[*]} " == *" $look "* ]] || fail "LOOK does not complete to $look"
done
COMP_WORDS=("$cli" apply col)
_drawlume_cli
[[ ${#COMPREPLY[@]} -eq 16 ]] ||
  fail "col completes to ${#COMPREPLY[@]} looks, not the 16 colour looks"
COMP_WORDS=("$cli" apply sketch/0 photo.jpg --detail "")
COMP_CWORD=5
_drawlume_cli
[[ ${COMPREPLY[*]} == "standard high full" ]] || fail "--detail completes to ${COMPREPLY[*]}"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix" "$build/man.err"' EXIT

# Progress appears only on a terminal (script gives the program one), and --quiet silences it.
samples=$(dirname "$(dirname "$source_folder")")/resources/samples
run_on_terminal() {
  script -qefc "$(printf '%q ' "$cli" apply filter/0 "$samples/cat.png" "$samples/dogs.jpg" "$@")" \
    /dev/null
}
shown=$(run_on_terminal -o "$prefix/progress")
[[ $shown == *"photo 2 of 2"* ]] || fail "no progress on a terminal: $shown"
quiet=$(run_on_terminal -o "$prefix/quiet" --quiet)
[[ -z $quiet ]] || fail "--quiet still shows: $quiet"
piped=$("$cli" apply filter/0 "$samples/cat.png" "$samples/dogs.jpg" -o "$prefix/piped" 2>&1)
[[ -z $piped ]] || fail "progress where standard error is no terminal: $piped"
rm -rf "$prefix"/*
cmake --install "$build" --prefix "$prefix" --component shell >/dev/null
for file in share/man/man1/drawlume.1 share/man/man1/drawlume-cli.1 \
  share/bash-completion/completions/drawlume-cli share/zsh/vendor-completions/_drawlume-cli \
  share/fish/vendor_completions.d/drawlume-cli.fish; do
  [[ -s $prefix/$file ]] || fail "cmake --install left out $file"
done
echo "manual pages and completions: fine"
