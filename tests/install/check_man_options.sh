#!/usr/bin/env bash
# Every option `orbitone --help` and `orbitone render --help` name is in the man page, and the
# page's title line carries the binary's version, so the page cannot drift from the program.
set -euo pipefail
bin=$1
man=$2
fail() { echo "man page check: $*" >&2; exit 1; }

# Options as a help text writes them: a dash or two and a letter, at the start of a word.
options_of() { grep -oE '(^|[][ |(,])--?[a-z][a-z0-9-]*' | sed -E 's/^[][ |(,]//' | sort -u; }

# The page's own text, with roff's escaped dashes read as the dashes they print.
page=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$man")
page_options=$(options_of <<<"$page")

missing=()
for help in "--help" "render --help"; do
  # shellcheck disable=SC2086
  help_options=$("$bin" $help | options_of)
  [[ -n $help_options ]] || fail "orbitone $help names no option"
  while read -r option; do
    grep -qxF -- "$option" <<<"$page_options" || missing+=("$option (orbitone $help)")
  done <<<"$help_options"
done
((${#missing[@]} == 0)) || fail "the man page lacks ${missing[*]}"

version=$("$bin" --version | cut -d' ' -f2)
grep -qE "^\.TH ORBITONE 1 .*\"orbitone $version\"" "$man" ||
  fail "the man page's title line is not for orbitone $version"
echo "man page check: ok ($(wc -l <<<"$page_options") options in the page)"
