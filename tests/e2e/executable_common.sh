# shellcheck shell=bash
# Shared by the executable's test scripts (sourced): a work folder removed at exit,
# the dev server started and stopped by its process id, polling of a process's
# output, and a failure report with what the client printed.
# Expects $client and $server (the two executables) to be set.

work=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# fail MESSAGE [NAME]: reports, with the output of the client run NAME (default: client).
fail() {
  local name=${2:-client}
  echo "FAIL: $1" >&2
  for stream in out err; do
    if [ -f "$work/$name.$stream" ]; then
      echo "--- $name std$stream" >&2
      tail -n 40 "$work/$name.$stream" >&2
    fi
  done
  exit 1
}

# poll FILE PATTERN: waits until a line of FILE matches the extended regular
# expression, at most 30 s; false past that.
poll() {
  local _
  for _ in $(seq 600); do
    grep -Eq -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

# start_server [ARGS]: starts the dev server in the background; sets $server_pid
# and $host (its web host).
start_server() {
  "$server" "$@" >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  poll "$work/server.out" '^web host: ' || fail "the dev server did not start" server
  host=$(sed -n '1s/^web host: //p' "$work/server.out")
  [ -n "$host" ] || fail "the dev server's first line is not its web host" server
}

# stop_server: SIGTERM, then its exit status in $server_status.
stop_server() {
  kill -TERM "$server_pid"
  server_status=0
  wait "$server_pid" || server_status=$?
  server_pid=
}

# closed_host: sets $closed to a web host where nothing listens, the address of a
# dev server that has stopped.
closed_host() {
  start_server
  closed=$host
  stop_server
}
