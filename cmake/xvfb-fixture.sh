#!/usr/bin/env bash
# The virtual X server that the OpenGL tests of one test run share.
#   xvfb-fixture.sh start <folder>   starts Xvfb, waits until it accepts clients and writes its
#                                    display number to <folder>/display and its process id to <folder>/pid
#   xvfb-fixture.sh stop <folder>    stops the server started into <folder>
# The server's output goes to <folder>/xvfb.log, never to the test's pipes, so ctest does not wait on it.
set -uo pipefail

action=${1:-}
folder=${2:-}
if [ -z "$action" ] || [ -z "$folder" ]; then
  echo "usage: $0 start|stop <folder>" >&2
  exit 2
fi

# Stops the server whose id the folder records, and only when that id is still an Xvfb process.
stop_recorded() {
  local pid
  [ -f "$folder/pid" ] || return 0
  pid=$(cat "$folder/pid")
  if [[ "$pid" =~ ^[0-9]+$ ]] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "Xvfb" ]; then
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 1 100); do
      [ -d "/proc/$pid" ] || break
      sleep 0.1
    done
    [ -d "/proc/$pid" ] && kill -KILL "$pid" 2>/dev/null
  fi
  rm -f "$folder/pid" "$folder/display" "$folder/display.tmp"
}

case "$action" in
start)
  if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is missing: run scripts/install-deps.sh" >&2
    exit 1
  fi
  mkdir -p "$folder"
  # A server left over by an interrupted run of this build tree.
  stop_recorded
  : >"$folder/display.tmp"
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset +extension GLX \
    3>"$folder/display.tmp" >"$folder/xvfb.log" 2>&1 </dev/null &
  pid=$!
  echo "$pid" >"$folder/pid"
  # The server writes its display number once it accepts connections.
  for _ in $(seq 1 300); do
    if [ -s "$folder/display.tmp" ]; then
      number=$(tr -dc '0-9' <"$folder/display.tmp")
      if [ -n "$number" ]; then
        echo "$number" >"$folder/display"
        rm -f "$folder/display.tmp"
        echo "Xvfb (process $pid) serves display :$number"
        exit 0
      fi
    fi
    if ! [ -d "/proc/$pid" ]; then
      break
    fi
    sleep 0.1
  done
  echo "Xvfb did not start:" >&2
  cat "$folder/xvfb.log" >&2
  stop_recorded
  exit 1
  ;;
stop)
  stop_recorded
  exit 0
  ;;
*)
  echo "usage: $0 start|stop <folder>" >&2
  exit 2
  ;;
esac
