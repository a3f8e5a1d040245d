# The steps of a CI run, timed: `step NAME COMMAND...` runs a step in the
# foreground; `start NAME COMMAND...` runs one in the background (its output
# in build/ci/NAME.log, shown when it fails) and `await NAME` waits for it.
# At the end, whatever the outcome, a table of the minutes each step took
# (the background ones with the minute they started) goes to stderr.
# Sourced by .ci/run.

ci_logs=build/ci
mkdir -p "$ci_logs"
ci_t0=$(date +%s)
ci_rows=()
declare -A ci_pid=() ci_started=()

ci_now() { echo $(($(date +%s) - ci_t0)); }
ci_minutes() { awk -v s="$1" 'BEGIN { printf "%5.1f", s / 60 }'; }

ci_row() {  # NAME START END STATUS
  ci_rows+=("$(printf '%-26s %s %s  %s' "$1" "$(ci_minutes "$2")" "$(ci_minutes $(($3 - $2)))" "$4")")
}

# A step's commands run in a subshell of their own with errexit, so that a
# shell function given as a step stops at its first failing command (a
# command tested by || would run with errexit off).
step() {
  local name=$1 start status=0
  shift
  start=$(ci_now)
  echo "::: $name" >&2
  set +e
  (set -e; "$@")
  status=$?
  set -e
  ci_row "$name" "$start" "$(ci_now)" "$([ $status = 0 ] && echo ok || echo "FAILED ($status)")"
  return $status
}

start() {
  local name=$1
  shift
  ci_started[$name]=$(ci_now)
  echo "::: $name (in the background)" >&2
  rm -f "$ci_logs/$name.end"
  (
    set +e
    (set -e; "$@")
    status=$?
    ci_now >"$ci_logs/$name.end"
    exit $status
  ) >"$ci_logs/$name.log" 2>&1 &
  ci_pid[$name]=$!
}

await() {
  local name=$1 status=0
  wait "${ci_pid[$name]}" || status=$?
  unset "ci_pid[$name]"
  local end
  end=$(cat "$ci_logs/$name.end" 2>/dev/null || ci_now)
  ci_row "$name" "${ci_started[$name]}" "$end" "$([ $status = 0 ] && echo "ok, background" || echo "FAILED ($status), background")"
  if [ $status != 0 ]; then
    echo "::: $name failed; its log:" >&2
    tail -60 "$ci_logs/$name.log" >&2
  fi
  return $status
}

ci_table() {
  local status=$?
  # Background steps still running when a step failed are stopped.
  for name in "${!ci_pid[@]}"; do
    pkill -P "${ci_pid[$name]}" 2>/dev/null || true
    kill "${ci_pid[$name]}" 2>/dev/null || true
  done
  {
    echo
    echo "step                       start  took  outcome   (minutes from the start of the run)"
    printf '%s\n' "${ci_rows[@]}"
    echo "whole run                  $(ci_minutes 0) $(ci_minutes "$(ci_now)")  $([ $status = 0 ] && echo ok || echo "FAILED ($status)")"
  } >&2
}
trap ci_table EXIT
