#!/bin/sh
# corvale_mirbosco as installed on the path: runs the one-shot scenario
# compiler in the current directory. The program writes its files into the
# directory that holds its own executable, so a copy of it is placed here,
# hidden, for the run and removed when the run ends, however it ends (short
# of a SIGKILL). Like the program, the launcher takes no arguments and
# ignores any given. Its exit status is the program's: 0, 1, 2 or 3; 3 also
# when the copy cannot be made here.
set -u

program="$(dirname -- "$(readlink -f -- "$0")")/../libexec/corvale_mirbosco/corvale_mirbosco"
if [ ! -x "$program" ]; then
  echo "corvale_mirbosco: the program is missing: $program" >&2
  exit 3
fi

copy=$(mktemp ./.corvale_mirbosco.XXXXXXXX) || {
  echo "corvale_mirbosco: cannot write into the current directory $(pwd)" >&2
  exit 3
}
trap 'rm -f -- "$copy"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

if ! cp -- "$program" "$copy" || ! chmod 700 -- "$copy"; then
  echo "corvale_mirbosco: cannot copy the program into $(pwd)" >&2
  exit 3
fi
"$copy"
