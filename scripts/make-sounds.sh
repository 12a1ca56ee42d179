#!/usr/bin/env bash
# Makes the default sounds in resource/ from nothing but sox synthesis and lame,
# the same bytes on every run:
#   relax.mp3        48 s of slow, soft chords that fade in and out, so the loop
#                    point is as quiet as every chord change
#   relaxNotice.mp3  a short rising two-note chime
#   relaxEnd.mp3     a falling three-note figure, longer and lower than the chime
# Usage: scripts/make-sounds.sh [OUTPUT_DIR]   (default: resource/ of the project)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/resource}"
for tool in sox lame; do
  command -v "$tool" >/dev/null || { echo "make-sounds: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rate=44100
calc() { awk "BEGIN { print $1 }"; }
# -R: no random dither, so the output is repeatable.
sx() { sox -R -q "$@"; }

# One pad chord: sine partials mixed on one channel, a slow swell and fade, a
# gentle tremolo.
chord() {  # name seconds freq...
  local name=$1 seconds=$2
  shift 2
  local tones=(sine "$1") f
  shift
  for f in "$@"; do tones+=(sine mix "$f"); done
  sx -n -r $rate -c 1 -b 16 "$work/$name.wav" synth "$seconds" "${tones[@]}" \
    tremolo 0.2 20 fade q 2 "$seconds" 2 gain -n -12
}

# A bell-like note: a sine and its octave, decaying quickly.
bell() {  # name seconds freq
  sx -n -r $rate -c 1 -b 16 "$work/$1.wav" synth "$2" sine "$3" sine mix "$(calc "$3 * 2")" \
    fade p 0.005 "$2" "$(calc "$2 - 0.01")" gain -n -6
}

# relax: eight chords of 6 s (I vi IV V twice, the second time voiced higher).
chord c1 6 130.81 196.00 261.63 329.63
chord c2 6 110.00 164.81 220.00 261.63
chord c3 6 87.31 174.61 220.00 261.63
chord c4 6 98.00 146.83 196.00 246.94
chord c5 6 130.81 261.63 329.63 392.00
chord c6 6 110.00 220.00 261.63 329.63
chord c7 6 87.31 220.00 261.63 349.23
chord c8 6 98.00 196.00 246.94 293.66
sx "$work"/c{1,2,3,4,5,6,7,8}.wav "$work/relax.wav" gain -n -9

# notice: C6 then G6.
bell n1 0.35 1046.50
bell n2 0.6 1567.98
sx "$work/n1.wav" "$work/n2.wav" "$work/notice.wav" gain -n -6

# end: G5, E5, C5, the last one ringing out.
bell e1 0.4 783.99
bell e2 0.4 659.25
bell e3 1.2 523.25
sx "$work/e1.wav" "$work/e2.wav" "$work/e3.wav" "$work/end.wav" gain -n -6

mp3() { lame --quiet --noreplaygain -m m -b "$1" "$2" "$3"; }
mp3 64 "$work/relax.wav" "$out/relax.mp3"
mp3 96 "$work/notice.wav" "$out/relaxNotice.mp3"
mp3 96 "$work/end.wav" "$out/relaxEnd.mp3"
