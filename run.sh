#!/usr/bin/env bash
# Installs what is missing, builds (Release), prepares a demo root folder and starts
# the monitor on this display, or under Xvfb where there is none. Shows the install and
# build as they go, and the program's console lines in the terminal's encoding.
# SIGTERM, SIGINT (Ctrl-C) and SIGHUP are passed on to the program, which closes as its
# window's close button does; the devices and Xvfb stop once it is gone.
# NRT52_NO_BUILD=1 installs and builds nothing: it starts the program built in $BUILD_DIR.
# A second run on the demo root of a running one says so and ends, leaving the first alone.
set -euo pipefail
cd "$(dirname "$0")"
HERE=$PWD
BUILD_DIR=${BUILD_DIR:-build-release}

ROOT=${NRT52_ROOT:-$PWD/demo-root}
# One run per demo root, checked before the build: a second one would stop the first one's
# devices to start its own, end at the program's single-instance lock and take its devices
# with it. The lock ends with this script, killed or not: no lasting child gets its
# descriptor (9>&-), or a build or a program still closing would hold it past a kill -9.
NEW_ROOT=0
[ -d "$ROOT" ] || NEW_ROOT=1
mkdir -p "$ROOT"
LOCK="$ROOT/run.lock"
exec 9>>"$LOCK"
if ! flock -n 9; then
  holder=$(cat "$LOCK" 2>/dev/null || true)
  echo "run.sh: the demo already runs in $ROOT (run.sh PID ${holder:-unknown} holds $LOCK);" \
       "close its window or end that run.sh first" >&2
  exit 1
fi
echo $$ > "$LOCK"
if [ "$NEW_ROOT" = 1 ]; then
  cp -r demo/root/. "$ROOT/"
  find "$ROOT" -name .keep -delete
fi

if [ "${NRT52_NO_BUILD:-}" != 1 ]; then
  echo "== Checking the packages it needs"
  ./scripts/install-deps.sh
  if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    echo "== Configuring the build in $BUILD_DIR"
    cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
  fi
  # The first build takes a few minutes: its own percentage lines show how far it is.
  echo "== Building in $BUILD_DIR"
  cmake --build "$BUILD_DIR" -j"$(nproc)"
fi 9>&-
APP="$(cd "$BUILD_DIR" && pwd)/nrt52"
if [ ! -x "$APP" ]; then
  echo "run.sh: there is no program $APP" >&2
  exit 1
fi

export NRT52_ROOT="$ROOT"
# The template channel plan is installed with the program: refreshed on every start.
TEMPLATE_PLAN=InternalReadOnly/CheckerSettings/MeasurementChannelSetting/user_datalogger_setting_template.csv
mkdir -p "$(dirname "$ROOT/$TEMPLATE_PLAN")"
cp "demo/root/$TEMPLATE_PLAN" "$ROOT/$TEMPLATE_PLAN"
[ -f sim/VEDIRUDO-ZER ] && cp sim/VEDIRUDO-ZER "$ROOT/InternalReadOnly/Mibs/Vm/"
# The reboot marker is installed with the program; a root made before it had none.
[ -f "$ROOT/InternalReadOnly/.reboot" ] || cp demo/root/InternalReadOnly/.reboot "$ROOT/InternalReadOnly/"
export SNMPCONFPATH="$ROOT/snmp" SNMP_PERSISTENT_DIR="$ROOT/snmp" MIBS=""
mkdir -p "$ROOT/snmp" "$ROOT/work"

RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/nrt52-run.XXXXXX")
# The program's session: the program, and Xvfb with it where there is no display.
SIDE=""
# Whatever is left of the program's session (Xvfb once the program is gone) ends.
end_session() {
  [ -n "$SIDE" ] || return 0
  kill -TERM -- "-$SIDE" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 -- "-$SIDE" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL -- "-$SIDE" 2>/dev/null || true
}
cleanup() {
  "$HERE/sim/simctl" stop --dir "$ROOT/sim" >/dev/null 2>&1 || true
  end_session
  rm -rf "$RUN_DIR"
}
trap cleanup EXIT
[ -x scripts/demo-devices.sh ] && scripts/demo-devices.sh "$ROOT" 9>&-
# Each demo device has its own FTP port for the reboot.
NRT52_FTP_PORTS=$(sim/simctl ftpports --dir "$ROOT/sim")
export NRT52_FTP_PORTS

# The program writes its console lines in Shift-JIS: the filter shows them in the
# terminal's encoding. It ignores Ctrl-C and hang-ups and ends with the last line.
mkfifo "$RUN_DIR/console"
"$HERE/scripts/console-text.py" < "$RUN_DIR/console" 9>&- &
CONSOLE_PID=$!

# The program runs in a session of its own, Xvfb with it: a terminal's Ctrl-C or hang-up
# reaches only this script, which passes it on to the program, never Xvfb, which would end
# at once under a program still closing. The shell in front writes the program's PID
# ($1); its watch closes the program should this script ($2) vanish without passing a
# signal on (kill -9), so nothing outlives it.
LAUNCH='echo $$ >"$1"
(while kill -0 $$; do kill -0 "$2" || { kill -TERM $$; break; }; sleep 1; done) >/dev/null 2>&1 &
exec "$0"'
cd "$ROOT/work"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "== The window opens on this display (${DISPLAY:-$WAYLAND_DISPLAY})"
  setsid sh -c "$LAUNCH" "$APP" "$RUN_DIR/pid" "$$" > "$RUN_DIR/console" 9>&- &
else
  # xvfb-run picks the display number: the program's shell tells it.
  setsid xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    echo "== No display here: the window opens under Xvfb on display $DISPLAY"
    echo "   (a picture of it: XAUTHORITY=$XAUTHORITY import -display $DISPLAY -window root shot.png)"
    '"$LAUNCH" "$APP" "$RUN_DIR/pid" "$$" > "$RUN_DIR/console" 9>&- &
fi
SIDE=$!

# The first state letter of process $1 (empty once it is gone; Z until it is reaped).
state() { sed -n 's/^.*) \(.\).*/\1/p' "/proc/$1/stat" 2>/dev/null || true; }
# A signal goes to the program once its shell has named it (Xvfb may take a while to
# come up); a second one too, which the program drops while its close runs.
pass_on() {
  while [ ! -s "$RUN_DIR/pid" ]; do
    case $(state "$SIDE") in ''|Z) return 0 ;; esac
    sleep 0.1
  done
  kill -s "$1" "$(cat "$RUN_DIR/pid")" 2>/dev/null || true
}
for signal in TERM INT HUP; do
  trap "pass_on $signal" "$signal"
done

# A passed-on signal interrupts the wait: wait again until the program's side has ended.
status=0
while :; do
  unset ended
  rc=0
  wait -p ended "$SIDE" || rc=$?
  if [ -n "${ended:-}" ] || [ "$rc" = 127 ]; then
    status=$rc
    break
  fi
done
# The close is over: the devices and what is left of the session stop, undisturbed.
trap : TERM INT HUP
cleanup
wait "$CONSOLE_PID" || true
exit "$status"
