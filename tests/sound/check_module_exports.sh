#!/bin/bash
# The Windows sound module's export table holds kplGetClassObject alone:
# nothing of the libraries it links in statically may leak out.
#   check_module_exports.sh <objdump> <module.dll>
set -euo pipefail
objdump=$1 module=$2
# The names follow the "[Ordinal/Name Pointer] Table" heading, one a line.
actual=$("$objdump" -p "$module" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^\s*\[\s*[0-9]*\]\s*//p' |
  sort | tr '\n' ' ' | sed 's/ $//')
if [[ "$actual" != "kplGetClassObject" ]]; then
  echo "exports of $module: '$actual', expected 'kplGetClassObject'"
  exit 1
fi
