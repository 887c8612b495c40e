#!/usr/bin/env bash
# Usage: deb_src_list_test.sh <deb-src-list>
# The deb-src twin of apt sources files in both formats: what is kept, what is left out, and
# where the extra suites go.
set -euo pipefail

deb_src_list="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# expect <case> <file name> <extra suites>: the input file is the here-document, the expected
# output follows it in $expected.
expect() {
    local name="$1" file="$work/$2" extra="$3"
    cat >"$file"
    local actual
    actual="$("$deb_src_list" bookworm "$extra" "$file")"
    if [[ "$actual" != "$expected" ]]; then
        echo "FAIL $name"
        diff <(echo "$expected") <(echo "$actual") || true
        failures=$((failures + 1))
    fi
}

expected='Types: deb-src
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://mirror.example/debian
Suites: trixie
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
expect "deb822: deb entries twinned, the release's host also for trixie" debian.sources trixie <<'SOURCES'
# a comment
Types: deb deb-src
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://sources-only.example/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES

expected='deb-src http://mirror.example/debian bookworm main contrib
deb-src http://mirror.example/debian trixie main contrib
deb-src [arch=amd64 signed-by=/usr/share/keyrings/x.gpg] http://other.example/debian bookworm main
deb-src [arch=amd64 signed-by=/usr/share/keyrings/x.gpg] http://other.example/debian trixie main
deb-src http://mirror.example/debian-security bookworm-security main'
expect "one-line: options kept, deb-src and commented entries left out" sources.list trixie <<'LIST'
deb http://mirror.example/debian bookworm main contrib
deb [arch=amd64 signed-by=/usr/share/keyrings/x.gpg] http://other.example/debian bookworm main
deb-src http://mirror.example/debian bookworm main
# deb http://old.example/debian bookworm main
deb http://mirror.example/debian-security bookworm-security main
LIST

expected='deb-src http://mirror.example/debian bookworm main'
expect "no extra suites: only the twin" sources.list "" <<'LIST'
deb http://mirror.example/debian bookworm main
LIST

((failures == 0))
