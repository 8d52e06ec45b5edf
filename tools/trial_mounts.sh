#!/bin/bash
# Runs -overwrite over real FUSE mounts whose servers number each name
# themselves (exFAT's FUSE server, sshfs), once with a quiet page cache and
# once while the kernel's caches are dropped every 5 ms, and tells where the
# status, the messages or the files differ from the same run on the
# machine's own disk.
#
#   bash tools/trial_mounts.sh [--files N] [--runs N] WORK BINARY...
#
# Needs root, /dev/fuse, a free loop device, mkfs.exfat and mount.exfat-fuse
# (exfatprogs, exfat-fuse), sshd and sshfs (openssh-server, sshfs); stops
# with status 77 where one is missing. WORK (on the machine's disk) holds
# the exFAT image, the ssh keys, the backing directories and the results;
# every mount, the loop device, sshd and the cache-dropping loop are undone
# on exit. Trials, each over a fresh copy: one tree named twice (E ./E, with
# and without -nobackup), a plain -overwrite and an -outdir run over N
# generated classes (default 2000, in 10 folders), and three spellings of
# one file (Foo.java foo.java; -nobackup; -outext=.b Foo.java FOO.java) run
# --runs times (default 5) on the case-insensitive mounts. Each BINARY must
# have its ruz.cfg beside it. Prints one line per trial, mount, binary and
# mode with each distinct outcome (status, lines on stderr, hidden names
# left, files differing from the disk's run) and how many runs gave it;
# results/ under WORK keeps each run's messages and file digests.
set -u
files=2000
runs=5
while [ $# -gt 0 ]; do
  case $1 in
    --files) files=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || { echo "usage: $0 [--files N] [--runs N] WORK BINARY..." >&2; exit 2; }
skip() { echo "trial_mounts: skipped: $*" >&2; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root"
[ -c /dev/fuse ] || skip "no /dev/fuse"
for t in mkfs.exfat mount.exfat-fuse losetup sshfs /usr/sbin/sshd ssh-keygen; do
  command -v $t > /dev/null || skip "no $t"
done
mkdir -p "$1"
work=$(realpath -e "$1"); shift
bins=()
for b in "$@"; do bins+=("$(realpath -e "$b")"); done

loop= sshdPid= dropPid=
mounts=()
stopDrops() { if [ -n "$dropPid" ]; then kill "$dropPid" 2> /dev/null; wait "$dropPid" 2> /dev/null; dropPid=; fi; }
cleanUp() {
  stopDrops
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount "${mounts[i]}" 2> /dev/null || umount -l "${mounts[i]}"; done
  [ -n "$sshdPid" ] && kill "$sshdPid" 2> /dev/null
  [ -n "$loop" ] && losetup -d "$loop"
}
trap cleanUp EXIT
trap 'exit 130' INT TERM

# The mounts: ext4 is a directory on the machine's disk, the reference.
mkdir -p "$work/ext4" "$work/sshback" "$work/mnt/exfat" "$work/mnt/sshfs" "$work/mnt/sshfsx" "$work/ssh"
rm -f "$work/exfat.img"; truncate -s 1G "$work/exfat.img"
mkfs.exfat "$work/exfat.img" > /dev/null || skip "mkfs.exfat failed"
loop=$(losetup -f --show "$work/exfat.img") || skip "no loop device"
mount.exfat-fuse "$loop" "$work/mnt/exfat" || skip "mount.exfat-fuse failed"
mounts+=("$work/mnt/exfat")
mkdir -p "$work/mnt/exfat/sshback"
s=$work/ssh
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
/usr/sbin/sshd -f "$s/sshd_config" -E "$s/sshd.log" || skip "sshd did not start"
for _ in $(seq 50); do [ -s "$s/sshd.pid" ] && break; sleep 0.1; done
sshdPid=$(cat "$s/sshd.pid")
sshOpts=(-p "$port" -o "IdentityFile=$s/clientkey,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null")
sshfs "${sshOpts[@]}" "root@127.0.0.1:$work/sshback" "$work/mnt/sshfs" || skip "sshfs failed"
mounts+=("$work/mnt/sshfs")
sshfs "${sshOpts[@]}" "root@127.0.0.1:$work/mnt/exfat/sshback" "$work/mnt/sshfsx" || skip "sshfs failed"
mounts+=("$work/mnt/sshfsx")
declare -A at=([ext4]=$work/ext4 [exfat]=$work/mnt/exfat [sshfs]=$work/mnt/sshfs [sshfsx]=$work/mnt/sshfsx)

# Generated inputs: N small classes in 10 folders, each changed by the rules.
src=$work/src
rm -rf "$src"; mkdir -p "$src/E"
for ((i = 1; i <= files; i++)); do
  mkdir -p "$src/E/d$((i % 10))"
  printf 'package p;\nclass C%d{int x;\nvoid f( int y ){if(y>0){x=y+%d;}\n}}\n' $i $i > "$src/E/d$((i % 10))/C$i.java"
done
setTree() { cp -r "$src/E" "$1/E"; }
setFoo() { printf 'class foo{int x;\nvoid f( ){x=1;}}\n' > "$1/foo.java" && [ "$(ls "$1")" = foo.java ]; }

# runOne RESULT BINARY MOUNT SETUP ARGS...: a fresh directory each run (sshfs
# keeps attributes by spelling, so a name used again may show a file gone).
runOne() {
  local out=$1 bin=$2 m=$3 setup=$4; shift 4
  local d; d=$(mktemp -d -p "${at[$m]}" w.XXXXXXXX) || return 1
  mkdir -p "$(dirname "$out")"
  $setup "$d" || echo "setup failed" > "$out.setup"
  sync
  (cd "$d" && "$bin" "$@" > "$out.out" 2> "$out.err"); echo $? > "$out.rc"
  sed -i 's/time: [0-9]*s/time: Ns/' "$out.err" "$out.out"
  (cd "$d" && find . -mindepth 1 -printf '%y %p\n' | LC_ALL=C sort > "$out.names" &&
     find . -type f -print0 | LC_ALL=C sort -z | xargs -0r sha256sum > "$out.sums" &&
     find . -name '.quirma-*' > "$out.hidden")
  rm -rf "$d"
}
trials() {  # MODE
  local mode=$1 m b n i
  for m in "${!at[@]}"; do
    for n in "${!bins[@]}"; do
      b=${bins[n]}; r=$work/results/$mode/$m/b$n
      runOne "$r/twice/1" "$b" $m setTree -quiet -overwrite E ./E
      runOne "$r/twice-nobackup/1" "$b" $m setTree -quiet -overwrite -nobackup E ./E
      runOne "$r/overwrite/1" "$b" $m setTree -quiet -overwrite E
      runOne "$r/outdir/1" "$b" $m setTree -quiet -outdir=out E
      case $m in exfat | sshfsx)
        for ((i = 1; i <= runs; i++)); do
          runOne "$r/spelling/$i" "$b" $m setFoo -overwrite Foo.java foo.java
          runOne "$r/spelling-nobackup/$i" "$b" $m setFoo -overwrite -nobackup Foo.java foo.java
          runOne "$r/spelling-outext/$i" "$b" $m setFoo -overwrite -outext=.b Foo.java FOO.java
        done ;;
      esac
    done
  done
}
rm -rf "$work/results"
for n in "${!bins[@]}"; do echo "b$n: ${bins[n]}"; done
trials quiet
(while :; do echo 2 > /proc/sys/vm/drop_caches; sleep 0.005; done) &
dropPid=$!
trials drops
stopDrops

# One line per trial, mount, binary and mode: each distinct outcome, with
# how many of its files differ from the quiet run on ext4 of that binary.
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
    sig+=", messages $(cat "$p.err" | sha256sum | cut -c1-8)"
    line+="$sig"$'\n'
  done
  printf '%-18s %-6s %-3s %-5s: %s\n' "$t" "$m" "$b" "$mode" "$(sort <<< "${line%$'\n'}" | uniq -c | sed 's/^ *//' | paste -sd';')"
done
