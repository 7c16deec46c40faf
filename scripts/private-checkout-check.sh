#!/usr/bin/env bash
# The README's test command (scripts/test.sh) in fresh clones of this checkout's HEAD,
# where a new user would make them:
#   1. run as root (with useradd and runuser): as a throw-away user, in its own home of
#      mode 0700, cloned and tested as that user;
#   2. in a new folder of mode 0700 owned by the user running this (as root's home is).
# Each clone builds from nothing. The clones come from this repository, so nothing is
# fetched; every package is installed by then (setup.sh only asks for one that is
# missing). The clones, the user and what it made are removed however this ends. One
# line per half; a suite that fails prints its failures and ends this with a non-zero
# status.
#
#   scripts/private-checkout-check.sh [--show-last-suite] [configure arguments...]
# The configure arguments go to both suites' configure step (e.g. -DDRUVAN_WERROR=ON).
# --show-last-suite: the second half prints its whole output in place of its line, so
# that this ends with ctest's summary; nothing is printed after it.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

show_last=0
if [ "${1:-}" = "--show-last-suite" ]; then
  show_last=1
  shift
fi
configure_args=("$@")

if ! head=$(git -C "$repo" rev-parse --verify -q HEAD); then
  echo "private checkout: $repo is not a git checkout with a commit" >&2
  exit 1
fi

clone_dir=""
user_base=""
user_name=""
user_id=""
suite_group=""

# The throw-away user goes with all it made: its processes, what it left in the system's
# temporary folders (its number owned nothing there when it was chosen, so that is its
# own), the account, and its home with its own temporary folder.
remove_user() {
  if [ -n "$user_id" ]; then
    # Whatever the user still runs goes first: userdel refuses a user with processes.
    for _ in $(seq 50); do
      pgrep -U "$user_id" > /dev/null || break
      pkill -KILL -U "$user_id" 2> /dev/null || true
      sleep 0.1
    done
    find /tmp /var/tmp /dev/shm -xdev -mindepth 1 -user "$user_id" -delete 2> /dev/null || true
  fi
  if [ -n "$user_name" ]; then
    userdel "$user_name" 2> /dev/null || echo "private checkout: could not remove the user $user_name" >&2
    if getent group "$user_name" > /dev/null; then groupdel "$user_name" 2> /dev/null || true; fi
  fi
  if [ -n "$user_base" ]; then rm -rf "$user_base"; fi
  user_id=""
  user_name=""
  user_base=""
}

cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [ -n "$suite_group" ]; then
    # An interrupted suite: its processes are asked to end (a test removes what it set up),
    # then made to.
    kill -TERM -- "-$suite_group" 2> /dev/null || true
    for _ in $(seq 100); do
      kill -0 -- "-$suite_group" 2> /dev/null || break
      sleep 0.1
    done
    kill -KILL -- "-$suite_group" 2> /dev/null || true
    wait 2> /dev/null || true
  fi
  remove_user
  if [ -n "$clone_dir" ]; then rm -rf "$clone_dir"; fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The environment of a fresh login: nothing of this one's build settings (a build folder,
# a compiler, a launcher) reaches the clone's build.
fresh_env=(env -i "PATH=$PATH" "LANG=C.UTF-8")

# A user number for the throw-away user that owns nothing where its clean-up looks: no
# account or group has it, no process runs with it, and no file in the system's temporary
# folders belongs to it (a removed account's may). The highest free one of the system
# range, as useradd --system picks.
free_system_uid() {
  local min=100 max=999 key value id
  while read -r key value _; do
    case $key in
      SYS_UID_MIN) min=$value ;;
      SYS_UID_MAX) max=$value ;;
    esac
  done < <(grep -E '^[[:space:]]*SYS_UID_(MIN|MAX)[[:space:]]' /etc/login.defs 2> /dev/null || true)
  local -A taken=()
  while read -r id; do
    if [ -n "$id" ]; then taken[$id]=1; fi
  done < <(
    getent passwd | cut -d: -f3
    getent group | cut -d: -f3
    ps -e -o ruid= -o euid= -o suid= -o fsuid= | tr -s ' ' '\n'
    find /tmp /var/tmp /dev/shm -xdev -printf '%U\n' 2> /dev/null | sort -u
  )
  for ((id = max; id >= min; id--)); do
    if [ -z "${taken[$id]:-}" ]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# Runs the README's test command in the clone at $2, its output in the log $3 (or, with
# $3 empty, straight to this one's output), with the command and its arguments after
# them; prints the half's line, named $1, and on a failure the failing tests' output (not
# with its output shown). Returns the suite's status.
run_suite() {
  local what=$1 checkout=$2 log=$3 start=$SECONDS status=0
  shift 3
  # In a process group of its own, so that an interruption ends all of it.
  if [ -n "$log" ]; then
    setsid "$@" bash -c 'cd "$1" && shift && exec scripts/test.sh "$@"' _ "$checkout" "${configure_args[@]}" \
      > "$log" 2>&1 < /dev/null &
  else
    setsid "$@" bash -c 'cd "$1" && shift && exec scripts/test.sh "$@"' _ "$checkout" "${configure_args[@]}" \
      < /dev/null &
  fi
  suite_group=$!
  wait "$suite_group" || status=$?
  suite_group=""
  if [ -z "$log" ]; then return "$status"; fi
  local took=$((SECONDS - start)) summary
  summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1 || true)
  if [ "$status" -eq 0 ]; then
    echo "private checkout, $what: ${summary:-suite passed} ($((took / 60)) min $((took % 60)) s)"
    return 0
  fi
  echo "private checkout, $what: FAILED, status $status after $((took / 60)) min $((took % 60)) s" \
    "(${summary:-the suite did not run to its end})" >&2
  if grep -q '^Test project ' "$log"; then
    # ctest's part without the tests that started and passed: each failure with its output,
    # and the list.
    sed -n '/^Test project /,$p' "$log" |
      grep -v -E '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' >&2
  else
    tail -n 80 "$log" >&2  # the configure or the build failed
  fi
  return "$status"
}

failed=0

# 1. As a throw-away user, in its own home of mode 0700, with its own temporary folder
# there. The folder above the home lets it pass (0711), as /home does; the history it
# clones is a bundle there.
if [ "$(id -u)" -ne 0 ]; then
  echo "private checkout, another user: skipped (not root, no user can be made)"
elif ! command -v useradd > /dev/null || ! command -v runuser > /dev/null; then
  echo "private checkout, another user: skipped (useradd or runuser is missing)"
elif ! uid=$(free_system_uid); then
  echo "private checkout, another user: FAILED (no free user number in the system range)" >&2
  failed=1
else
  user_base=$(mktemp -d -t druvan-private-home.XXXXXX)
  chmod 0711 "$user_base"
  home=$user_base/home
  name=druvan-check-$$
  useradd --system --uid "$uid" --user-group --no-create-home --home-dir "$home" --shell /bin/bash "$name"
  user_name=$name
  user_id=$(id -u "$name")
  # Its home, its runtime folder (as a login's /run/user/<id>) and its temporary folder.
  mkdir -m 0700 "$home" "$user_base/run" "$user_base/tmp"
  chown "$name:$name" "$home" "$user_base/run" "$user_base/tmp"
  git -C "$repo" bundle create -q "$user_base/head.bundle" HEAD
  chmod 0644 "$user_base/head.bundle"
  as_user=(runuser -u "$name" -- "${fresh_env[@]}" "HOME=$home" "USER=$name" "LOGNAME=$name"
    "XDG_RUNTIME_DIR=$user_base/run" "TMPDIR=$user_base/tmp")
  "${as_user[@]}" git -c advice.detachedHead=false clone -q "$user_base/head.bundle" "$home/druvan" < /dev/null
  run_suite "the user $name in its 0700 home" "$home/druvan" "$user_base/log.txt" "${as_user[@]}" || failed=1
  # What its suite left behind, said so (the clean-up removes it): a process still running
  # once the last ones have had a moment to end (xvfb-run does not wait for its server),
  # and files in the system's temporary folders.
  for _ in $(seq 50); do
    pgrep -U "$user_id" > /dev/null || break
    sleep 0.1
  done
  mapfile -t running < <(pgrep -a -U "$user_id" || true)
  if ((${#running[@]})); then
    echo "private checkout, the user $name: its suite left ${#running[@]} processes running" \
      "(ended): ${running[*]:0:5}" >&2
  fi
  mapfile -t left < <(find /tmp /var/tmp /dev/shm -xdev -mindepth 1 \( -path "$user_base" -prune \) -o \
    \( -user "$user_id" -prune -print \) 2> /dev/null)
  if ((${#left[@]})); then
    echo "private checkout, the user $name: its suite left ${#left[@]} entries in the temporary folders" \
      "(removed): ${left[*]:0:10}" >&2
  fi
  remove_user
fi
# Where the second half's summary ends the output, nothing may follow a failure here.
if [ "$show_last" -eq 1 ] && [ "$failed" -ne 0 ]; then exit "$failed"; fi

# 2. As this user, in a folder of mode 0700 owned by it.
clone_dir=$(mktemp -d -t druvan-private-checkout.XXXXXX)
chmod 0700 "$clone_dir"
git -c advice.detachedHead=false clone -q "$repo" "$clone_dir/druvan"
git -C "$clone_dir/druvan" -c advice.detachedHead=false checkout -q "$head"  # HEAD as it was when this started
if [ "$show_last" -eq 1 ]; then
  run_suite "" "$clone_dir/druvan" "" "${fresh_env[@]}" "HOME=${HOME:-/}" "USER=$(id -un)" \
    "LOGNAME=$(id -un)" || failed=1
else
  run_suite "$(id -un) in a 0700 folder" "$clone_dir/druvan" "$clone_dir/log.txt" \
    "${fresh_env[@]}" "HOME=${HOME:-/}" "USER=$(id -un)" "LOGNAME=$(id -un)" || failed=1
fi
rm -rf "$clone_dir"
clone_dir=""

exit "$failed"
