# Sourced by test scripts (POSIX sh): `missing_tool <reason>` ends the test for want of a host
# tool. Where tools are required (VELK_REQUIRE_TOOLS=1, as scripts/test sets) it fails with
# status 1, else it exits with 77, which the test's SKIP_RETURN_CODE makes CTest count as
# skipped; the reason is printed either way. tests/support/missing_tool/missing_tool.hpp
# holds the same rule for C++ tests.
missing_tool() {
    if [ "${VELK_REQUIRE_TOOLS:-}" = 1 ]; then
        echo "Missing, and required: $1" >&2
        exit 1
    fi
    echo "Skipping: $1" >&2
    exit 77
}
