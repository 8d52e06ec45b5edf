#!/bin/bash
# Runs -overwrite over real mounts whose servers number each name themselves
# (exFAT's FUSE server, sshfs, an SMB share through smbnetfs), once with a
# quiet page cache and once while the kernel's caches are dropped every 5 ms,
# and tells where the status, the messages or the files differ from the same
# run on the machine's own disk, and which originals no file holds any more.
#
#   bash tools/trial_mounts.sh [--files N] [--runs N] [--only MOUNTS]
#                              [--corpus DIR] [--writer] [--saves]
#                              [--save-delay MIN,MAX] [--signals] [--cost]
#                              [--probe] WORK BINARY...
#
# The mounts: ext4 (a directory on the machine's disk, the reference), exfat
# (an exFAT image on a loop device through mount.exfat-fuse), sshfs (over the
# disk), sshfsx (over that exFAT mount), smb and smbci (two shares of a Samba
# served on 127.0.0.1:445 over the disk, read through one smbnetfs mount; smb
# tells cases apart, smbci does not). --only takes a comma-separated list of
# them (ext4 always runs); exfat, sshfsx and smbci, which fold cases, also get
# the spelling trials.
#
# The output opens with a line per mount: what it offers of the steps that
# replace a file: its type, renames with RENAME_NOREPLACE and RENAME_EXCHANGE,
# hard links and O_TMPFILE (the error where one is refused); --probe stops
# there.
#
# Needs root and, for the mounts asked for, /dev/fuse, a free loop device,
# mkfs.exfat and mount.exfat-fuse (exfatprogs, exfat-fuse), sshd and sshfs
# (openssh-server, sshfs), smbd and smbnetfs (samba, smbnetfs) with port 445
# free; stops with status 77 where one is missing. WORK (on the machine's
# disk) holds the exFAT image, the ssh keys, Samba's and smbnetfs's
# configurations and state, the backing directories and the results; every
# mount, the loop device, sshd, smbd and the cache-dropping loop are undone
# on exit.
#
# Inputs: N generated classes (default 2000, in 10 folders), each changed in
# size by the rules; with --corpus, every file of DIR whose new text by the
# first BINARY has its size (in E/c/); and, copied last so that they are
# written within the second before the run starts, a few classes whose new
# texts have their size and other bytes (E/S*.java). A new text of the
# input's size within the input's second is what a second naming of the
# input in the same run cannot tell from the input by its status alone.
#
# Trials, each over a fresh copy and each run --runs times (default 5): over
# the whole tree, E named twice (twice: E ./E), a plain -overwrite and an
# -outdir run; over E/S*.java alone, so that the second naming comes within
# their second, E named twice (twice-small), an input named after its folder
# (file: E E/S7.java) and through E/.. (dotdot: E/S1.java E/../E/S1.java);
# each naming twice also with -nobackup; and on the mounts that fold cases,
# three spellings of one file (Foo.java foo.java; -nobackup; -outext=.b
# Foo.java FOO.java). The walk of E goes by descending names and so meets
# S7 first: the other inputs come between its two namings (an input named
# again right after the walk meets it was found as the run left it). Each
# BINARY must have its ruz.cfg beside it.
#
# With --writer, the writer trials alone, quiet and while the kernel's
# caches are dropped every 5 ms, on the mounts asked for but ext4 (whose
# renames no open refuses), each run --runs times: a
# writer opens t/a.java for reading and writing before the run
# (quirma -quiet -overwrite t/a.java, with a backup and with -nobackup) and
# writes 7 bytes in place ('#######') 0.1 s (save-0.1) or 0.3 s (save-0.3)
# after the run's first hidden name appears, then closes it; or closes it
# without a save 0.1 s after (hold-0.1), or once the run ended (hold-run).
# Each line then tells, per trial, mount, binary and backup, each distinct
# outcome and how many runs gave it: the status, whether the messages are
# the refusal ("Cannot write 't/a.java': it changed while it was
# beautified.", "yes, with more" where other lines come with it), what
# t/a.java and its backup hold (the save, the new text, the original,
# nothing, other), hidden names left (how many the messages do not name, and
# what each holds), and "ok" where it is what the trial asks: a save kept at
# its name and said (where a backup is asked, the backup holding the
# original, or no backup where the save was refused before the backup took
# its name), an input held without a save and let go within the wait
# replaced (status 0, the original in its backup), one held throughout kept
# as it was (status 1, the move aside's refusal said).
#
# With --saves (alone or beside --writer), the savers' trials, run as the
# writer trials are: a writer that opens nothing before the run saves
# t/a.java at a moment drawn from 0.01 to 0.3 s (--save-delay) after the
# run's first hidden name appears, in place (inplace: truncated and written
# whole), by a rename over it of a file written beside it (rename;
# rename-retry tries the rename again every 5 ms for up to 2 s while the
# share refuses it as busy), or by appending a line (append). A save is kept
# where t/a.java holds it at the end (refused and said, or made after the
# replacement), and LOST where it does not (where the backup or a hidden
# name holds it, that is said); where the save itself failed it is "not
# made", with its error. Each outcome also says whether the save began while
# the run ran. After the outcomes, one line per saver's trial, mount and
# binary counts its runs, the saves kept, lost and not made, and the saves
# made during the run and lost. --runs 50 gives 200 runs per trial and
# mount.
#
# With --signals (alone or beside the writer trials), the signal trials,
# on the same mounts, quiet and while caches are dropped: quirma -quiet
# -overwrite (with a backup and with -nobackup) over a tree of 20 classes
# in two folders (tree), or over t/a.java held open by a writer from
# before the run that lets go 0.1 s after the run's first hidden name
# appears (held: a share refuses the first rename and the input is moved
# aside), gets SIGINT, SIGTERM, SIGHUP or SIGQUIT --runs times each at a
# moment drawn from 0 to the run's length (random: the median of three
# runs without a signal, which are shown as none-none) and as a hidden
# name appears (hidden: the k-th distinct one seen, k drawn from 1 to the
# most those runs showed). A run is "ok" where each input's name holds its
# original or its new text (and, with a backup, the backup the original
# where the name holds the new text), each hidden name left is named in
# the messages, and the status is 128 + the signal's number, or 0, 1 or 2
# where the run ended before its moment. After the outcomes, one line per
# setup, signal and mount counts the runs, those ok, and those that left
# a name empty or a hidden name unsaid.
#
# With --cost, the cost of replacing inputs alone, quiet, on the mounts
# asked for and ext4: --runs rounds, each timing quirma -quiet -overwrite E
# and then -overwrite -nobackup E, with each BINARY in turn (A B A B ...),
# over a fresh copy each time of the generated classes (or, with --corpus,
# the whole of DIR), written to the disk before the clock starts; hyperfine
# takes each time. Prints per mount, mode and binary the median, the
# fastest and the slowest run, the median as a ratio to the first
# BINARY's, and the median of each round's own ratio to the first
# BINARY's run, with the middle half of them: a slow spell of the machine
# or its disk mostly falls on both runs of a round. The same BINARY twice
# shows how far apart runs fall.
#
# The other trials print one line per trial, mount, binary and mode with
# each distinct outcome (status, lines on stderr, hidden names left, files
# differing from the disk's quiet run, originals lost, a digest of the
# messages) and how many runs gave it; then each distinct set of messages
# once, under its digest, and the time each mount took. An original is lost
# where its backup (<name>.quirma, or the -outext name) holds anything else,
# or where a backup was due (no -nobackup) and the input neither has one nor
# holds its original still: counted apart, as the disk's run may lose it
# too, so that no file differs from it. results/ under WORK keeps each run's
# messages, names and file digests.
set -u
files=2000
runs=5
only=exfat,sshfs,sshfsx,smb,smbci
corpus=
writer=
saves=
signals=
cost=
saveDelay=0.01,0.3
probe=
while [ $# -gt 0 ]; do
  case $1 in
    --files) files=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --corpus) corpus=$(realpath -e "$2") || exit 2; shift 2 ;;
    --writer) writer=1; shift ;;
    --saves) saves=1; shift ;;
    --signals) signals=1; shift ;;
    --cost) cost=1; shift ;;
    --save-delay) saveDelay=$2; shift 2 ;;
    --probe) probe=1; shift ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || { echo "usage: $0 [--files N] [--runs N] [--only MOUNTS] [--corpus DIR] [--writer] [--saves] [--save-delay MIN,MAX] [--signals] [--cost] [--probe] WORK BINARY..." >&2; exit 2; }
declare -A want=([ext4]=1)
for m in ${only//,/ }; do
  case $m in ext4 | exfat | sshfs | sshfsx | smb | smbci) want[$m]=1 ;;
    *) echo "$0: no mount '$m' (ext4, exfat, sshfs, sshfsx, smb, smbci)" >&2; exit 2 ;; esac
done
wants() { local m; for m; do [ -n "${want[$m]:-}" ] && return 0; done; return 1; }
skip() { echo "trial_mounts: skipped: $*" >&2; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root"
tools=()
wants exfat sshfsx && tools+=(mkfs.exfat mount.exfat-fuse losetup)
wants sshfs sshfsx && tools+=(sshfs /usr/sbin/sshd ssh-keygen)
wants smb smbci && tools+=(/usr/sbin/smbd smbnetfs)
for t in "${tools[@]}"; do command -v $t > /dev/null || skip "no $t"; done
wants exfat sshfs sshfsx smb smbci && { [ -c /dev/fuse ] || skip "no /dev/fuse"; }
# libsmbclient only ever asks port 445 (smbnetfs cannot name another).
if wants smb smbci && [ -n "$(ss -Hltn 'sport = :445')" ]; then
  skip "port 445 is taken (another smbd?), so no Samba of this script's can serve smbnetfs"
fi
mkdir -p "$1"
work=$(realpath -e "$1"); shift
bins=()
for b in "$@"; do bins+=("$(realpath -e "$b")"); done
started=$SECONDS

loop= sshdPid= smbdPid= dropPid=
mounts=()
stopDrops() { if [ -n "$dropPid" ]; then kill "$dropPid" 2> /dev/null; wait "$dropPid" 2> /dev/null; dropPid=; fi; }
# smbd's children serve the clients and end with their parent; both wait
# here until they are gone, so that no process of the run outlives it.
stopPid() {
  local p=$1 kids; kids=$(pgrep -P "$p")
  kill "$p" 2> /dev/null
  for _ in $(seq 50); do kill -0 "$p" $kids 2> /dev/null || return 0; sleep 0.1; done
  kill -9 "$p" $kids 2> /dev/null
}
cleanUp() {
  stopDrops
  cd /
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount "${mounts[i]}" 2> /dev/null || umount -l "${mounts[i]}"; done
  # smbnetfs's helpers hold their sessions until they see the unmount.
  for _ in $(seq 50); do pgrep -f "^smbnetfs $work/mnt/smb " > /dev/null || break; sleep 0.1; done
  [ -n "$smbdPid" ] && stopPid "$smbdPid"
  [ -n "$sshdPid" ] && kill "$sshdPid" 2> /dev/null
  [ -n "$loop" ] && losetup -d "$loop"
}
trap cleanUp EXIT
trap 'exit 130' INT TERM
declare -A at=([ext4]=$work/ext4)
mkdir -p "$work/ext4"

if wants exfat sshfsx; then
  mkdir -p "$work/mnt/exfat"
  rm -f "$work/exfat.img"; truncate -s 1G "$work/exfat.img"
  mkfs.exfat "$work/exfat.img" > /dev/null || skip "mkfs.exfat failed"
  loop=$(losetup -f --show "$work/exfat.img") || skip "no loop device"
  mount.exfat-fuse "$loop" "$work/mnt/exfat" || skip "mount.exfat-fuse failed"
  mounts+=("$work/mnt/exfat")
  mkdir -p "$work/mnt/exfat/sshback"
  wants exfat && at[exfat]=$work/mnt/exfat
fi

if wants sshfs sshfsx; then
  s=$work/ssh
  mkdir -p "$s" "$work/sshback" "$work/mnt/sshfs" "$work/mnt/sshfsx"
  rm -f "$s"/hostkey* "$s"/clientkey*
  ssh-keygen -q -t ed25519 -N '' -f "$s/hostkey" && ssh-keygen -q -t ed25519 -N '' -f "$s/clientkey"
  cp "$s/clientkey.pub" "$s/authorized_keys"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  cat > "$s/sshd_config" << CONF
Port $port
ListenAddress 127.0.0.1
HostKey $s/hostkey
PidFile $s/sshd.pid
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
AuthorizedKeysFile $s/authorized_keys
StrictModes no
UsePAM no
Subsystem sftp internal-sftp
CONF
  mkdir -p /run/sshd
  rm -f "$s/sshd.pid"
  /usr/sbin/sshd -f "$s/sshd_config" -E "$s/sshd.log" || skip "sshd did not start"
  for _ in $(seq 50); do [ -s "$s/sshd.pid" ] && break; sleep 0.1; done
  sshdPid=$(cat "$s/sshd.pid")
  sshOpts=(-p "$port" -o "IdentityFile=$s/clientkey,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null")
  if wants sshfs; then
    sshfs "${sshOpts[@]}" "root@127.0.0.1:$work/sshback" "$work/mnt/sshfs" || skip "sshfs failed"
    mounts+=("$work/mnt/sshfs")
    at[sshfs]=$work/mnt/sshfs
  fi
  if wants sshfsx; then
    sshfs "${sshOpts[@]}" "root@127.0.0.1:$work/mnt/exfat/sshback" "$work/mnt/sshfsx" || skip "sshfs failed"
    mounts+=("$work/mnt/sshfsx")
    at[sshfsx]=$work/mnt/sshfsx
  fi
fi

# Samba keeps everything it writes under WORK and serves two shares of the
# disk to guests as root; smbnetfs shows them as /<mount>/127.0.0.1/<share>.
# libsmbclient reads $HOME/.smb/smb.conf, so smbnetfs runs with a HOME of its
# own, and takes only a configuration that no one else may read.
if wants smb smbci; then
  b=$work/samba
  rm -rf "$b/run"
  mkdir -p "$b/run" "$b/home/.smb" "$b/cs" "$b/ci" "$work/mnt/smb"
  cat > "$b/smb.conf" << CONF
[global]
  server role = standalone server
  workgroup = WORKGROUP
  map to guest = Bad User
  smb ports = 445
  interfaces = lo
  bind interfaces only = yes
  disable netbios = yes
  load printers = no
  printcap name = /dev/null
  disable spoolss = yes
  pid directory = $b/run
  lock directory = $b/run
  state directory = $b/run
  cache directory = $b/run
  private dir = $b/run
  ncalrpc dir = $b/run/ncalrpc
  log file = $b/run/log.%m
[cs]
  path = $b/cs
  read only = no
  guest ok = yes
  force user = root
  case sensitive = yes
[ci]
  path = $b/ci
  read only = no
  guest ok = yes
  force user = root
  case sensitive = no
CONF
  printf '[global]\n  workgroup = WORKGROUP\n' > "$b/home/.smb/smb.conf"
  printf 'auth "guest" ""\nhost 127.0.0.1 visible=true\n' > "$b/smbnetfs.conf"
  chmod 600 "$b/smbnetfs.conf"
  /usr/sbin/smbd -D -s "$b/smb.conf" || skip "smbd did not start"
  for _ in $(seq 50); do [ -s "$b/run/smbd.pid" ] && break; sleep 0.1; done
  smbdPid=$(cat "$b/run/smbd.pid") || skip "smbd did not start"
  for _ in $(seq 50); do [ -n "$(ss -Hltn 'sport = :445')" ] && break; sleep 0.1; done
  HOME=$b/home smbnetfs "$work/mnt/smb" -o "config=$b/smbnetfs.conf" || skip "smbnetfs failed"
  mounts+=("$work/mnt/smb")
  for m in smb smbci; do
    wants $m || continue
    s=$work/mnt/smb/127.0.0.1/$([ $m = smb ] && echo cs || echo ci)
    for _ in $(seq 50); do [ -d "$s" ] && break; sleep 0.1; done
    [ -d "$s" ] || skip "smbnetfs shows no $s"
    at[$m]=$s
  done
fi

# What each mount offers of the steps the file layer may use, each tried on
# two small files in a directory of its own: its type (as mounted), rename with
# RENAME_NOREPLACE (offered only where it refuses an existing name) and with
# RENAME_EXCHANGE (only where the two names' texts then changed places), a
# hard link (only where it holds the file's text and refuses an existing
# name), and O_TMPFILE. Otherwise the error's name, or "ignored" where the
# call succeeded without doing what its flag asks.
sayOffers() {
  local m
  for m in $(printf '%s\n' "${!at[@]}" | LC_ALL=C sort); do
    printf '%-6s %-14s %s\n' $m "$(findmnt -no FSTYPE -T "${at[$m]}")" "$(python3 - "${at[$m]}" << 'PY'
import ctypes, errno, os, sys, tempfile
libc = ctypes.CDLL(None, use_errno=True)
NOREPLACE, EXCHANGE = 1, 2
d = tempfile.mkdtemp(prefix="offers.", dir=sys.argv[1])
a, b, c = (os.path.join(d, n) for n in "abc")
def make(path, text):
    with open(path, "w") as f:
        f.write(text)
def read(path):
    with open(path) as f:
        return f.read()
def rename2(x, y, flags):
    if libc.renameat2(-100, x.encode(), -100, y.encode(), flags) == 0:
        return 0
    return ctypes.get_errno()
def name(e):
    return errno.errorcode.get(e, str(e))
def noreplace():
    e = rename2(a, b, NOREPLACE)
    if e == 0:
        return "ignored"
    if e != errno.EEXIST:
        return name(e)
    e = rename2(a, c, NOREPLACE)
    if e:
        return name(e)
    os.rename(c, a)
    return "yes"
def exchange():
    e = rename2(a, b, EXCHANGE)
    if e:
        return name(e)
    return "yes" if read(a) == "b" and read(b) == "a" else "ignored"
def link():
    try:
        os.link(a, c)
    except OSError as e:
        return name(e.errno)
    try:
        os.link(a, b)
        return "replaces"
    except FileExistsError:
        pass
    except OSError as e:
        return name(e.errno)
    return "yes" if read(c) == read(a) else "other text"
def tmpfile():
    try:
        os.close(os.open(d, os.O_TMPFILE | os.O_WRONLY, 0o600))
        return "yes"
    except OSError as e:
        return name(e.errno)
make(a, "a"); make(b, "b")
said = ["noreplace " + noreplace()]
make(a, "a"); make(b, "b")
said.append("exchange " + exchange())
make(a, "a"); make(b, "b")
said += ["link " + link(), "tmpfile " + tmpfile()]
for n in os.listdir(d):
    os.unlink(os.path.join(d, n))
os.rmdir(d)
print(", ".join(said))
PY
)"
  done
}
sayOffers
[ -n "$probe" ] && exit 0

# RUNS quiet, then again while a loop drops the kernel's caches of names and
# inodes every 5 ms, as memory pressure would.
quietThenDropping() {
  "$1" quiet
  (while :; do echo 2 > /proc/sys/vm/drop_caches; sleep 0.005; done) &
  dropPid=$!
  "$1" drops
  stopDrops
}
# Each set of messages below this directory once, under its digest: its
# first lines past the banner and the progress lines.
sayMessages() {
  local e h
  for e in $(find . -name '*.err' -size +0 | LC_ALL=C sort); do
    echo "$(sha256sum < "$e" | cut -c1-8) $e"
  done | sort -u -k1,1 | while read -r h e; do
    echo "messages $h ($(wc -l < "$e") lines, e.g. ${e#./}):"
    sed -n '/^+++ \|^Written by\|^Home page:\|^Send change\|^---*$\|^\*\*\* \|^Beautifying \|^\[files: /!p' "$e" | head -4 | sed 's/^/  /'
  done
}

# writerRun RESULT BINARY MOUNT TRIAL ARGS...: one run of a writer trial
# (see --writer and --saves above) in a fresh directory. The writer
# (python3) says that it is ready, then watches the directory for the run's
# first hidden name: a holder once it opened the input, a saver before it
# touched it. The run's start and end are kept (RESULT.times) with the
# saver's own times (RESULT.saver), and each hidden name left, with what
# it holds (RESULT.hiddenN) and whether the messages name it
# (RESULT.hidden), before the messages' hidden names are written alike.
writerRun() {
  local out=$1 bin=$2 m=$3 trial=$4; shift 4
  local d; d=$(mktemp -d -p "${at[$m]}" w.XXXXXXXX) || return 1
  mkdir -p "$(dirname "$out")" "$d/t"
  printf 'class G {\n    void f(int a,int b) {\n        a = b; \n    }\n}\n' > "$d/t/a.java"
  # Read with cat, not cp: cp skips a file whose number changed as it was
  # copied, as it does on such a mount while caches are dropped.
  cat "$d/t/a.java" > "$out.original"
  sync
  case $trial in
    save-* | hold-*) holder "$d/t/a.java" "$trial" "$d.ready" "$d.ended" & ;;
    *) saver "$d/t/a.java" "$trial" "$d.ready" "$d.ended" "$out.saver" & ;;
  esac
  local w=$! h
  for _ in $(seq 500); do [ -e "$d.ready" ] && break; sleep 0.01; done
  date +%s.%N > "$out.times"
  (cd "$d" && "$bin" -quiet -overwrite "$@" t/a.java > "$out.out" 2> "$out.err"); echo $? > "$out.rc"
  date +%s.%N >> "$out.times"
  touch "$d.ended"; wait $w
  : > "$out.hidden"
  for h in $(ls -A "$d/t" | grep '^\.quirma-'); do
    cat "$d/t/$h" > "$out.hidden$(wc -l < "$out.hidden")"
    if grep -qF "$h" "$out.err"; then echo said; else echo unsaid; fi >> "$out.hidden"
  done
  sed -i 's/\.quirma-[0-9a-zA-Z-]*\.tmp/.quirma-<tmp>.tmp/g' "$out.err"
  [ -e "$d/t/a.java" ] && cat "$d/t/a.java" > "$out.input"
  [ -e "$d/t/a.java.quirma" ] && cat "$d/t/a.java.quirma" > "$out.backup"
  rm -rf "$d" "$d.ready" "$d.ended"
}
# holder INPUT TRIAL READY ENDED: a writer that holds the input open from
# before the run (save-0.1, save-0.3, hold-0.1, hold-run).
holder() {
  python3 - "$@" << 'PY'
import os, sys, time
path, trial, ready, ended = sys.argv[1:]
fd = os.open(path, os.O_RDWR)
open(ready, "w").close()
folder = os.path.dirname(path)
start = time.time()
while not any(n.startswith(".quirma-") for n in os.listdir(folder)):
    if os.path.exists(ended) or time.time() - start > 30:
        break
    time.sleep(0.002)
if trial == "hold-run":
    while not os.path.exists(ended):
        time.sleep(0.01)
else:
    time.sleep(0.3 if trial == "save-0.3" else 0.1)
    if trial.startswith("save"):
        os.pwrite(fd, b"#######", 0)
os.close(fd)
PY
}
# saver INPUT TRIAL READY ENDED LOG: a writer that opens nothing before its
# save, made at a moment drawn from --save-delay after the run's first
# hidden name appears: in place (inplace: opened with O_TRUNC and written
# whole), by a rename over the input of a file written beside it (rename;
# and rename-retry, which tries the rename again every 5 ms for up to 2 s
# while it is refused as busy, as an editor does against a share), or by
# appending a line (append: written at the end the open found, not with
# O_APPEND, whose open smbnetfs fails after 4 s with EIO, its session to
# the server then gone for half a minute). Each opens with O_CREAT, as an
# editor or a shell's >> does, so that a save into an empty name makes a
# file there. LOG gets the times (seconds since the epoch) of the first
# hidden name (0 where none was seen before the run ended), of the save's
# start and end, and "made" or the save's error.
saver() {
  python3 - "$@" "$work/writer.save" "$work/writer.line" "$saveDelay" << 'PY'
import errno, os, random, sys, time
path, trial, ready, ended, log, savefile, linefile, delays = sys.argv[1:]
with open(linefile if trial == "append" else savefile, "rb") as f:
    text = f.read()
folder = os.path.dirname(path)
delay = random.uniform(*map(float, delays.split(",")))
open(ready, "w").close()
start, seen = time.time(), 0.0
while True:
    if any(n.startswith(".quirma-") for n in os.listdir(folder)):
        seen = time.time()
        break
    if os.path.exists(ended) or time.time() - start > 30:
        break
    time.sleep(0.002)
time.sleep(delay)

def write(name, flags):
    fd = os.open(name, os.O_WRONLY | os.O_CREAT | flags, 0o644)
    try:
        if trial == "append":
            os.lseek(fd, 0, os.SEEK_END)
        view = memoryview(text)
        while view:
            view = view[os.write(fd, view):]
    finally:
        os.close(fd)

def rename(retry):
    side = path + ".saving"
    write(side, os.O_TRUNC)
    deadline = time.time() + 2
    while True:
        try:
            os.rename(side, path)
            return
        except OSError as e:
            if not retry or e.errno != errno.EBUSY or time.time() > deadline:
                raise
        time.sleep(0.005)

began = time.time()
try:
    if trial == "inplace":
        write(path, os.O_TRUNC)
    elif trial == "append":
        write(path, 0)
    else:
        rename(trial == "rename-retry")
    result = "made"
except OSError as e:
    result = errno.errorcode.get(e.errno, str(e.errno))
with open(log, "w") as f:
    f.write("%.6f %.6f %.6f %s\n" % (seen, began, time.time(), result))
PY
}
# What the file $1 holds of run $2's files: a save (a holder's: the
# original with its first 7 bytes '#'; a saver's: its text, or the original
# with its line appended), the original, the new text (the first binary's
# output of the original), the new text with the saver's line appended
# (new+save), that line alone (line), nothing, or other.
heldBy() {
  local f=$1 p=$2
  [ -e "$f" ] || { echo nothing; return; }
  if cmp -s "$f" "$p.original"; then echo original
  elif [ "$(head -c 7 "$f")" = '#######' ] && cmp -s <(tail -c +8 "$f") <(tail -c +8 "$p.original"); then echo save
  elif cmp -s "$f" "$work/writer.new"; then echo new
  elif cmp -s "$f" "$work/writer.save" || cmp -s "$f" <(cat "$p.original" "$work/writer.line"); then echo save
  elif cmp -s "$f" <(cat "$work/writer.new" "$work/writer.line"); then echo new+save
  elif cmp -s "$f" "$work/writer.line"; then echo line
  else echo other; fi
}
writerRuns() {  # MODE
  local mode=$1 m n i t k r
  for m in "${!at[@]}"; do
    [ "$m" = ext4 ] && continue
    for n in "${!bins[@]}"; do
      for t in "${writerTrialNames[@]}"; do
        for k in backup nobackup; do
          for ((i = 1; i <= runs; i++)); do
            r=$work/results/writer/$mode/$m/b$n/$t-$k/$i
            if [ $k = backup ]; then
              writerRun "$r" "${bins[n]}" $m $t
            else
              writerRun "$r" "${bins[n]}" $m $t -nobackup
            fi
          done
        done
      done
    done
  done
}
# holderOk P TRIAL-BACKUP REFUSED INPUT BACKUP: "ok" where run P of a
# holder's trial ended as it asks, else "NOT".
holderOk() {
  local p=$1 t=$2 refused=$3 input=$4 backup=$5 rc; rc=$(cat "$p.rc")
  case $t in
    # A save refused before the backup took its name leaves none.
    save*-backup) case "$refused $input $backup" in
                    "yes save original" | "yes save nothing") echo ok; return ;; esac ;;
    save*-nobackup) [ "$refused $input $backup" = "yes save nothing" ] && { echo ok; return; } ;;
    # The move aside's refusal, as builds before 2026-12 worded it too.
    hold-run-*) [ "$rc $input" = "1 original" ] &&
                  case "$(cat "$p.err")" in
                    "Failed to move 't/a.java' aside: device or resource busy; aborted." |\
                    "Failed to rename the new text to 't/a.java': device or resource busy; aborted.") ;;
                    *) false ;;
                  esac && { echo ok; return; } ;;
    hold*-backup) [ "$rc $input $backup" = "0 new original" ] && { echo ok; return; } ;;
    hold*-nobackup) [ "$rc $input $backup" = "0 new nothing" ] && { echo ok; return; } ;;
  esac
  echo NOT
}
# saveKept P INPUT BACKUP: whether run P's saver kept its save at the
# input's name (kept), lost it (LOST, and where it is: only in the backup,
# only at a hidden name, or an appended line alone at the name, made there
# while the name was empty) or could not make it (not made).
saveKept() {
  local p=$1 input=$2 backup=$3 made j
  made=$(cut -d' ' -f4 "$p.saver")
  if [ "$made" != made ]; then echo "not made ($made)"; return; fi
  case $input in
    save | new+save) echo kept; return ;;
    line) echo "LOST (the line alone at the name)"; return ;;
  esac
  case $backup in save | new+save) echo "LOST (only in the backup)"; return ;; esac
  for ((j = 0; j < $(wc -l < "$p.hidden"); j++)); do
    case $(heldBy "$p.hidden$j" "$p") in save | new+save) echo "LOST (only at a hidden name)"; return ;; esac
  done
  echo LOST
}
writerTrials() {
  local mode m b t p rc refused input backup verdict hidden j when
  printf 'class G {\n    void f(int a,int b) {\n        a = b; \n    }\n}\n' > "$work/writer.java"
  "${bins[0]}" -stdout "$work/writer.java" > "$work/writer.new" 2> /dev/null
  { echo '// saved by another program'; cat "$work/writer.java"; } > "$work/writer.save"
  echo '// appended by another program' > "$work/writer.line"
  quietThenDropping writerRuns
  cd "$work/results/writer"
  : > "$work/results/saves"
  for dir in $(find . -mindepth 4 -maxdepth 4 -type d | LC_ALL=C sort); do
    IFS=/ read -r _ mode m b t <<< "$dir"
    local line=
    for rc in "$dir"/*.rc; do
      p=${rc%.rc}
      # "yes" where the refusal is all the messages say.
      refused=no
      grep -qxF "Cannot write 't/a.java': it changed while it was beautified." "$p.err" && refused="yes, with more"
      [ "$(cat "$p.err")" = "Cannot write 't/a.java': it changed while it was beautified." ] && refused=yes
      input=$(heldBy "$p.input" "$p"); backup=$(heldBy "$p.backup" "$p")
      hidden="$(wc -l < "$p.hidden") hidden"
      if [ -s "$p.hidden" ]; then
        hidden+=" ($(grep -c unsaid "$p.hidden") unsaid, holding"
        for ((j = 0; j < $(wc -l < "$p.hidden"); j++)); do hidden+=" $(heldBy "$p.hidden$j" "$p")"; done
        hidden+=")"
      fi
      case $t in
        save-* | hold-*) verdict=$(holderOk "$p" "$t" "$refused" "$input" "$backup"); when= ;;
        *)
          verdict=$(saveKept "$p" "$input" "$backup")
          # A save begun before the run's end came while it ran.
          when=$(awk 'NR == FNR { if (FNR == 2) end = $1; next } { print ($2 < end ? "during" : "after") }' "$p.times" "$p.saver")
          echo "$m $b ${t%-*} $when $verdict" >> "$work/results/saves"
          when=", saved $when the run" ;;
      esac
      line+="$verdict: status $(cat "$rc"), refusal said $refused, a.java $input, backup $backup, $hidden$when, messages $(sha256sum < "$p.err" | cut -c1-8)"$'\n'
    done
    printf '%-22s %-6s %-3s %-5s: %s\n' "$t" "$m" "$b" "$mode" "$(sort <<< "${line%$'\n'}" | uniq -c | sed 's/^ *//' | paste -sd';')"
  done
  # One line per saver's trial, mount and binary, over both backups and
  # both modes.
  [ -s "$work/results/saves" ] && echo
  LC_ALL=C sort "$work/results/saves" | awk '
    function say() { if (key != "") printf "%-12s %-6s %s: %d runs, %d saves kept, %d lost (%d only in the backup, %d only at a hidden name), %d not made; %d saved during the run, %d of them lost\n", trial, m, b, runs, kept, lost, backup, hidden, unmade, during, duringLost }
    { k = $1 " " $2 " " $3 }
    k != key { say(); key = k; m = $1; b = $2; trial = $3; runs = kept = lost = backup = hidden = unmade = during = duringLost = 0 }
    { runs++; during += $4 == "during" }
    $5 == "kept" { kept++ }
    $5 == "LOST" { lost++; duringLost += $4 == "during"; backup += /only in the backup/; hidden += /only at a hidden/ }
    $5 == "not" { unmade++ }
    END { say() }'
  echo
  sayMessages
}

# signalDriver RESULT BINARY DIRECTORY WATCHED MOMENT SIGNAL ARGS...: runs
# BINARY ARGS... in DIRECTORY (with each signal's default action, and no
# core files) and sends it SIGNAL (a name such as INT, or none) at MOMENT:
# random:L (a moment drawn from 0 to L seconds after its start), hidden:N
# (as the k-th distinct hidden name appears in the comma-separated WATCHED
# folders of DIRECTORY, k drawn from 1 to N) or none. RESULT gets the run's
# messages, its status as a shell shows it (RESULT.rc), its length and the
# hidden names seen (RESULT.length), and when the signal went, or why it did
# not (RESULT.signal).
signalDriver() {
  python3 - "$@" << 'PY'
import os, random, resource, signal, subprocess, sys, time
out, binary, folder, watched, moment, name, *args = sys.argv[1:]
kind, _, value = moment.partition(":")
watched = [os.path.join(folder, w) for w in watched.split(",")]
at = random.uniform(0, float(value)) if kind == "random" else None
want = random.randint(1, int(value)) if kind == "hidden" else 0
number = getattr(signal, "SIG" + name) if name != "none" else None

def asFromAShell():
    # The run gets each signal's default action and no core file, as from
    # an interactive shell: a background job of a script ignores SIGINT
    # and SIGQUIT, one under nohup SIGHUP, and a run inherits that.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    for n in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
        signal.signal(n, signal.SIG_DFL)
    signal.pthread_sigmask(signal.SIG_SETMASK, [])

def hasEnded(pid):
    # A process that is ending (PF_EXITING) or ended but not yet waited for
    # takes the signal silently: that counts as ended before it.
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return fields[0] in "ZX" or int(fields[6]) & 0x4 != 0
    except OSError:
        return True

seen, said = set(), "not sent: the run ended before its moment"
with open(out + ".out", "wb") as o, open(out + ".err", "wb") as e:
    start = time.time()
    p = subprocess.Popen([binary] + args, cwd=folder, stdout=o, stderr=e, preexec_fn=asFromAShell)
    while p.poll() is None:
        due = at is not None and time.time() - start >= at
        if kind in ("hidden", "none"):
            for w in watched:
                try:
                    seen.update(n for n in os.listdir(w) if n.startswith(".quirma-"))
                except OSError:
                    pass
            due = kind == "hidden" and len(seen) >= want
        if due and number is not None:
            if hasEnded(p.pid):
                break
            os.kill(p.pid, number)
            said = "sent %.3f s after the start" % (time.time() - start)
            number = None
        if at is not None and number is not None:
            try:
                p.wait(timeout=max(0.0, at - (time.time() - start)))
            except subprocess.TimeoutExpired:
                pass
        else:
            time.sleep(0.001)
    try:
        status = p.wait(timeout=120)
    except subprocess.TimeoutExpired:
        p.kill()
        status = p.wait()
        said += ", hung and was killed"
    length = time.time() - start
if name == "none":
    said = "none"
with open(out + ".rc", "w") as f:
    f.write("%d\n" % (128 - status if status < 0 else status))
with open(out + ".length", "w") as f:
    f.write("%.3f %d\n" % (length, len(seen)))
with open(out + ".signal", "w") as f:
    f.write(said + "\n")
PY
}
# signalRun RESULT BINARY MOUNT SETUP MOMENT SIGNAL ARGS...: one run of a
# signal trial in a fresh directory: over the tree T (tree), or over
# t/a.java held open from before the run by a writer that lets go 0.1 s
# after the run's first hidden name appears (held). Afterwards RESULT.names
# says what each input's name holds (original, new, nothing or other) and,
# unless -nobackup, its backup; RESULT.hidden says of each hidden name left
# whether the messages name it.
signalRun() {
  local out=$1 bin=$2 m=$3 setup=$4 moment=$5 name=$6; shift 6
  local s=$work/signals d f h w= watched=T/d0,T/d1
  d=$(mktemp -d -p "${at[$m]}" w.XXXXXXXX) || return 1
  mkdir -p "$(dirname "$out")"
  if [ "$setup" = tree ]; then
    cp -r "$s/orig/T" "$d/"
  else
    mkdir "$d/t"; cat "$s/orig/t/a.java" > "$d/t/a.java"; watched=t
  fi
  sync
  if [ "$setup" = held ]; then
    holder "$d/t/a.java" hold-0.1 "$d.ready" "$d.ended" &
    w=$!
    for _ in $(seq 500); do [ -e "$d.ready" ] && break; sleep 0.01; done
  fi
  signalDriver "$out" "$bin" "$d" "$watched" "$moment" "$name" "$@"
  touch "$d.ended"; [ -n "$w" ] && wait $w
  while read -r f; do
    printf '%s %s' "$f" "$(whatIs "$d/$f" "$s/orig/$f" "$s/new/$f")"
    [[ " $* " == *" -nobackup "* ]] || printf ' %s' "$(whatIs "$d/$f.quirma" "$s/orig/$f" "$s/new/$f")"
    echo
  done < "$s/$setup.inputs" > "$out.names"
  : > "$out.hidden"
  for h in $(cd "$d" && find . -name '.quirma-*'); do
    if grep -qF "${h##*/}" "$out.err"; then echo "$h said"; else echo "$h unsaid"; fi >> "$out.hidden"
  done
  sed -i 's/\.quirma-[0-9a-zA-Z-]*\.tmp/.quirma-<tmp>.tmp/g' "$out.err"
  rm -rf "$d" "$d.ready" "$d.ended"
}
# whatIs FILE ORIGINAL NEW: what FILE holds.
whatIs() {
  if [ ! -e "$1" ]; then echo nothing
  elif cmp -s "$1" "$2"; then echo original
  elif cmp -s "$1" "$3"; then echo new
  else echo other; fi
}
signalRuns() {  # MODE
  local mode=$1 m n setup k sig moment i r c length seen
  for m in "${!at[@]}"; do
    [ "$m" = ext4 ] && continue
    for n in "${!bins[@]}"; do
      for setup in tree held; do
        for k in backup nobackup; do
          local args=(-quiet -overwrite) target=T
          [ $k = nobackup ] && args+=(-nobackup)
          [ $setup = held ] && target=t/a.java
          # Three runs without a signal give the length a moment is drawn
          # from (their median) and how many hidden names a run shows.
          r=$work/results/signals/$mode/$m/b$n/$setup-$k
          for c in 1 2 3; do
            signalRun "$r/none-none/$c" "${bins[n]}" $m $setup none none "${args[@]}" $target
          done
          length=$(cat "$r"/none-none/*.length | sort -n | sed -n 2p | cut -d' ' -f1)
          seen=$(cat "$r"/none-none/*.length | cut -d' ' -f2 | sort -n | tail -1)
          [ "$seen" -gt 0 ] || seen=1
          for sig in INT TERM HUP QUIT; do
            for moment in random:$length hidden:$seen; do
              for ((i = 1; i <= runs; i++)); do
                signalRun "$r/$sig-${moment%%:*}/$i" "${bins[n]}" $m $setup $moment $sig "${args[@]}" $target
              done
            done
          done
        done
      done
    done
  done
}
# signalOk P SIGNAL: "ok" where run P left each input's name holding its
# text, its backup (where one is asked and the name holds the new text)
# the original, named each hidden name left in its messages, and ended as
# the signal does, or 0, 1 or 2 where the signal did not come.
signalOk() {
  local p=$1 sig=$2 rc; rc=$(cat "$p.rc")
  awk '$2 != "original" && $2 != "new" || $2 == "new" && NF > 2 && $3 != "original" { bad = 1 } END { exit bad }' "$p.names" &&
    ! grep -q unsaid "$p.hidden" &&
    if grep -q '^sent' "$p.signal"; then [ "$rc" -eq $((128 + $(kill -l "$sig"))) ]; else [ "$rc" -le 2 ]; fi &&
    { echo ok; return; }
  echo NOT
}
signalTrials() {
  local s=$work/signals f mode m b t sm p rc line
  rm -rf "$s"; mkdir -p "$s/orig/T/d0" "$s/orig/T/d1" "$s/orig/t" "$s/new"
  for ((i = 1; i <= 20; i++)); do
    printf 'package p;\nclass C%d{int x;\nvoid f( int y ){if(y>0){x=y+%d;}\n}}\n' $i $i > "$s/orig/T/d$((i % 2))/C$i.java"
  done
  printf 'class G {\n    void f(int a,int b) {\n        a = b; \n    }\n}\n' > "$s/orig/t/a.java"
  (cd "$s/orig" && find T -name '*.java' | LC_ALL=C sort > ../tree.inputs && echo t/a.java > ../held.inputs)
  for f in $(cat "$s/tree.inputs" "$s/held.inputs"); do
    mkdir -p "$(dirname "$s/new/$f")"
    "${bins[0]}" -stdout "$s/orig/$f" > "$s/new/$f" 2> /dev/null
  done
  quietThenDropping signalRuns
  cd "$work/results/signals"
  : > "$work/results/signalled"
  for dir in $(find . -mindepth 5 -maxdepth 5 -type d | LC_ALL=C sort); do
    IFS=/ read -r _ mode m b t sm <<< "$dir"
    line=
    for rc in "$dir"/*.rc; do
      p=${rc%.rc}
      local verdict; verdict=$(signalOk "$p" "${sm%-*}")
      line+="$verdict: status $(cat "$rc") (signal $(sed 's/ [0-9.]* s after the start//' "$p.signal"))"
      line+=", names: $(awk '{ n[$2]++ } END { for (k in n) print n[k], k }' "$p.names" | LC_ALL=C sort | paste -sd,)"
      [[ $t == *-backup ]] && line+=", backups: $(awk '{ n[$3]++ } END { for (k in n) print n[k], k }' "$p.names" | LC_ALL=C sort | paste -sd,)"
      line+=", $(wc -l < "$p.hidden") hidden ($(grep -c unsaid "$p.hidden") unsaid), messages $(sha256sum < "$p.err" | cut -c1-8)"$'\n'
      [ "$sm" = none-none ] || echo "$m $b $t ${sm%-*} $verdict $(awk '$2 == "nothing"' "$p.names" | wc -l) $(grep -c unsaid "$p.hidden")" >> "$work/results/signalled"
    done
    printf '%-14s %-11s %-6s %-3s %-5s: %s\n' "$t" "$sm" "$m" "$b" "$mode" "$(sort <<< "${line%$'\n'}" | uniq -c | sed 's/^ *//' | paste -sd';')"
  done
  # One line per setup, signal, mount and binary, over both moments and
  # both modes.
  echo
  LC_ALL=C sort "$work/results/signalled" | awk '
    function say() { if (key != "") printf "%-14s %-4s %-6s %s: %d runs, %d ok; %d left a name empty, %d left a hidden name unsaid\n", t, sig, m, b, runs, ok, empty, unsaid }
    { k = $1 " " $2 " " $3 " " $4 }
    k != key { say(); key = k; m = $1; b = $2; t = $3; sig = $4; runs = ok = empty = unsaid = 0 }
    { runs++; ok += $5 == "ok"; empty += $6 > 0; unsaid += $7 > 0 }
    END { say() }'
  echo
  sayMessages
}

writerTrialNames=()
[ -n "$writer" ] && writerTrialNames+=(save-0.1 save-0.3 hold-0.1 hold-run)
[ -n "$saves" ] && writerTrialNames+=(inplace rename rename-retry append)
if [ ${#writerTrialNames[@]} -gt 0 ] || [ -n "$signals" ]; then
  rm -rf "$work/results"; mkdir -p "$work/results"
  for n in "${!bins[@]}"; do echo "b$n: ${bins[n]}"; done
  [ ${#writerTrialNames[@]} -gt 0 ] && writerTrials
  [ -n "$signals" ] && signalTrials
  echo
  echo "took $((SECONDS - started)) s"
  exit 0
fi

# Generated inputs (gen), inputs whose new texts have their size (same),
# and with --corpus, the corpus's inputs of that kind (corpus).
src=$work/src
rm -rf "$src"; mkdir -p "$src/gen/E" "$src/same/E" "$src/corpus" "$src/foo"
for ((i = 1; i <= files; i++)); do
  mkdir -p "$src/gen/E/d$((i % 10))"
  printf 'package p;\nclass C%d{int x;\nvoid f( int y ){if(y>0){x=y+%d;}\n}}\n' $i $i > "$src/gen/E/d$((i % 10))/C$i.java"
done

# costRun RESULT BINARY MOUNT ARGS...: the wall-clock time of one run of
# BINARY ARGS... E over a fresh copy of the cost tree (put on the disk
# before the clock starts), as hyperfine measures it, and its status
# (RESULT.time).
costRun() {
  local out=$1 bin=$2 m=$3; shift 3
  local d; d=$(mktemp -d -p "${at[$m]}" w.XXXXXXXX) || return 1
  mkdir -p "$(dirname "$out")" "$d/E"
  cp -r "$costTree/." "$d/E/"
  sync
  (cd "$d" && hyperfine -N -i --runs 1 --style none --export-json "$out.json" "$bin $* E") > /dev/null 2>&1
  python3 -c 'import json, sys; r = json.load(open(sys.argv[1]))["results"][0]; print("%.4f %d" % (r["times"][0], r["exit_codes"][0]))' "$out.json" > "$out.time"
  rm -rf "$d"
}
# The cost trials: each round times -overwrite, then -overwrite -nobackup,
# each binary in turn (A B A B ...), on each mount; then per mount and mode
# each binary's median, fastest and slowest run, and against the first
# binary its median and its rounds' own ratios.
costTrials() {
  local m i mode n
  for m in $(printf '%s\n' "${!at[@]}" | LC_ALL=C sort); do
    for ((i = 1; i <= runs; i++)); do
      for mode in overwrite nobackup; do
        for n in "${!bins[@]}"; do
          if [ $mode = overwrite ]; then
            costRun "$work/results/cost/$m/$mode/b$n/$i" "${bins[n]}" $m -quiet -overwrite
          else
            costRun "$work/results/cost/$m/$mode/b$n/$i" "${bins[n]}" $m -quiet -overwrite -nobackup
          fi
        done
      done
    done
  done
  cd "$work/results/cost"
  # Per mount and mode, one line per round: its number, then each binary's
  # time and status.
  for m in $(ls | LC_ALL=C sort); do
    for mode in overwrite nobackup; do
      for ((i = 1; i <= runs; i++)); do
        echo "$m $mode $i $(for n in "${!bins[@]}"; do cat $m/$mode/b$n/$i.time; done | paste -sd' ')"
      done
    done
  done | awk -v binaries=${#bins[@]} '
    function median(a, k,   n, x, i, j) {
      n = 0; for (i in a) x[++n] = a[i]
      for (i = 2; i <= n; i++) for (j = i; j > 1 && x[j - 1] > x[j]; j--) { k = x[j]; x[j] = x[j - 1]; x[j - 1] = k }
      lo = x[1]; hi = x[n]; q1 = x[int((n + 3) / 4)]; q3 = x[n + 1 - int((n + 3) / 4)]
      return n % 2 ? x[(n + 1) / 2] : (x[n / 2] + x[n / 2 + 1]) / 2
    }
    function say(   n, t, r, i, base) {
      for (n = 0; n < binaries; n++) {
        delete t; delete r; bad = 0
        for (i = 1; i <= rounds; i++) {
          t[i] = time[i, n]; r[i] = time[i, n] / time[i, 0]
          bad += status[i, n] != 0 && status[i, n] != 2
        }
        med = median(t); if (n == 0) base = med
        printf "%-6s -overwrite%-10s b%d: %d runs, median %.3f s (%.3f to %.3f)%s", key1, (key2 == "nobackup" ? " -nobackup" : ""), n, rounds, med, lo, hi, (bad ? ", " bad " failed" : "")
        if (n > 0) {
          printf ", %.3f of b0", med / base
          med = median(r); printf "; its rounds against b0'"'"'s: median %.3f (half within %.3f to %.3f)", med, q1, q3
        }
        printf "\n"
      }
    }
    $1 " " $2 != key { if (key != "") say(); key = $1 " " $2; key1 = $1; key2 = $2; rounds = 0 }
    { rounds++; for (n = 0; n < binaries; n++) { time[rounds, n] = $(4 + 2 * n); status[rounds, n] = $(5 + 2 * n) } }
    END { say() }'
}
if [ -n "$cost" ]; then
  costTree=$src/gen/E
  [ -n "$corpus" ] && costTree=$corpus
  rm -rf "$work/results"; mkdir -p "$work/results"
  for n in "${!bins[@]}"; do echo "b$n: ${bins[n]}"; done
  echo "tree: $costTree ($(find "$costTree" -name '*.java' | wc -l) .java files), $runs rounds"
  costTrials
  echo
  echo "took $((SECONDS - started)) s"
  exit 0
fi

# Indents of 2 grow to 4 while as many blanks end the lines, or a blank moves.
printf 'class A {\n  int x;  \n}\n' > "$src/same/E/S1.java"
printf 'class B {\n int y;   \n}\n' > "$src/same/E/S2.java"
printf 'class C {\n    int x=1;  \n}\n' > "$src/same/E/S3.java"
printf 'class D {\n    int x =1; \n}\n' > "$src/same/E/S4.java"
printf 'class E {\r\n  int x;  \r\n}\r\n' > "$src/same/E/S5.java"
printf 'package p;\n\nclass F {\n  int a;  \n\n  void f() {  \n      a = 1;  \n  }  \n}\n' > "$src/same/E/S6.java"
printf 'class G {\n    void f(int a,int b) {\n        a = b; \n    }\n}\n' > "$src/same/E/S7.java"
if [ -n "$corpus" ]; then
  # The first binary's new texts of the whole corpus, and the inputs of
  # their size that they change; files of one name keep the first.
  rm -rf "$work/scan"; mkdir -p "$work/scan" "$src/corpus/E/c"
  ln -s "$corpus" "$work/scan/c"
  (cd "$work/scan" && "${bins[0]}" -quiet -outdir=out c > /dev/null 2>&1
    { find -L c -name '*.java' -printf '%s %p\n'; (cd out && find c -name '*.java' -printf '%s %p\n'); } |
      LC_ALL=C sort | uniq -d | cut -d' ' -f2- > sized
    diff <(xargs -rd '\n' sha256sum < sized) <(cd out && xargs -rd '\n' sha256sum < ../sized) |
      sed -n 's/^< [0-9a-f]*  //p' | while IFS= read -r p; do
        [ -e "$src/corpus/E/c/${p##*/}" ] || cp "$p" "$src/corpus/E/c/"
      done)
  echo "corpus: $(ls "$src/corpus/E/c" | wc -l) files of $corpus keep their size"
fi
printf 'class foo{int x;\nvoid f( ){x=1;}}\n' > "$src/foo/foo.java"
for f in "$src"/same/E/S*.java; do
  "${bins[0]}" -stdout "$f" > "$work/new.java" 2> /dev/null
  [ "$(stat -c %s "$work/new.java")" = "$(stat -c %s "$f")" ] && ! cmp -s "$work/new.java" "$f" ||
    echo "trial_mounts: warning: ${bins[0]} does not give ${f##*/} another text of its size" >&2
done
rm -f "$work/new.java"
# Each setup copies its sources in order, the same-size inputs last.
declare -A sources=([setTree]="gen corpus same" [setSame]="same" [setFoo]="foo")
setTree() { cp -r "$src/gen/." "$src/corpus/." "$1/" && cp -r "$src/same/." "$1/"; }
setSame() { cp -r "$src/same/." "$1/"; }
setFoo() { cp "$src/foo/foo.java" "$1/" && [ "$(ls "$1")" = foo.java ]; }

# lostOriginals SUMS MOUNT SETUP ARGS...: how many of the setup's inputs no
# file of the run's SUMS holds as they were copied in: the backup
# <name>.<outext> where there is one, else the input unless -nobackup.
# Names are compared folded on the mounts that fold them.
for t in gen corpus same foo; do
  (cd "$src/$t" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0r sha256sum) > "$src/$t.sums"
done
lostOriginals() {
  local sums=$1 m=$2 setup=$3 ext=quirma backups=1 fold= a s; shift 3
  for a; do
    case $a in -outext=*) ext=${a#-outext=} ;; -nobackup) backups= ;; esac
  done
  case $m in exfat | sshfsx | smbci) fold=1 ;; esac
  awk -v ext="$ext" -v backups="$backups" -v fold="$fold" '
    function key(name) { return fold ? tolower(name) : name }
    FILENAME == ARGV[1] { held[key(substr($0, 67))] = $1; next }
    { name = substr($0, 67); backup = key(name "." ext)
      if (backup in held) lost += held[backup] != $1
      else if (backups) lost += held[key(name)] != $1 }
    END { print lost + 0 }' "$sums" $(for s in ${sources[$setup]}; do echo "$src/$s.sums"; done)
}

# runOne RESULT BINARY MOUNT SETUP ARGS...: a fresh directory each run (sshfs
# keeps attributes by spelling, so a name used again may show a file gone).
runOne() {
  local out=$1 bin=$2 m=$3 setup=$4; shift 4
  local d; d=$(mktemp -d -p "${at[$m]}" w.XXXXXXXX) || return 1
  mkdir -p "$(dirname "$out")"
  $setup "$d" || echo "setup failed" > "$out.setup"
  sync
  (cd "$d" && "$bin" "$@" > "$out.out" 2> "$out.err"); echo $? > "$out.rc"
  sed -i 's/time: [0-9]*s/time: Ns/; s/\.quirma-[0-9a-zA-Z-]*\.tmp/.quirma-<tmp>.tmp/g' "$out.err" "$out.out"
  (cd "$d" && find . -mindepth 1 -printf '%y %p\n' | LC_ALL=C sort > "$out.names" &&
     find . -type f -print0 | LC_ALL=C sort -z | xargs -0r sha256sum > "$out.sums" &&
     find . -name '.quirma-*' > "$out.hidden")
  lostOriginals "$out.sums" $m $setup "$@" > "$out.lost"
  rm -rf "$d"
}
trials() {  # MODE
  local mode=$1 m b n i t0
  for m in "${!at[@]}"; do
    t0=$SECONDS
    for n in "${!bins[@]}"; do
      b=${bins[n]}; r=$work/results/$mode/$m/b$n
      for ((i = 1; i <= runs; i++)); do
        runOne "$r/twice/$i" "$b" $m setTree -quiet -overwrite E ./E
        runOne "$r/twice-nobackup/$i" "$b" $m setTree -quiet -overwrite -nobackup E ./E
        runOne "$r/twice-small/$i" "$b" $m setSame -quiet -overwrite E ./E
        runOne "$r/twice-small-nobackup/$i" "$b" $m setSame -quiet -overwrite -nobackup E ./E
        runOne "$r/file/$i" "$b" $m setSame -quiet -overwrite E E/S7.java
        runOne "$r/file-nobackup/$i" "$b" $m setSame -quiet -overwrite -nobackup E E/S7.java
        runOne "$r/dotdot/$i" "$b" $m setSame -quiet -overwrite E/S1.java E/../E/S1.java
        runOne "$r/dotdot-nobackup/$i" "$b" $m setSame -quiet -overwrite -nobackup E/S1.java E/../E/S1.java
        runOne "$r/overwrite/$i" "$b" $m setTree -quiet -overwrite E
        runOne "$r/outdir/$i" "$b" $m setTree -quiet -outdir=out E
        case $m in exfat | sshfsx | smbci)
          runOne "$r/spelling/$i" "$b" $m setFoo -overwrite Foo.java foo.java
          runOne "$r/spelling-nobackup/$i" "$b" $m setFoo -overwrite -nobackup Foo.java foo.java
          runOne "$r/spelling-outext/$i" "$b" $m setFoo -overwrite -outext=.b Foo.java FOO.java ;;
        esac
      done
    done
    echo "$m $mode $((SECONDS - t0)) s" >> "$work/results/times"
  done
}
rm -rf "$work/results"; mkdir -p "$work/results"
for n in "${!bins[@]}"; do echo "b$n: ${bins[n]}"; done
quietThenDropping trials

# One line per trial, mount, binary and mode: each distinct outcome, with
# how many of its files differ from the first quiet run on ext4 of that
# binary and how many originals are lost.
cd "$work/results"
for dir in $(find . -mindepth 4 -maxdepth 4 -type d | LC_ALL=C sort -t/ -k5,5 -k3,3 -k4,4 -k2,2); do
  IFS=/ read -r _ mode m b t <<< "$dir"
  ref=quiet/ext4/$b/$t/1
  line=
  for rc in "$dir"/*.rc; do
    p=${rc%.rc}
    sig="status $(cat "$rc"), $(wc -l < "$p.err") lines on stderr, $(wc -l < "$p.hidden") hidden"
    [ -e "$p.setup" ] && sig+=", setup failed"
    case $t in spelling*) sig+=", files $(awk '{print $2}' "$p.sums" | tr '\n' ' ')" ;;
      *) sig+=", $(diff "$p.sums" "$ref.sums" | grep -c '^<') files differ from ext4" ;; esac
    sig+=", $(cat "$p.lost") originals lost"
    sig+=", messages $(sha256sum < "$p.err" | cut -c1-8)"
    line+="$sig"$'\n'
  done
  printf '%-20s %-6s %-3s %-5s: %s\n' "$t" "$m" "$b" "$mode" "$(sort <<< "${line%$'\n'}" | uniq -c | sed 's/^ *//' | paste -sd';')"
done
echo
sayMessages
echo
echo "took $((SECONDS - started)) s; per mount and mode: $(LC_ALL=C sort times | paste -sd, | sed 's/,/, /g')"
