#!/usr/bin/env bash
# The version record of a Windows program carries the project's version and
# the names the release promises.
#   version.sh PROGRAM.exe VERSION
set -euo pipefail
exe=$1 version=$2
# The record's strings are UTF-16: a key, then its value.
record=$(strings -el "$exe" | grep -A1 -xE 'FileVersion|ProductVersion|OriginalFilename|CompanyName|ProductName' | grep -v '^--$')
expect() {  # key value
  grep -qxF -- "$2" <<<"$(grep -A1 -xF -- "$1" <<<"$record" | tail -1)" ||
    { echo "FAIL: $1 is not '$2' in $exe:" >&2; echo "$record" >&2; exit 1; }
}
expect FileVersion "$version.0"
expect ProductVersion "$version.0"
expect OriginalFilename k418.exe
expect ProductName k418
expect CompanyName "the k418 authors"
# The manifest names the same version.
grep -aq "name=\"k418\" version=\"$version.0\"" "$exe" ||
  { echo "FAIL: the manifest of $exe does not name version $version.0" >&2; exit 1; }
echo PASS
