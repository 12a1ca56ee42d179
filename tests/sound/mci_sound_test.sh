#!/bin/bash
# Runs the Windows sound tests under Wine: with a sound server (mode "server"),
# a private PulseAudio null sink that Wine plays into and a recording of its
# monitor; without one (mode "none"), PULSE_SERVER names a socket where no
# server listens. A script, because the sink, the recorder and the tone makers
# (sox, lame) are Linux programs, which the Windows test program can neither
# start nor wait for; it finds what it needs through KPLSOUND_TONES and
# KPLSOUND_RECORDING.
#   mci_sound_test.sh <wine run.sh> <test program> server|none [gtest arguments...]
set -u
run=$1 program=$2 mode=$3
shift 3
folder=$(mktemp -d /tmp/kplsound-mci-XXXXXX)
server_pid='' recorder_pid=''
finish() {
  [ -n "$recorder_pid" ] && kill -INT "$recorder_pid" 2>/dev/null && wait "$recorder_pid"
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid"
  rm -rf "$folder"
}
trap finish EXIT

# The tones the rig offers (tone-<ms>.wav and .mp3): 440 Hz sines.
for ms in 500 800 1000 1500 2000 5000; do
  seconds=$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))
  sox -R -n -r 44100 -c 1 -b 16 "$folder/tone-$ms.wav" synth "$seconds" sine 440 vol 0.5 || exit 1
  lame --quiet "$folder/tone-$ms.wav" "$folder/tone-$ms.mp3" || exit 1
done
export KPLSOUND_TONES=$folder

if [ "$mode" = server ]; then
  # Nothing of the user's session: the server keeps to the folder.
  env -i PATH="$PATH" HOME="$folder" XDG_RUNTIME_DIR="$folder" PULSE_RUNTIME_PATH="$folder" \
    XDG_CONFIG_HOME="$folder/config" \
    pulseaudio --daemonize=no --system=no -n --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
    -L "module-null-sink sink_name=null rate=44100" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$folder/native" 2>"$folder/pulseaudio.log" &
  server_pid=$!
  export PULSE_SERVER=unix:$folder/native
  # Streams that ask for little latency (Wine's) run dry on a busy machine.
  export PULSE_LATENCY_MSEC=60
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 || { echo "pulseaudio did not start:"; cat "$folder/pulseaudio.log"; exit 1; }
  parecord --raw --device=null.monitor --latency-msec=20 --channels=1 --rate=44100 --format=s16le \
    "$folder/recording.raw" &
  recorder_pid=$!
  for _ in $(seq 50); do [ "$(stat -c %s "$folder/recording.raw" 2>/dev/null || echo 0)" -gt 8192 ] && break; sleep 0.1; done
  export KPLSOUND_RECORDING=$folder/recording.raw
else
  export PULSE_SERVER=unix:$folder/no-server-here
fi

sh "$run" "$program" "$@"
