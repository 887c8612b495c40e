#!/usr/bin/env bash
# Usage: package_test.sh <scripts/package> <velk.exe> <version>
# What scripts/package makes, beyond what the installer test runs: the version each program
# tells Windows, and --sign with a throw-away certificate, as PEM files and as a PKCS#12 file
# with a password: velk.exe, the uninstaller and the setup program verify against it, one
# changed byte fails the verification, and the unsigned programs are still the bytes SHA256SUMS
# names. A wrong password fails with a reason. Without the Windows build it skips, or fails
# where tools are required (missing_tool.sh).
set -euo pipefail

package="$(realpath "$1")"
exe="$(realpath -m "$2")"
version="$3"
. "$(dirname "${BASH_SOURCE[0]}")/../support/missing_tool/missing_tool.sh"
if [[ ! -f "$exe" ]]; then
    missing_tool "$exe is not built; scripts/setup windows-mingw builds it"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# A self-signed code-signing certificate: what a release's would be, trusted by nothing else.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/certificate.pem" \
    -days 2 -subj "/CN=velk test signer" -addext extendedKeyUsage=codeSigning 2>/dev/null
openssl pkcs12 -export -in "$work/certificate.pem" -inkey "$work/key.pem" \
    -out "$work/signer.p12" -passout pass:p12-password

verifies() {
    osslsigncode verify -CAfile "$work/certificate.pem" -in "$1" >"$work/verify.log" 2>&1
}
setup_name() {
    basename "$(ls "$1"/velk-*-setup.exe)"
}

# expect_signed <case> <output folder>
expect_signed() {
    local name="$1" out="$2"
    local setup
    setup="$(setup_name "$out")"
    for program in velk.exe uninstall.exe "$setup"; do
        verifies "$out/signed/$program" || fail "$name: signed $program does not verify: $(cat "$work/verify.log")"
    done
    if ! (cd "$out" && sha256sum --quiet -c SHA256SUMS); then
        fail "$name: the unsigned programs are not the bytes SHA256SUMS names"
    fi
    cmp -s "$exe" "$out/velk.exe" || fail "$name: the unsigned velk.exe is not the one given"
    (cd "$out/signed" && sha256sum --quiet -c "$setup.sha256") ||
        fail "$name: the signed setup program's .sha256 does not match it"
    # The setup program holds the signed velk.exe: it is not the unsigned one re-signed.
    if cmp -s "$out/$setup" "$out/signed/$setup"; then
        fail "$name: the signed setup program is the unsigned one"
    fi
}

# version_text <program> <name>: a text of the program's version resource (UTF-16).
version_text() {
    python3 - "$1" "$2" <<'PYTHON'
import sys
data = open(sys.argv[1], "rb").read()
key = (sys.argv[2] + "\0").encode("utf-16-le")
start = data.find(key)
if start < 0:
    sys.exit(1)
start += len(key)
while data[start:start + 2] == b"\0\0":  # the value starts on a 32-bit boundary
    start += 2
end = start
while data[end:end + 2] != b"\0\0":
    end += 2
print(data[start:end].decode("utf-16-le"))
PYTHON
}

# expect_version <program> <description>
expect_version() {
    local program="$1" description="$2"
    for pair in "CompanyName=VelkVPN" "FileDescription=$description" "FileVersion=$version" \
        "ProductName=velk" "ProductVersion=$version" "LegalCopyright=© VelkVPN"; do
        local actual
        actual="$(version_text "$program" "${pair%%=*}" || echo "(none)")"
        [[ "$actual" == "${pair#*=}" ]] ||
            fail "$(basename "$program"): ${pair%%=*} is \"$actual\", not \"${pair#*=}\""
    done
}

# expect_tamper_detected <signed program>: one byte changed in its code breaks its signature.
expect_tamper_detected() {
    local tampered="$work/tampered.exe" offset original
    cp "$1" "$tampered"
    offset=$(($(stat -c %s "$tampered") / 2))
    original="$(dd if="$tampered" bs=1 skip="$offset" count=1 2>/dev/null | od -An -tu1 | tr -d ' ')"
    printf "\\x$(printf %02x $(((original + 1) % 256)))" |
        dd of="$tampered" bs=1 seek="$offset" conv=notrunc 2>/dev/null
    if verifies "$tampered"; then
        fail "a changed byte: the signature still verifies"
    fi
}

# Named relative to the folder it is run in, as a user types them.
if (cd "$work" && "$package" --exe "$exe" --out pem --sign certificate.pem key.pem) \
    >"$work/pem.log" 2>&1; then
    expect_signed PEM "$work/pem"
    expect_version "$work/pem/velk.exe" velk
    expect_version "$work/pem/uninstall.exe" "velk setup"
    expect_version "$work/pem/$(setup_name "$work/pem")" "velk setup"
    expect_tamper_detected "$work/pem/signed/velk.exe"
else
    fail "PEM: scripts/package failed: $(tail -n 3 "$work/pem.log")"
fi

if VELK_SIGN_PASSWORD=p12-password "$package" --exe "$exe" --out "$work/p12" \
    --sign "$work/signer.p12" >"$work/p12.log" 2>&1; then
    expect_signed PKCS#12 "$work/p12"
else
    fail "PKCS#12: scripts/package failed: $(tail -n 3 "$work/p12.log")"
fi

if VELK_SIGN_PASSWORD=not-the-password "$package" --exe "$exe" --out "$work/wrong" \
    --sign "$work/signer.p12" >"$work/wrong.log" 2>&1; then
    fail "a wrong password: scripts/package succeeded"
elif ! grep -q "^scripts/package: velk.exe could not be signed: .*Wrong password" "$work/wrong.log"; then
    fail "a wrong password: no reason given: $(tail -n 3 "$work/wrong.log")"
fi

((failures == 0))
