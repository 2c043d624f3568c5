#!/usr/bin/env bash
# The executable under bad input and faults, as a user meets them: run against the
# dev server (or a port where nothing listens), driven by input scripts.
# Usage: executable_faults.sh CASE DICEBOARD DEVSERVER
#   retry_box         nothing listens: the retry box is dumped, retry retries, quit exits 0
#   end_of_input      an empty script, a script without quit, a closed standard input
#   refused_input     bad waits, an over-long line (the last read), control bytes, an
#                     unreadable --input, /dev/zero as input
#   start_checks      a bad web host (a space in its name, say) or asset root is refused
#                     with status 2
#   data_dir          the default data directory, one client at a time on it, one that
#                     others may write refused with status 2, links planted in it not followed
#   corrupt_settings  an unreadable settings file is kept beside and the log names it
#   waitfor           waitfor returns when the window shows, and fails past its limit
#   devserver         the dev server's options, and its stop by signal only
set -euo pipefail
case_name=$1
client=$2
server=$3
source "$(dirname "$0")/executable_common.sh"

# fifo_input: a FIFO at $work/input held open on fd 4, so that the client's input does
# not end until the test closes fd 4; clients are started with fd 4 closed.
fifo_input() {
  mkfifo "$work/input"
  exec 4<>"$work/input"
}

# run NAME [CLIENT ARGS]: runs the client to its end (at most 30 s); its exit status in
# $status, its output in $work/NAME.out and $work/NAME.err.
run() {
  local name=$1
  shift
  status=0
  timeout 30 "$client" "$@" >"$work/$name.out" 2>"$work/$name.err" 4>&- || status=$?
  [ "$status" -ne 124 ] || fail "the client did not exit by itself" "$name"
}

# expect_line NAME STREAM TEXT: the run's stdout or stderr holds TEXT (a fixed string).
expect_line() {
  grep -Fq -- "$3" "$work/$1.$2" || fail "no \"$3\" in std$2" "$1"
}

expect_status() {
  [ "$status" -eq "$2" ] || fail "exit status $status, expected $2" "$1"
}

case_retry_box() {
  closed_host
  fifo_input
  cat >&4 <<'INPUT'
waitfor MessageBox,Buttons,Ok
dump
tap MessageBox,Buttons,Ok
waitfor MessageBox,Buttons,Ok
tap MessageBox,Buttons,No
INPUT
  # The input stays open: only the box's quit button can end this run.
  run client --web-host "$closed" --data-dir "$work/data" --input "$work/input"
  expect_status client 0
  expect_line client out 'MessageBox node'
  expect_line client out '获取服务器配置失败'
  expect_line client out '    Ok button'
  expect_line client out '      Text text "重试"'
  expect_line client out '    No button'
  local failures
  failures=$(grep -c 'the server configuration cannot be read' "$work/client.err" || true)
  [ "$failures" -eq 2 ] || fail "$failures failed configuration requests, expected 2 (a retry)"
  ! grep -q '\[Input\]' "$work/client.err" || fail "the script reported an error"
}

case_end_of_input() {
  closed_host
  : >"$work/empty"
  run empty --web-host "$closed" --data-dir "$work/data" --input "$work/empty"
  expect_status empty 0

  printf 'dump' >"$work/no-quit"  # no quit, and no line end either
  run no-quit --web-host "$closed" --data-dir "$work/data" --input "$work/no-quit"
  expect_status no-quit 0
  expect_line no-quit out 'Root component'

  run closed-stdin --web-host "$closed" --data-dir "$work/data" --input - </dev/null
  expect_status closed-stdin 0

  status=0
  printf 'dump\n' | timeout 30 "$client" --web-host "$closed" --data-dir "$work/data" \
    --input - >"$work/pipe.out" 2>"$work/pipe.err" || status=$?
  [ "$status" -ne 124 ] || fail "the client did not exit at the end of its pipe" pipe
  expect_status pipe 0
  expect_line pipe out 'Root component'
}

case_refused_input() {
  closed_host
  {
    printf 'wait inf\nwait 1e2\nwait 0x10\nwait 99999999999999999999\nwait 3601\nwait -1\n'
    printf 'waitfor LoginUI,loginBtn nan\n'
    printf 'tap \033[31mRed\007,x\n'
    printf 'bogus\001\033]0;title\007\n'
    printf 'dump\n'
    # Past the bound the reader stops: what follows the long line is never run.
    head -c 70000 /dev/zero | tr '\0' 'Q'
    printf 'LONGLINE-END\n'
    printf 'tap After,long\n'
  } >"$work/input"
  run client --web-host "$closed" --data-dir "$work/data" --input "$work/input"
  expect_status client 0
  local value
  for value in inf 1e2 0x10 99999999999999999999 3601 -1; do
    expect_line client err "[Input] bad wait: wait $value (seconds: a decimal number from 0 to 3600)"
  done
  expect_line client err '[Input] bad waitfor: waitfor LoginUI,loginBtn nan'
  expect_line client err '[Input] line 11 is longer than 65536 bytes; it and the rest of the input are not read'
  ! grep -q 'QQQQ\|LONGLINE-END' "$work/client.err" || fail "the long line was echoed"
  ! grep -q 'After,long' "$work/client.err" || fail "a line after the long one was run"
  expect_line client err '[Input] tap: nothing at \x1b[31mRed\x07,x'
  expect_line client err '[Input] unknown command: bogus\x01\x1b]0;title\x07'
  # No control byte other than the line ends reaches the terminal.
  if tr -d '\n\t' <"$work/client.err" | LC_ALL=C grep -q '[[:cntrl:]]'; then
    fail "a control byte was written to standard error"
  fi
  expect_line client out 'Root component'  # the script ran up to the long line

  # A source without line ends: refused at the bound, and the client quits by itself.
  run zero --web-host "$closed" --data-dir "$work/data" --input /dev/zero
  expect_status zero 0
  expect_line zero err '[Input] line 1 is longer than 65536 bytes; it and the rest of the input are not read'

  mkdir "$work/folder"
  run folder --web-host "$closed" --data-dir "$work/data" --input "$work/folder"
  expect_status folder 2
  expect_line folder err "diceboard: --input: cannot read $work/folder: it is a directory"
  run missing --web-host "$closed" --data-dir "$work/data" --input "$work/missing"
  expect_status missing 2
  expect_line missing err "diceboard: --input: cannot read $work/missing: No such file or directory"
  if [ "$(id -u)" -ne 0 ]; then  # root reads any file
    printf 'dump\n' >"$work/secret"
    chmod 000 "$work/secret"
    run secret --web-host "$closed" --data-dir "$work/data" --input "$work/secret"
    expect_status secret 2
    expect_line secret err "diceboard: --input: cannot read $work/secret: Permission denied"
  fi
}

case_start_checks() {
  mkdir -p "$work/empty" "$work/half/Assets/Res/UI"
  printf 'quit\n' >"$work/input"
  local -a checks=(
    "--web-host http://|--web-host http://: no host name"
    "--web-host https://:8080|--web-host https://:8080: no host name"
    "--web-host http://127.0.0.1:99999|--web-host http://127.0.0.1:99999: the port must be a number from 1 to 65535"
    "--web-host http://127.0.0.1:0|--web-host http://127.0.0.1:0: the port must be a number from 1 to 65535"
    "--web-host ftp://127.0.0.1|--web-host ftp://127.0.0.1: not an http:// or https:// URL"
    "--assets $work/empty|--assets $work/empty: no Assets/Res/UI folder there"
    "--assets $work/half|--assets $work/half: no Assets/Res/DB folder there"
    "--sdk-switch sometimes|--sdk-switch sometimes: not readable"
  )
  local check args message
  for check in "${checks[@]}"; do
    args=${check%%|*}
    message=${check#*|}
    # shellcheck disable=SC2086  # the arguments are split on purpose
    run check --web-host http://127.0.0.1:1 --data-dir "$work/data" --input "$work/input" $args
    expect_status check 2
    expect_line check err "diceboard: $message"
  done
  # A host name with a byte no host name holds is refused at the start, not met later
  # as an unreachable host.
  run spaced --web-host 'http://exa mple.com' --data-dir "$work/data" --input "$work/input"
  expect_status spaced 2
  expect_line spaced err 'diceboard: --web-host http://exa mple.com: a space or control byte, which no URL holds'
  run odd --web-host 'http://exa<mple>.com' --data-dir "$work/data" --input "$work/input"
  expect_status odd 2
  expect_line odd err "diceboard: --web-host http://exa<mple>.com: the host name holds a byte no host name holds"
  [ ! -e "$work/data" ] || fail "a refused start created the data directory"
}

case_data_dir() {
  closed_host
  printf 'quit\n' >"$work/quit"
  # The default: $XDG_DATA_HOME/diceboard, else ~/.local/share/diceboard; created.
  status=0
  env -u DICEBOARD_DATA_DIR XDG_DATA_HOME="$work/xdg" timeout 30 "$client" \
    --web-host "$closed" --input "$work/quit" >"$work/xdg.out" 2>"$work/xdg.err" || status=$?
  expect_status xdg 0
  expect_line xdg err "data directory: $work/xdg/diceboard"
  [ -f "$work/xdg/diceboard/diceboard.lock" ] || fail "nothing in $work/xdg/diceboard" xdg
  [ "$(stat -c %a "$work/xdg/diceboard")" = 700 ] || fail "the data directory is not owner-only" xdg
  status=0
  env -u DICEBOARD_DATA_DIR -u XDG_DATA_HOME HOME="$work/home" timeout 30 "$client" \
    --web-host "$closed" --input "$work/quit" >"$work/home.out" 2>"$work/home.err" || status=$?
  expect_status home 0
  expect_line home err "data directory: $work/home/.local/share/diceboard"

  # One client at a time: a second one on the held directory exits 1, the first runs on.
  fifo_input
  printf 'dump\n' >&4
  "$client" --web-host "$closed" --data-dir "$work/data" --input "$work/input" \
    >"$work/first.out" 2>"$work/first.err" 4>&- &
  local first=$!
  poll "$work/first.out" '^Root component' || fail "the first client did not start" first
  run second --web-host "$closed" --data-dir "$work/data" --input "$work/quit"
  expect_status second 1
  expect_line second err "diceboard: the data directory $work/data is in use by another diceboard client"
  kill -0 "$first" 2>/dev/null || fail "the first client stopped" first
  printf 'quit\n' >&4
  status=0
  wait "$first" || status=$?
  expect_status first 0
  # Released with its holder.
  run third --web-host "$closed" --data-dir "$work/data" --input "$work/quit"
  expect_status third 0

  # A folder that others may write, or that another user owns, is refused by name before
  # anything is written in it; the same folder made owner-writable is taken.
  local mode
  for mode in 777 770 1777; do
    rm -rf "$work/shared"
    mkdir -m "$mode" "$work/shared"
    run shared --web-host "$closed" --data-dir "$work/shared" --input "$work/quit"
    expect_status shared 2
    expect_line shared err "diceboard: the data directory $work/shared may be written by group or others (mode $(printf '%04d' "$mode"))"
    [ -z "$(ls -A "$work/shared")" ] || fail "the refused folder was written in" shared
  done
  chmod 755 "$work/shared"
  if chown 4242 "$work/shared" 2>/dev/null; then
    run foreign --web-host "$closed" --data-dir "$work/shared" --input "$work/quit"
    expect_status foreign 2
    expect_line foreign err "diceboard: the data directory $work/shared is not owned by this user (owner uid 4242)"
    chown "$(id -u)" "$work/shared"
  fi
  run owned --web-host "$closed" --data-dir "$work/shared" --input "$work/quit"
  expect_status owned 0

  # Links planted under the names of the client's files: the user's files they point to
  # are neither written nor re-moded, and the settings still work beside them.
  rm -rf "$work/planted"
  mkdir -m 700 "$work/planted"
  printf "the user's own file\n" >"$work/victim"
  chmod 644 "$work/victim"
  local name
  for name in analytics.jsonl settings.dat device-id.new settings.dat.corrupt; do
    ln -s "$work/victim" "$work/planted/$name"
  done
  run planted --web-host "$closed" --data-dir "$work/planted" --input "$work/quit"
  expect_status planted 0
  [ "$(cat "$work/victim")" = "the user's own file" ] || fail "a planted link was written through" planted
  [ "$(stat -c %a "$work/victim")" = 644 ] || fail "a planted link was re-moded through" planted
  expect_line planted err "$work/planted/settings.dat cannot be read (a symbolic link); kept as $work/planted/settings.dat.corrupt"
  [ ! -L "$work/planted/settings.dat" ] || fail "settings.dat is still the planted link" planted
  for name in device-id login-id; do
    [ -f "$work/planted/$name" ] && [ ! -L "$work/planted/$name" ] ||
      fail "$name is not a file of the client's own" planted
    [ "$(stat -c %a "$work/planted/$name")" = 600 ] || fail "$name is not owner-only" planted
  done
}

case_corrupt_settings() {
  closed_host
  printf 'quit\n' >"$work/quit"
  mkdir -m 700 "$work/data"
  local round
  for round in first second; do
    printf 'saved account, %s damage\n' "$round" >"$work/data/settings.dat"
    run "$round" --web-host "$closed" --data-dir "$work/data" --input "$work/quit"
    expect_status "$round" 0
    expect_line "$round" err "$work/data/settings.dat cannot be read (corrupt); kept as $work/data/settings.dat.corrupt"
    # The latest broken file is kept, owner-only.
    grep -Fxq "saved account, $round damage" "$work/data/settings.dat.corrupt" ||
      fail "settings.dat.corrupt does not hold the $round file" "$round"
    [ "$(stat -c %a "$work/data/settings.dat.corrupt")" = 600 ] ||
      fail "settings.dat.corrupt is not owner-only" "$round"
  done
}

case_waitfor() {
  start_server
  cat >"$work/input" <<'INPUT'
waitfor LoginUI,loginBtn 25
dump
waitfor LoginUI,noSuchButton 0.5
dump
INPUT
  # The switch comes on after 2 s: the login window shows only then.
  run client --web-host "$host" --data-dir "$work/data" --sdk-switch 2:on --input "$work/input"
  expect_status client 0
  expect_line client out 'loginBtn button [Login/LoginBtn]'
  ! grep -q 'waitfor: nothing shown at LoginUI,loginBtn' "$work/client.err" ||
    fail "waitfor did not see the login window"
  expect_line client err '[Input] waitfor: nothing shown at LoginUI,noSuchButton after 0.5 s'
  [ "$(grep -c '^Root component' "$work/client.out")" -eq 2 ] || fail "the script stopped"
}

case_devserver() {
  status=0
  "$server" --help >"$work/help.out" 2>&1 || status=$?
  expect_status help 0
  expect_line help out 'usage: diceboard-devserver [--port N]'
  local bad
  for bad in "--port 0" "--port 65536" "--port x" "--bogus"; do
    status=0
    # shellcheck disable=SC2086
    "$server" $bad >"$work/bad.out" 2>"$work/bad.err" || status=$?
    expect_status bad 2
  done

  # Standard input is closed at once here: the server still runs and serves a login
  # window, until its signal.
  start_server </dev/null
  local port=${host##*:}
  printf 'waitfor LoginUI,loginBtn\n' >"$work/input"
  run client --web-host "$host" --data-dir "$work/data" --sdk-switch on --input "$work/input"
  expect_status client 0
  ! grep -q 'waitfor: nothing shown' "$work/client.err" || fail "no login window"
  # Three broken frames make one line and a count held back, which the stop writes.
  # The frames go over a bare WebSocket (masked with a zero key) once the handshake's
  # answer is in; the server's close frame (0x88) comes back only once it has read them.
  # The server answers only a Host that names it by a loopback name and its port.
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'GET / HTTP/1.1\r\nHost: 127.0.0.1:%s\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n' "$port" >&3
  local line
  while IFS= read -r -t 10 -u 3 line && [ "$line" != $'\r' ]; do :; done
  printf '\x82\x81\x00\x00\x00\x00\x01%.0s' 1 2 3 >&3
  printf '\x88\x80\x00\x00\x00\x00' >&3
  LC_ALL=C read -r -d $'\x88' -t 10 -u 3 line || fail "no close from the server" server
  exec 3<&-
  stop_server
  [ "$server_status" -eq 0 ] || fail "the server exited $server_status on SIGTERM" server
  expect_line server err '[devserver] stopped by Terminated'
  [ "$(grep -c '^\[devserver\] bad frame: ' "$work/server.err")" -eq 2 ] ||
    fail "the broken frames took other than a line and its count" server
  expect_line server err 'bad frame: sproto unpack: stream ends inside a group [repeated 2 more times]'

  # The port it was given; a second server on it is refused; SIGINT stops it too.
  start_server --port "$port"
  [ "$host" = "http://127.0.0.1:$port" ] || fail "web host $host, expected port $port" server
  status=0
  "$server" --port "$port" >"$work/busy.out" 2>"$work/busy.err" || status=$?
  expect_status busy 1
  expect_line busy err "diceboard-devserver: cannot listen on 127.0.0.1:$port"
  kill -INT "$server_pid"
  server_status=0
  wait "$server_pid" || server_status=$?
  server_pid=
  [ "$server_status" -eq 0 ] || fail "the server exited $server_status on SIGINT" server
}

"case_$case_name"
echo "executable $case_name: ok"
