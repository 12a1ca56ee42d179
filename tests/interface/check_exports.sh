#!/bin/bash
# The runtime's export table holds exactly its kplI* functions: nothing of the
# base library or the C++ runtime it links in may leak out. Objects that the
# standard library's headers keep visible on purpose (std:: inline variables)
# are not ours. An ELF library is read with nm, a DLL with the objdump given.
set -euo pipefail
library=$1
objdump=${2:-objdump}
expected="kplICreateInstance kplIFree kplIGetLastError kplIGetLastErrorStr kplIMalloc kplISetLastError kplITryUnLoad"
if [[ "$library" == *.dll ]]; then
  names=$("$objdump" -p "$library" | awk '/^\[Ordinal\/Name Pointer\] Table/ {table = 1; next}
                                           table && NF == 0 {table = 0}
                                           table {print $NF}')
else
  names=$(nm -D --defined-only "$library" | awk '{print $3}' | grep -v -E '^_ZN?St' || true)
fi
actual=$(echo "$names" | sort | tr '\n' ' ' | sed 's/^ *//; s/ *$//')
if [[ "$actual" != "$expected" ]]; then
  echo "exports of $library:"
  echo "  expected: $expected"
  echo "  actual:   $actual"
  exit 1
fi
