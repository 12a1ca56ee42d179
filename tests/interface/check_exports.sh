#!/bin/bash
# The runtime's export table holds exactly its kplI* functions: nothing of the
# base library it links in may leak out. Objects that the standard library's
# headers keep visible on purpose (std:: inline variables) are not ours.
set -euo pipefail
library=$1
expected="kplICreateInstance kplIFree kplIGetLastError kplIGetLastErrorStr kplIMalloc kplISetLastError kplITryUnLoad"
actual=$(nm -D --defined-only "$library" | awk '{print $3}' | grep -v -E '^_ZN?St' | sort | tr '\n' ' ' | sed 's/ $//')
if [[ "$actual" != "$expected" ]]; then
  echo "exports of $library:"
  echo "  expected: $expected"
  echo "  actual:   $actual"
  exit 1
fi
