#!/usr/bin/env bash
# LAN games on networks of their own with the default settings: no [Network] section,
# the default ports, bind and broadcast addresses, and no default route, as on a switch
# at a LAN party. Every machine is a network namespace of this run; the two networks
# are bridges inside a namespace of their own, so nothing here touches the machine's
# network, and no namespace has a route or a link out. Every namespace (and with it
# every link) is removed on every exit.
#
#   lan_namespaces.sh LANMATCH DRUVAN DATA_ROOT [pull|down]
#
# With pull, only a match between two machines whose cable is pulled mid-match for
# DRUVAN_PULL_SECONDS (25 unless set) and put back: both sides play it to its end.
# With down, only such a match whose client's own interface goes down for
# DRUVAN_DOWN_SECONDS (20 unless set) as the client thinks about its move.
# Exit 0 when every check holds, 1 when one fails, 77 (a skip) without root or ip.

set -u

lanmatch=$(realpath "$1")
druvan=$(realpath "$2")
dataRoot=$(realpath "$3")
mode=${4:-all}
pullSeconds=${DRUVAN_PULL_SECONDS:-25}
downSeconds=${DRUVAN_DOWN_SECONDS:-20}
readonly skipCode=77

skip() {
  echo "SKIP: $*"
  exit "$skipCode"
}

[ "$(id -u)" = 0 ] || skip "creating network namespaces needs root"
command -v ip > /dev/null || skip "creating network namespaces needs ip (package iproute2)"
[ "$mode" != pull ] || command -v nft > /dev/null || skip "pulling a cable needs nft (package nftables)"

# Names unique to this run: ctest runs tests side by side.
tag="dvn$$"
made=()
pids=()
work=$(mktemp -d "/tmp/druvan-netns-XXXXXX")
failures=0

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
  wait 2> /dev/null
  for name in "${made[@]}"; do ip netns del "$name" 2> /dev/null; done
  if [ -z "${DRUVAN_KEEP_RUNS:-}" ]; then rm -rf "$work"; else echo "runs kept in $work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A namespace of this run, with its loopback up.
makeNamespace() {
  ip netns add "$tag$1" || return 1
  made+=("$tag$1")
  ip -n "$tag$1" link set lo up
}

if ! makeNamespace sw 2> "$work/netns.err"; then
  skip "network namespaces cannot be created here: $(cat "$work/netns.err")"
fi
ip -n "${tag}sw" link add brA type bridge && ip -n "${tag}sw" link set brA up &&
  ip -n "${tag}sw" link add brB type bridge && ip -n "${tag}sw" link set brB up || exit 1

# Plugs machine NS into bridge BR as interface IF with ADDRESS/24, the switch's end
# of the cable named cNS. Both ends are made inside the namespaces, never in the
# machine's own. With nobrd the address is set by hand without a broadcast address.
plug() {
  local ns=$tag$1 bridge=$2 interface=$3 address=$4 broadcast=(brd +)
  [ "${5:-}" = nobrd ] && broadcast=()
  ip -n "${tag}sw" link add "c$1$interface" type veth peer name "$interface" netns "$ns" &&
    ip -n "${tag}sw" link set "c$1$interface" master "$bridge" up &&
    ip -n "$ns" addr add "$address/24" "${broadcast[@]}" dev "$interface" &&
    ip -n "$ns" link set "$interface" up
}

# Becomes a command in a machine, in a folder of its own that holds the data, without
# the loopback guard: these networks are the test's own. Called in the background, so
# that $! is the command itself, for the clean-up to end.
inMachine() {
  local machine=$1 dir=$work/$2
  shift 2
  mkdir -p "$dir"
  ln -sfn "$dataRoot/data" "$dir/data"
  cd "$dir" || exit 1
  exec ip netns exec "$tag$machine" env -u DRUVAN_LOOPBACK_ONLY ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=0 "$@"
}

# Runs a command in a machine to its end with its output in OUT; returns its exit code.
# It runs in the background, so that a signal ends this script at once and the clean-up
# ends the command.
runInMachine() {
  local out=$1
  shift
  inMachine "$@" > "$out" 2>&1 &
  pids+=($!)
  wait $!
}

# Waits up to SECONDS for a line starting with TEXT in FILE.
waitLine() {
  local file=$1 text=$2 seconds=$3
  for ((i = 0; i < seconds * 10; i++)); do
    grep -q "^$text" "$file" 2> /dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Alpha's match as Bob saw it: the same match states after every message (more than
# ten of them), one summary on each side and the same.
expectSameMatch() {
  grep '^hash=' "$work/alpha.out" > "$work/alpha.hashes"
  grep '^hash=' "$work/bob.out" > "$work/bob.hashes"
  [ "$(wc -l < "$work/alpha.hashes")" -gt 10 ] || fail "the host sent too few match states"
  cmp -s "$work/alpha.hashes" "$work/bob.hashes" || fail "host and client hash sequences differ"
  [ "$(grep -c '^summary' "$work/alpha.out")" = 1 ] || fail "the host has no single summary"
  [ "$(grep '^summary' "$work/alpha.out")" = "$(grep '^summary' "$work/bob.out")" ] ||
    fail "host and client summaries differ"
}

# Ends the run: 0 when every check held, else 1.
verdict() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed; outputs in $work (set DRUVAN_KEEP_RUNS=1 to keep them)"
    exit 1
  fi
  echo "every check passed"
  exit 0
}

defaults=(--port 29000 --discovery-port 29001 --broadcast 255.255.255.255)

# A pulled cable: the client's cable is taken out of the switch as the match runs and
# put back; the match goes on to its end on both sides with the same records.
# Host Alpha and client machine on network A, Alpha hosting a match with one remote seat.
startMatchHost() {
  for machine in host client; do makeNamespace "$machine" || exit 1; done
  plug host brA eth0 192.0.2.1 && plug client brA eth0 192.0.2.2 || exit 1
  inMachine host alpha "$lanmatch" host "${defaults[@]}" --name Alpha --seats remote,easy --seed 0.3721 \
    --seconds 150 > "$work/alpha.out" 2>&1 &
  pids+=($!)
  alpha=$!
  waitLine "$work/alpha.out" hosting 20 || { echo "FAIL: Alpha is not hosting: $(cat "$work/alpha.out")"; exit 1; }
}

# Both sides played the match through the outage of WHAT to its end, with the same
# records, and the host kept the client's seat.
expectMatchOutlived() {
  local what=$1
  wait "$bob"
  code=$?
  [ "$code" = 0 ] || fail "the client's match ended with $code after $what: $(tail -5 "$work/bob.out")"
  wait "$alpha"
  code=$?
  [ "$code" = 0 ] || fail "the host's match ended with $code after $what: $(tail -5 "$work/alpha.out")"
  # (The client leaves once the match is over.)
  sed '/^summary/q' "$work/alpha.out" | grep -q "^seat-out\|^left" && fail "the host let the client's seat go"
  [ "$(grep -c '^hash=' "$work/alpha.out")" -gt "$statesBefore" ] || fail "the match did not go on after $what"
  expectSameMatch
}

# The client's own interface goes down as it thinks about a move (nothing of its own on
# the way) and its answer is written while the interface is down: data that cannot
# leave the machine at all. Both sides keep the match until the interface is back.
if [ "$mode" = down ]; then
  startMatchHost
  inMachine client bob "$lanmatch" join --address 192.0.2.1 --port 29000 --name Bob --play easy \
    --hold-at 2 --hold-seconds 2 --seconds 140 > "$work/bob.out" 2>&1 &
  pids+=($!)
  bob=$!
  waitLine "$work/bob.out" holding 60 || { echo "FAIL: the client was never asked: $(tail -5 "$work/bob.out")"; exit 1; }
  ip -n "${tag}client" link set eth0 down || exit 1
  grep -q '^answering' "$work/bob.out" && fail "the client answered before its interface went down"
  statesBefore=$(grep -c '^hash=' "$work/alpha.out")
  sleep "$downSeconds"
  grep -q '^answering' "$work/bob.out" || fail "the client did not answer while its interface was down"
  grep -q '^lost\|^summary' "$work/bob.out" && fail "the client's match ended while its interface was down: $(tail -3 "$work/bob.out")"
  ip -n "${tag}client" link set eth0 up || exit 1
  expectMatchOutlived "its own interface was down ${downSeconds} s"
  verdict
fi

if [ "$mode" = pull ]; then
  startMatchHost
  # A whole match takes about a second, too short to pull the cable by hand: the switch
  # cuts the client's port (both ways) once 40 kB have passed it, a few match states in,
  # and it is put back after the pull's time. The cut is in place before the client
  # starts, so that a busy machine cannot let the whole match through first.
  ip netns exec "${tag}sw" nft -f - << EOF || exit 1
table bridge cable {
  quota cut { over 40000 bytes }
  chain forward {
    type filter hook forward priority 0; policy accept;
    iifname "cclienteth0" quota name "cut" drop
    oifname "cclienteth0" quota name "cut" drop
  }
}
EOF
  inMachine client bob "$lanmatch" join --address 192.0.2.1 --port 29000 --name Bob --play easy \
    --seconds 140 > "$work/bob.out" 2>&1 &
  pids+=($!)
  bob=$!
  for ((i = 0; i < 600; i++)); do
    used=$(ip netns exec "${tag}sw" nft -j list quota bridge cable cut | grep -o '"used": *[0-9]*' | grep -o '[0-9]*$')
    [ "${used:-0}" -ge 40000 ] && break
    sleep 0.1
  done
  [ "${used:-0}" -ge 40000 ] || { echo "FAIL: the match did not start: $(tail -5 "$work/bob.out")"; exit 1; }
  statesBefore=$(grep -c '^hash=' "$work/alpha.out")
  sleep "$pullSeconds"
  grep -q '^summary' "$work/alpha.out" && fail "the match ended before the cable was put back"
  ip netns exec "${tag}sw" nft delete table bridge cable
  expectMatchOutlived "a ${pullSeconds} s pull"
  verdict
fi

# Network A 192.0.2.0/24: the match's host, a client, and a machine on both networks.
# Network B 198.51.100.0/24: a second host, a player's program and that machine again.
# Network C 203.0.113.0/24: a third host and a client whose addresses were set by hand
# without a broadcast address. lonely has no network at all.
machines=(host client multi other player lonely gamma hand)
for machine in "${machines[@]}"; do makeNamespace "$machine" || exit 1; done
ip -n "${tag}sw" link add brC type bridge && ip -n "${tag}sw" link set brC up || exit 1
plug host brA eth0 192.0.2.1 && plug client brA eth0 192.0.2.2 && plug multi brA eth0 192.0.2.3 &&
  plug multi brB eth1 198.51.100.3 && plug other brB eth0 198.51.100.1 &&
  plug player brB eth0 198.51.100.2 && plug gamma brC eth0 203.0.113.1 nobrd &&
  plug hand brC eth0 203.0.113.2 nobrd || exit 1
for machine in "${machines[@]}"; do
  if [ -n "$(ip -n "$tag$machine" route show default)" ]; then fail "$machine has a default route"; fi
done

inMachine host alpha "$lanmatch" host "${defaults[@]}" --name Alpha --seats remote,easy --seed 0.3721 \
  --seconds 90 > "$work/alpha.out" 2>&1 &
pids+=($!)
alpha=$!
inMachine other beta "$lanmatch" host "${defaults[@]}" --name Beta --seconds 90 > "$work/beta.out" 2>&1 &
pids+=($!)
inMachine gamma gamma "$lanmatch" host "${defaults[@]}" --name Gamma --seconds 90 > "$work/gamma.out" 2>&1 &
pids+=($!)

for name in alpha beta gamma; do
  if ! waitLine "$work/$name.out" hosting 20; then
    echo "FAIL: $name is not hosting: $(cat "$work/$name.out")"
    exit 1
  fi
done

# The search from each machine: the client finds the host of its network, the machine
# on both networks finds both hosts, and a machine with no network says why.
search() {
  runInMachine "$work/search-$1.out" "$1" "search-$1" timeout 30 "$lanmatch" query --discovery-port 29001 \
    --broadcast 255.255.255.255 --seconds 2
}
search client || fail "the client's search ended with $?: $(cat "$work/search-client.out")"
# Alpha's match has two seats, Beta's lobby four.
grep -q "^match 192.0.2.1 .* maxpl=2 " "$work/search-client.out" || fail "the client did not find Alpha"
grep -q "^matches 1$" "$work/search-client.out" || fail "the client did not list exactly one game"
search multi || fail "the two-network search ended with $?: $(cat "$work/search-multi.out")"
for found in "192.0.2.1 .* maxpl=2 " "198.51.100.1 .* maxpl=4 "; do
  grep -q "^match $found" "$work/search-multi.out" || fail "the machine on both networks did not find $found"
done
grep -q "^matches 2$" "$work/search-multi.out" || fail "the machine on both networks did not list exactly two games"
# Without a broadcast address the system reports the machine's own address as its
# broadcast address; the search goes to the network's all-ones address all the same.
search hand || fail "the search without a broadcast address ended with $?: $(cat "$work/search-hand.out")"
grep -q "^match 203.0.113.1 .* maxpl=4 " "$work/search-hand.out" || fail "the search without a broadcast address did not find Gamma"
search lonely
code=$?
[ "$code" = 3 ] || fail "a search with no network ended with $code, not 3"
grep -q "^log: network: no LAN search could be sent: 255.255.255.255: Network is unreachable" \
  "$work/search-lonely.out" || fail "no log line says why nothing was sent: $(cat "$work/search-lonely.out")"

# Thirty connections from the machine on network C that never say hello, held open, keep
# no player out of Gamma's four-seat lobby: a player who joins from there beside them is
# seated at once, well within his run of a few seconds.
inMachine hand silent bash -c 'for i in $(seq 30); do exec {fd}<>/dev/tcp/203.0.113.1/29000 || exit 1; done
  echo opened; sleep 30' > "$work/silent.out" 2>&1 &
pids+=($!)
silent=$!
waitLine "$work/silent.out" opened 10 || fail "the silent connections were not opened: $(cat "$work/silent.out")"
runInMachine "$work/hanna.out" hand hanna timeout 30 "$lanmatch" join --address 203.0.113.1 --port 29000 \
  --name Hanna --seconds 4
grep -q "^joined 1 Hanna" "$work/hanna.out" ||
  fail "the player beside the silent connections was not seated: $(tail -5 "$work/hanna.out")"
kill "$silent" 2> /dev/null

# The player's program on network B: the games list finds Beta, and choosing its row
# and Join reaches Beta's lobby. Frames of 20 ms: the list, entered at frame 243, has
# faded in by 300 and searches again at 743, so the row is chosen before then.
{
  for frame in 2 25 50 60; do echo "$frame key 0x1B"; done
  echo "100 mouse 517 344"
  echo "101 click left"
  echo "171 mouse 517 470"
  echo "172 click left"
  echo "242 mouse 517 470"
  echo "243 click left"
  echo "550 leave"
  echo "570 mouse 400 392"
  echo "571 click left"
  echo "600 mouse 645 600"
  echo "601 click left"
  echo "700 leave"
} > "$work/player-script.txt"
mkdir -p "$work/player"
printf '[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\nGamespeed=3\n' > "$work/player/Druvan.ini"
inMachine player player timeout 120 env DRUVAN_HEADLESS=1 DRUVAN_FIXED_DT=0.02 \
  DRUVAN_INPUT_SCRIPT="$work/player-script.txt" DRUVAN_SCREENSHOTS=560,590,800 \
  DRUVAN_SCREENSHOT_DIR="$work/player" DRUVAN_EXIT_AFTER=820 "$druvan" > "$work/player.out" 2>&1 &
pids+=($!)
player=$!

# The player's program on the machine without a network, set to host on an address that
# is not its own: its set-up says so (and not that the port is taken) and stays. Frames
# as above: the set-up is entered at frame 243, its Start chosen at 331.
{
  for frame in 2 25 50 60; do echo "$frame key 0x1B"; done
  echo "100 mouse 517 344"
  echo "101 click left"
  echo "171 mouse 517 470"
  echo "172 click left"
  echo "242 mouse 517 382"
  echo "243 click left"
  echo "320 leave"
  echo "330 mouse 645 600"
  echo "331 click left"
  echo "400 leave"
  echo "450 mouse 512 461"
  echo "451 click left"
  echo "520 leave"
} > "$work/lonely-script.txt"
mkdir -p "$work/lonely"
printf '[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\nGamespeed=3\n[Network]\nBindAddress=192.0.2.200\n' \
  > "$work/lonely/Druvan.ini"
inMachine lonely lonely timeout 120 env DRUVAN_HEADLESS=1 DRUVAN_FIXED_DT=0.02 \
  DRUVAN_INPUT_SCRIPT="$work/lonely-script.txt" DRUVAN_SCREENSHOTS=325,420,540 \
  DRUVAN_SCREENSHOT_DIR="$work/lonely" DRUVAN_EXIT_AFTER=560 "$druvan" > "$work/lonely.out" 2>&1 &
pids+=($!)
lonely=$!

# The match between host and client on network A, with a chat line on the way.
runInMachine "$work/bob.out" client bob timeout 120 "$lanmatch" join --address 192.0.2.1 --port 29000 \
  --name Bob --play discard --chat "hello over the switch" --seconds 80
code=$?
[ "$code" = 0 ] || fail "the client's match ended with $code: $(tail -5 "$work/bob.out")"
wait "$alpha"
code=$?
[ "$code" = 0 ] || fail "the host's match ended with $code: $(tail -5 "$work/alpha.out")"
grep -q "^chat 1 Bob: hello over the switch" "$work/alpha.out" || fail "the client's chat line did not reach the host"
expectSameMatch

wait "$player"
code=$?
[ "$code" = 0 ] || fail "the player's program ended with $code: $(tail -5 "$work/player.out")"
grep -q "^joined 1 " "$work/beta.out" || fail "the player's program did not join Beta from its games list"
if grep -q "no LAN search could be sent" "$work/player/logfile.txt"; then
  fail "the player's search was not sent: $(grep 'no LAN search' "$work/player/logfile.txt")"
fi
for shot in 560 590 800; do [ -s "$work/player/frame-$shot.png" ] || fail "no screenshot of frame $shot"; done

wait "$lonely"
code=$?
[ "$code" = 0 ] || fail "the program on the machine without a network ended with $code: $(tail -5 "$work/lonely.out")"
grep -q "network: cannot listen on 192.0.2.200 port 29000: Cannot assign requested address" \
  "$work/lonely/logfile.txt" || fail "no log line says the address is not the machine's: $(cat "$work/lonely/logfile.txt")"
for shot in 325 420 540; do [ -s "$work/lonely/frame-$shot.png" ] || fail "no screenshot of frame $shot"; done
cmp -s "$work/lonely/frame-325.png" "$work/lonely/frame-420.png" && fail "no box over the set-up after its Start"

verdict
