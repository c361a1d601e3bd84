#!/usr/bin/env bash
# Runs chosen tests again and again on a few loaded cores, to find what fails only under load
# (the machine of a CI run on two cores, shared with other work). Uses an existing build.
#
#   scripts/stress.sh [options] (-R regex | -L label)...
#     -R regex, -L label   which tests, as ctest takes them (several allowed; -E and -LE
#                          leave tests out)
#     --rounds N           rounds (default 5)
#     --copies K           copies of the selection run at once in each round (default 2)
#     --cores LIST         cores everything is pinned to with taskset (default 0,1)
#     --busy B             busy loops on those cores beside the tests (default 0)
#     --build DIR          build folder (default build); a sanitizer build's tests run with
#                          the options of ./test.sh --sanitize
#     --logs DIR           where each copy's output is kept (default: a new folder in /tmp)
#     --function F         only the test function F of the one test that -R names, run by
#                          the test program itself with ctest's environment for it
#
# Each copy runs the selection one test after the other, in a network namespace of its own
# with only loopback up, as ./test.sh does, so copies never meet on a port. At the end it
# prints, per test, how often it ran and failed, and where the output of each failure is.
# Exits 1 when a test failed.
set -uo pipefail
cd "$(dirname "$0")/.."

rounds=5
copies=2
cores=0,1
busy=0
build=build
logs=
function=
selection=()
while [ $# -gt 0 ]; do
  case "$1" in
    -R|-L|-E|-LE) selection+=("$1" "$2"); shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --copies) copies=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --busy) busy=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --logs) logs=$2; shift 2 ;;
    --function) function=$2; shift 2 ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    *) echo "stress.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ ${#selection[@]} -eq 0 ]; then
  echo "stress.sh: name the tests with -R regex or -L label" >&2
  exit 2
fi
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "stress.sh: no build in $build; run ./test.sh first" >&2
  exit 2
fi
command -v taskset >/dev/null || { echo "stress.sh: taskset is missing (util-linux)" >&2; exit 2; }
build=$(cd "$build" && pwd)
# The sanitizer build's tests run with the options ./test.sh --sanitize gives them: without
# them every run fails on leaks that are suppressed there.
if grep -q '^NRT52_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
  . ./scripts/sanitizer-env.sh
fi
logs=${logs:-$(mktemp -d /tmp/stress.XXXXXX)}
mkdir -p "$logs"

# With --function, one copy is the test program run with that function, under ctest's
# environment and folder for the test; it prints a result line as ctest would.
if [ -n "$function" ]; then
  runner="$logs/run-function.sh"
  (cd "$build" && ctest --show-only=json-v1 "${selection[@]}") | python3 -c '
import json, shlex, sys
tests = json.load(sys.stdin)["tests"]
if len(tests) != 1:
    sys.exit("stress.sh: --function needs -R to name exactly one test, not %d" % len(tests))
test = tests[0]
props = {p["name"]: p["value"] for p in test.get("properties", [])}
env = " ".join(shlex.quote(e) for e in props.get("ENVIRONMENT", []))
cwd = props.get("WORKING_DIRECTORY", ".")
name = "%s.%s" % (test["name"], sys.argv[1])
print("cd %s || exit 1" % shlex.quote(cwd))
print("env %s %s %s" % (env, " ".join(shlex.quote(c) for c in test["command"]), shlex.quote(sys.argv[1])))
print("rc=$?")
print("if [ $rc -eq 0 ]; then r=Passed; else r=\"***Failed\"; fi")
print("echo \"1/1 Test  #1: %s ..... $r\"" % name)
' "$function" >"$runner" || exit 2
  chmod +x "$runner"
fi

# One namespace per copy where the machine allows it, else the machine's network.
netns=0
if [ "${NRT52_NO_NETNS:-}" != 1 ] && command -v unshare >/dev/null && command -v ip >/dev/null \
   && unshare -n true 2>/dev/null; then
  netns=1
else
  echo "stress.sh: no network namespace can be made here; the copies share this machine's network"
fi

busyPids=()
copyPids=()
stopAll() {
  local pid
  for pid in "${busyPids[@]}" "${copyPids[@]}"; do
    kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null
  done
}
trap stopAll EXIT
trap 'exit 130' INT TERM

for ((b = 0; b < busy; b++)); do
  setsid taskset -c "$cores" sh -c 'while :; do :; done' &
  busyPids+=($!)
done

echo "stress.sh: ${selection[*]}: $rounds rounds of $copies copies on cores $cores beside $busy busy loops; output in $logs"
started=$(date +%s)
for ((r = 1; r <= rounds; r++)); do
  copyPids=()
  for ((c = 1; c <= copies; c++)); do
    out="$logs/round$r-copy$c.log"
    if [ -n "$function" ]; then
      command=(sh "$runner")
    else
      command=(ctest --output-on-failure "${selection[@]}")
    fi
    if [ "$netns" = 1 ]; then
      (cd "$build" && exec setsid taskset -c "$cores" unshare -n sh -c 'ip link set lo up && exec "$@"' sh \
        "${command[@]}") >"$out" 2>&1 &
    else
      (cd "$build" && exec setsid taskset -c "$cores" "${command[@]}") >"$out" 2>&1 &
    fi
    copyPids+=($!)
  done
  for pid in "${copyPids[@]}"; do wait "$pid"; done
  copyPids=()
  failedNow=$(grep -hE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$logs"/round$r-copy*.log | grep -vcE ' Passed( |$)')
  echo "round $r/$rounds done after $(( $(date +%s) - started )) s: $failedNow failed run(s)"
done

# Per test: runs, failures, and the logs that hold the failures.
echo
printf '%-40s %6s %8s  %s\n' test runs failures "failed in"
for out in "$logs"/round*-copy*.log; do
  grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$out" | sed -E "s|^ *[0-9]+/[0-9]+ Test +#[0-9]+: ([^ ]+) [.]*[ *]*([A-Za-z]+).*$|\1 \2 $(basename "$out")|"
done | awk '
  { name = $1; runs[name]++; if ($2 != "Passed") { fails[name]++; where[name] = where[name] " " $NF } }
  END {
    for (name in runs) printf "%-40s %6d %8d %s\n", name, runs[name], fails[name] + 0, where[name]
  }' | sort | tee "$logs/summary.txt"
total=$(awk '{ f += $3 } END { print f + 0 }' "$logs/summary.txt")
echo "stress.sh: $total failed run(s); output in $logs"
[ "$total" -eq 0 ]
