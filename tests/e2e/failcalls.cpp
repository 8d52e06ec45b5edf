// Preloaded into the program by tests to make file-system calls fail or the
// process die at a chosen point, as a full disk, a file system without hard
// links or a kill would:
//   QUIRMA_FAIL_LINK=1       link and linkat fail with EPERM, and unnamed
//                            files (O_TMPFILE) are not offered (EOPNOTSUPP),
//                            as on a file system without hard links;
//                            =ERRNO, an errno value's name (EACCES, EIO,
//                            ...): the same, the links failing with that
//                            value, as sshfs whose server keeps its files on
//                            exFAT answers a link "permission denied";
//   QUIRMA_NO_TMPFILE=1      unnamed files alone are not offered, as on NFS
//                            or where the file system's server offers none;
//   QUIRMA_KILL_AT=CALL:N    the process is killed (SIGKILL) as it makes the
//                            Nth call of CALL (rename, renameat2, linkat,
//                            syncfs, fsync, fchown or remove), before the
//                            call;
//   QUIRMA_SIGNAL_AT=SIG:CALL:N  the signal SIG, named without its "SIG"
//                            (INT, TERM, HUP, QUIT, ...), is sent to the
//                            process, as a user's kill sends it, just before
//                            the Nth call of CALL: rename, renameat2,
//                            linkat, remove, fsync, syncfs, open (an open
//                            for writing, of a named or an unnamed file) or
//                            write (a write through a stream, fwrite, to a
//                            file other than the standard streams) or
//                            readdir (a read of any directory's entries);
//                            several, separated by commas, each counting the
//                            calls of its own CALL;
//   QUIRMA_EINTR_AT_SIGNAL=1  the call before which QUIRMA_SIGNAL_AT sends
//                            its signal, where it is a rename, renameat2,
//                            linkat or remove, answers EINTR and is not
//                            made, as a FUSE or network server answers a
//                            request that the signal interrupted; =done: it
//                            is made, and answers EINTR all the same, as a
//                            server that made it but whose answer was cut;
//   QUIRMA_FAIL_READ=N       read and pread fail with EIO from the Nth read
//                            of a file whose name ends in ".java" on (other
//                            reads, such as the collector's, do not count);
//                            N-M: from the Nth to the Mth only;
//   QUIRMA_FAIL_READ_OF=END  QUIRMA_FAIL_READ counts the reads of files whose
//                            name ends in END instead (a list or
//                            configuration file);
//   QUIRMA_FAIL_READ_TEMPORARY=N  read and pread of a file open at a
//                            temporary name (.quirma-...) fail with EIO from
//                            the Nth such read on, counted together (N-M: the
//                            Nth to the Mth), as reads of what the program
//                            left at a hidden name that a FUSE or network
//                            server fails;
//   QUIRMA_FAIL_READLINK_TEMPORARY=N  readlink and readlinkat of a temporary
//                            name (.quirma-...) fail with EIO from the Nth
//                            such call on, counted together (N-M: the Nth
//                            to the Mth), as a read of a symbolic link that
//                            the program moved or copied to a hidden name
//                            that a FUSE or network server fails;
//   QUIRMA_CUT_WHILE_READ=NAME:N  the file NAME (its absolute name, as the
//                            system gives it) is cut to its first N bytes
//                            just before the first read of it, and once
//                            that descriptor reads its end, put back as tar
//                            -x would put back an older version of it: a
//                            new file at NAME, of its size, permissions and
//                            modification time as they were, its first N
//                            bytes as they were and the rest '#';
//   QUIRMA_SHORT_READ=NAME:K  the first read of the descriptor that opens
//                            NAME (spelled as the program spells it; "<tmp>":
//                            any temporary name) for reading for the Kth
//                            time gives no bytes, as where NAME was cut
//                            between a look at its status and that read,
//                            and put back since; NAME itself stays as it is;
//   QUIRMA_FAIL_READDIR=D:N  readdir fails with EIO at the Nth call for a
//                            directory whose last name is D (1: its first);
//   QUIRMA_FAIL_FCHMOD=1     fchmod fails with EPERM, as on file systems
//                            without Unix permissions;
//   QUIRMA_FAIL_FCHMOD_AT=N  the Nth call of fchmod alone fails with EPERM;
//   QUIRMA_FAIL_FCHOWN=1     fchown fails with EPERM, as for a process that
//                            may not give files away; =owner: a call that
//                            would change the file's owner fails, as where
//                            the group may be given but not the owner;
//                            =group: one that would change its group fails;
//   QUIRMA_FAIL_FSYNC=N      the Nth call of fsync fails with EIO;
//   QUIRMA_FAIL_STAT=PATH:N  stat and lstat of PATH, spelled as the program
//                            spells it, fail with EIO from the Nth call on;
//                            PATH:N-M from the Nth to the Mth call only;
//   QUIRMA_FAIL_STAT_TEMPORARY=N  the same for every temporary name
//                            (.quirma-...), counted together; N-M as above;
//   QUIRMA_FAIL_STAT_RENAMED=1  stat and lstat of a temporary name that a
//                            rename that succeeded had as its source fail
//                            with EIO, as a look at a rename's source after
//                            it that a FUSE or NFS server fails;
//   QUIRMA_REPLACE_AT_LINK=PATH:N  PATH, spelled as the program spells it,
//                            is replaced by a new file (text "class Swapped
//                            {}\n") just before the Nth link made of it
//                            (linkat), as by a save between a look at it
//                            and the link;
//   QUIRMA_REPLACE_AT_OPEN=PATH:KIND
//                            the first open of PATH for reading finds it
//                            replaced: by a FIFO (KIND "fifo"; the process
//                            is then stopped by an alarm after 5 s rather
//                            than wait for ever) or by a new file (KIND
//                            "file", text "class Swapped {}\n"); or PATH is
//                            so replaced by a new file right after that open
//                            (KIND "after"); or PATH is saved just before it,
//                            in place, a line appended (KIND "append"), or by
//                            a new file of its size and modification time
//                            (KIND "tar" or "replace", as HOW says for
//                            QUIRMA_SAVE_AT_NAMING);
//   QUIRMA_REMOVE_AT_OPEN=PATH:N  PATH, spelled as the program spells it, is
//                            removed just before its Nth open for reading, as
//                            by someone deleting it between a look at it and
//                            that open;
//   QUIRMA_FAIL_SYNCFS=N     the Nth call of syncfs fails with EIO;
//   QUIRMA_FAIL_RENAME=N     the Nth call of rename fails with EIO; N-M:
//                            the Nth to the Mth;
//   QUIRMA_FAIL_REMOVE=N     the Nth removal (remove) of a temporary name
//                            (.quirma-...) fails with EIO; N-M: the Nth to
//                            the Mth;
//   QUIRMA_REMOVE_TEMPORARY_AT_OPEN=N  the Nth open for reading of a
//                            temporary name (.quirma-...) finds it removed
//                            just before, as by someone clearing hidden
//                            files;
//   QUIRMA_REMOVE_TEMPORARY_AT_STAT=N  the Nth stat or lstat of a temporary
//                            name (.quirma-...) finds it removed just before,
//                            the same way;
//   QUIRMA_REPLACE_TEMPORARY_AT_STAT=N  the Nth stat or lstat of a temporary
//                            name finds another file put there just before,
//                            of the same size, permissions and modification
//                            time, its first byte changed to '#', as another
//                            process that took the name would leave it;
//   QUIRMA_NO_EXCHANGE=1     renameat2 offers no RENAME_EXCHANGE (EINVAL), as
//                            on many file systems;
//   QUIRMA_NO_NOREPLACE=1    renameat2 offers no RENAME_NOREPLACE (EINVAL),
//                            as smbnetfs, sshfs and exFAT's FUSE server;
//   QUIRMA_FAIL_EXCHANGE=N   the Nth call of renameat2 fails with EIO; N-M:
//                            the Nth to the Mth;
//   QUIRMA_SAVE_AT_NAMING=NAME:HOW  the file NAME is saved again as the first
//                            unnamed file is given a name (linkat of
//                            /proc/self/fd/N), as an editor saving during the
//                            run does: in place (HOW "append": a line is
//                            appended; "same": as many bytes, the first one
//                            changed to '#'; "resize": a byte 10 appended
//                            and the modification time set back, so that
//                            only the size tells), or by renaming a new file
//                            over it (HOW "rename": the text plus a line;
//                            HOW "reused": the same, made as a file that
//                            took the inode number of the last file the
//                            program removed, or renamed another name over,
//                            by its last name: files are made beside NAME
//                            until one gets that number, at most 20000, the
//                            others removed again, as a file system that
//                            gives a freed number to the next file made
//                            (ext4) may give it at once; where none gets it,
//                            "QUIRMA_SAVE: no new file took the freed
//                            number" is said on standard error and the save
//                            is made all the same; HOW "renewed": NAME is
//                            removed first, and the new file made so takes
//                            the number NAME had, as a tool that deletes a
//                            file and writes it anew leaves it on ext4; HOW
//                            "renewed-same": the same, of as many bytes as
//                            NAME, the first one changed to '#');
//                            or NAME is removed (HOW "delete"); or its
//                            rights are changed, as chmod, chown or chgrp
//                            do: the permissions 0600 alone (HOW "chmod"),
//                            its permissions and the set-group-id bit (HOW
//                            "setgid"), the owner 4321 (HOW "chown") or the
//                            group 4321 (HOW "chgrp"); or it is given a
//                            second name, NAME.keep, a hard link (HOW
//                            "link"), as a tool that keeps a version so
//                            does; HOW
//                            "same-second" is "same" with the modification
//                            time set back to the nanosecond, as a save
//                            within one second leaves it where times are
//                            whole seconds, and as a save in place that
//                            keeps size and time leaves it anywhere (only
//                            its change time and bytes tell); HOW "tar" and
//                            "replace" put a new file at NAME, of as many
//                            bytes, the first one changed to '#', of NAME's
//                            permissions and with the modification time NAME
//                            had, to the nanosecond, as ordinary tools do:
//                            "tar" makes it at NAME once NAME is removed (as
//                            tar -x does), "replace" beside NAME and renames
//                            it over NAME (as rsync -t, or cp -p then mv,
//                            do); HOW "middle" and "last" keep as many
//                            bytes, the middle one (at half the size) or
//                            the last changed to '#', and "cut" removes the
//                            last byte, each in place with the modification
//                            time set back to the nanosecond, so that only
//                            the bytes, or the size, tell; HOW "create" writes
//                            "// created\n" by the name, made anew where it
//                            holds nothing (fopen "wb"); HOW "parent-file"
//                            moves NAME's directory to DIR.moved and puts a
//                            file at its name, so that NAME leads through a
//                            file (ENOTDIR); HOW "touch" leaves
//                            the bytes and moves the modification time a
//                            second on, as a save of the same text does;
//   QUIRMA_SAVE_AT_EXCHANGE=NAME:HOW  the file NAME is saved again as HOW
//                            says (see QUIRMA_SAVE_AT_NAMING) right after the
//                            first exchange of two names (renameat2 with
//                            RENAME_EXCHANGE) that succeeds;
//   QUIRMA_SAVE_AT_SECOND_EXCHANGE=NAME:HOW  the same just before the second
//                            exchange of two names is made (the exchange
//                            back);
//   QUIRMA_SAVE_BEFORE_EXCHANGE=NAME:HOW  the same just before the first
//                            exchange of two names is made;
//   QUIRMA_SAVE_BEFORE_RENAME=NAME:HOW  the same just before the first
//                            rename (rename, or renameat2 without
//                            RENAME_EXCHANGE: where no exchange is offered,
//                            the move of the input aside), or just before the
//                            Kth, K given by QUIRMA_SAVE_BEFORE_RENAME_AT;
//   QUIRMA_SAVE_AFTER_RENAME=NAME:HOW  the same right after the first such
//                            rename that moved NAME (spelled as the program
//                            spells it) away, as a save that comes while the
//                            name holds nothing;
//   QUIRMA_SAVE_BEFORE_RENAME_ONTO=NAME:HOW  the same just before the first
//                            such rename onto NAME (spelled as the program
//                            spells it), as a save that comes just before the
//                            new text takes the input's name;
//   QUIRMA_SAVE_BEFORE_LINK=NAME:HOW  the same just before the first link
//                            made of NAME (linkat), NAME spelled as the
//                            program spells it;
//   QUIRMA_SAVE_BEFORE_COPY=NAME:HOW  the same just before the first open of
//                            NAME (spelled so) for reading after a link of it
//                            failed, as a copy made in place of the link
//                            opens it;
//   QUIRMA_SAVE_BEFORE_OPEN=NAME:HOW  the same just before the first open of
//                            NAME (spelled so) for reading, as a save
//                            between two passes over one file, the second
//                            of which opens it by this name, would be;
//   QUIRMA_SAVE_AFTER_OPEN=NAME:HOW  the same right after the Nth open of
//                            NAME (spelled so) for reading that succeeds,
//                            N given by QUIRMA_SAVE_AFTER_OPEN_AT (1 where
//                            it is not set), so that the descriptor that
//                            open made holds the file as it was before;
//   QUIRMA_SAVE_AT_COPY=NAME:HOW  the same right after that open, as a save
//                            while the copy is made;
//   QUIRMA_SAVE_AT_READ=NAME:HOW  the same right after the first read (by
//                            the file's offset) of NAME that gives bytes,
//                            NAME its absolute name as the system gives it
//                            ("<tmp>": any temporary name), so that the
//                            reader's next read finds the save, as a save
//                            while a copy reads the file does;
//   QUIRMA_SWAP_AT_COPY=NAME  just before that open NAME is moved aside (to
//                            NAME.aside) and a new file put at its name, of
//                            its size, permissions and modification time,
//                            the first byte changed to '#', and right after
//                            it NAME.aside is moved back, as a tool that
//                            restores a file it had moved aside does;
//   QUIRMA_RENUMBER=NAME     the file NAME, spelled as the program spells it
//                            ("<tmp>": the first temporary name the program
//                            made, at any call of CALL; in a run over one
//                            input where no unnamed files are offered, its
//                            new text's), is shown under a new device or inode number at
//                            the call that QUIRMA_RENUMBER_AT names, as a
//                            FUSE server without numbers of its own shows a
//                            file once the kernel forgot its node: by the
//                            test file system (tests/e2e/lowerfs.cpp) whose
//                            control socket QUIRMA_RENUMBER_BY names, or where
//                            that is "drop-caches", by dropping the kernel's
//                            caches of names and inodes (2 written to
//                            /proc/sys/vm/drop_caches, as root), as memory
//                            pressure does, after which exFAT's FUSE server
//                            shows each file under a new number. While NAME
//                            keeps its number, that is done again (ten times
//                            at most, since the kernel may read a look-up
//                            before its word that it forgot the node); where
//                            NAME keeps it all the same, or the server fails,
//                            that is said on standard error
//                            ("QUIRMA_RENUMBER: ...");
//   QUIRMA_RENUMBER_AT=CALL:N  that call: just before the Nth call of CALL,
//                            where CALL is "open" (an open of NAME for
//                            reading), "copy" (such an open after a link of
//                            NAME failed), "linkat" (a link made of NAME),
//                            "renameat2" (an exchange of two names), "rename"
//                            (a rename of NAME: rename, or renameat2 without
//                            RENAME_EXCHANGE) or "fsync";
//   QUIRMA_CLOSE_AT=FD:CALL:N  the descriptor FD, which the program inherited
//                            from the test (`Invocation::handedOver`), is
//                            closed just before the Nth call of CALL, named
//                            as QUIRMA_RENUMBER_AT names it (a "copy" or
//                            "linkat" of any name), as another process that
//                            held the file open closes it: so a copier's
//                            close reaches the test file system, which with
//                            --time-at-release then sets the file's time,
//                            after the program read the file;
//   QUIRMA_FAIL_FSTAT=N      the Nth call of fstat of a file whose name ends
//                            in ".java" fails with EIO;
//   QUIRMA_FAIL_FSTAT_WRITTEN=1  fstat of a file open for writing that was
//                            written to (its offset past its start) fails
//                            with EIO, as a look at a new text as it is
//                            closed that a FUSE or NFS server fails; =once:
//                            the first such call alone;
//   QUIRMA_GROW_AT_READ_BACK=1  just before the first read by position of a
//                            file open for writing, a line ("// grown") is
//                            appended to that file through its name, as by
//                            another process writing into a file the program
//                            made while the program reads it back;
//   QUIRMA_FAIL_FSTAT_NEW=1  fstat of a file open for writing that was not
//                            written to yet (its offset at its start) fails
//                            with EIO, as a look at a new file as it is made
//                            that a FUSE or NFS server fails;
//   QUIRMA_FAIL_FDOPEN=1     fdopen fails with ENOMEM, as where no memory is
//                            left for a stream's buffer;
//   QUIRMA_APPEND_AT_SYNCFS=NAME  a line is appended to the file NAME before
//                            the first call of syncfs, as by someone editing
//                            an input while the program beautifies it;
//   QUIRMA_APPEND_AT_FSYNC=NAME  the same before the first call of fsync;
//   QUIRMA_SAVE_AT_FSYNC=NAME:HOW  the file NAME is saved again as HOW says
//                            (see QUIRMA_SAVE_AT_NAMING) before the first
//                            call of fsync;
//   QUIRMA_KERNEL_RELEASE=R  uname gives R as the kernel's release;
//   QUIRMA_FILE_SYSTEM_TYPE=HEX  fstatfs of a file open for writing gives the
//                            magic number HEX as the file system's type
//                            (FUSE: 65735546), so that each new text is
//                            flushed by itself; an input's file system is
//                            shown as it is;
//   QUIRMA_FILE_SYSTEM_TYPE_UNDER=DIR:HEX  statfs of a name in the directory
//                            DIR (absolute, resolved) or below it, and fstatfs
//                            of a file open there, give the magic number HEX
//                            as the file system's type, as if DIR were a
//                            mount of that type (CIFS: FF534D42); for a file
//                            open for writing, QUIRMA_FILE_SYSTEM_TYPE wins;
//   QUIRMA_STALE_TEMPORARIES=N  the first N temporary names (.quirma-...)
//                            that the program tries to make, by open or
//                            linkat, are taken just before, each by a file
//                            holding "stale\n", as names left by an earlier
//                            run would be;
//   QUIRMA_FAIL_FCLOSE=1     fclose of a file open for writing closes it,
//                            then fails with EIO, as a write error that the
//                            system reports only at the close; =cut: the
//                            same, the file cut by its last byte just before
//                            it is closed, as where the write that the
//                            close reports as failed lost it;
//   QUIRMA_ACL_REFUSED=1     setting or removing a file's access ACL
//                            (fsetxattr, fremovexattr) fails with
//                            EOPNOTSUPP, as on a file system that keeps no
//                            ACLs;
//   QUIRMA_FAIL_GETXATTR=1   reading a file's access ACL by its name
//                            (getxattr), or through a descriptor open for
//                            reading (fgetxattr), fails with EIO;
//   QUIRMA_REMOVE_AT_STAT=PATH  PATH, spelled as the program spells it, is
//                            removed just before its first stat or lstat, as
//                            by someone deleting it after a directory listing
//                            showed it;
//   QUIRMA_PROCESS_ID=N      getpid gives N, as for runs in two containers;
//   QUIRMA_WHOLE_SECONDS=1   stat, lstat and fstat give times without their
//                            part of a second, as a file system that keeps
//                            whole seconds does (ext4 with small inodes, FAT);
//   QUIRMA_ONE_NAME_SHOWN=1  stat, lstat and fstat show one name for every
//                            file, whatever it has, as sshfs shows them;
//   QUIRMA_NO_CHANGE_TIME=1  stat, lstat and fstat give the modification time
//                            as the change time, as a file system that keeps
//                            none does (FAT, exFAT through its FUSE server);
//   QUIRMA_TAKE_FREED_NAME=1 right after the first rename that moves a
//                            temporary name (.quirma-...) away, a file holding
//                            "another run\n" is made at that name, as another
//                            run that drew the same name would;
//   QUIRMA_BUSY=CALL:N       the Nth call of CALL (remove, rename or
//                            renameat2) answers EBUSY and is not made, as a
//                            share refuses a step on a file that another
//                            process holds open; N-M: the Nth to the Mth;
//                            several, separated by commas, each counting
//                            the calls of its own CALL;
//   QUIRMA_EEXIST_AT=CALL:N  the Nth call of CALL (rename, renameat2 or
//                            linkat) answers EEXIST and is not made,
//                            whatever is at its target, as a server whose
//                            cache still shows a name that is gone; N-M:
//                            the Nth to the Mth; counted, as QUIRMA_BUSY
//                            counts, among the calls that no setting
//                            answered before (QUIRMA_NO_NOREPLACE,
//                            QUIRMA_FAIL_LINK, ...); several, separated by
//                            commas, as for QUIRMA_BUSY;
//   QUIRMA_SAVE_AFTER_BUSY=NAME:HOW  the file NAME is saved as HOW says
//                            (see QUIRMA_SAVE_AT_NAMING) just before the
//                            first rename (rename, or renameat2 without
//                            RENAME_EXCHANGE) that follows a refusal of a
//                            removal or rename as busy, as a process that
//                            held NAME open saves and closes it while that
//                            try is on its way to a share, which then lets
//                            it through; or just before the Kth such rename,
//                            K given by QUIRMA_SAVE_AFTER_BUSY_AT;
//   QUIRMA_AT_BUSY=K         at the Kth refusal of a removal or rename as busy
//                            (1 where it is not set), whether QUIRMA_BUSY or
//                            the file system answered it, right after it, as
//                            by another process while the program waits to
//                            try again: the save that QUIRMA_SAVE_AT_BUSY
//                            asks, then the file that QUIRMA_HOLD holds is
//                            let go; CALL:K counts the refusals of CALL
//                            alone;
//   QUIRMA_SAVE_AT_BUSY=NAME:HOW  the file NAME is saved again as HOW says (see
//                            QUIRMA_SAVE_AT_NAMING) at that refusal; NAME
//                            "<tmp>" is the temporary name the refused call
//                            names (a removal's, or a rename's source, else
//                            its target), which HOW "replace" gives another
//                            process's file of its size and time;
//   QUIRMA_HOLD=NAME:HOW     NAME is opened for reading and writing as the
//                            program starts, as by an editor that holds it
//                            open, and closed at that refusal (else as the
//                            program ends): with HOW "nothing", as it is;
//                            "write": its first byte written again as '#'
//                            through that descriptor, as a save in place;
//                            "same-second": the same with the modification
//                            time set back through it, to the nanosecond;
//   QUIRMA_CALL_LOG=FILE     a line is appended to FILE for each call of
//                            rename, renameat2, link, linkat, remove and
//                            unlink that the program makes, once it
//                            returns: the call's name, for renameat2 its
//                            kind ("exchange" or "noreplace"; none for a
//                            plain one), the path or the two paths as the
//                            program gave them, and the answer as the
//                            program saw it, after any that a setting here
//                            forced: 0, or the errno value's name (EBUSY,
//                            EXDEV, ...); separated by single spaces. Each
//                            line is one write to FILE opened to append, so
//                            that the lines are whole and in order even
//                            where the process dies of a signal right
//                            after. A call that QUIRMA_KILL_AT kills before
//                            is not made, nor logged; nor are the steps this
//                            library takes for another process (the saves).
// What these say of stat and lstat holds for statx too, a look that asks
// the file system's server (the times and the failures, not the removals
// and replacements made at a temporary name's look).
// The saves, removals and replacements these make stand for another
// process's: where the file system refuses to remove or rename a file just
// closed (EBUSY, as a Samba share that hears of a close late does), they are
// made again, as that process would; where it still refuses, as for a file
// open, the file's name and why are said on standard error.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/un.h>
#include <sys/utsname.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Whether the variable is set to 1.
bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] == '1';
}

// The errno value whose name is `name` (EIO, EACCES, ...); 0 for none.
int errnoNamed(const char* name) {
  for (int failure = 1; failure < 256; ++failure) {
    const char* named = ::strerrorname_np(failure);
    if (named != nullptr && std::strcmp(named, name) == 0) return failure;
  }
  return 0;
}

// The errno value that links fail with, as QUIRMA_FAIL_LINK says; 0 where
// they do not. A name that is no errno value's is said, once.
int linkFailure() {
  const char* setting = std::getenv("QUIRMA_FAIL_LINK");
  if (setting == nullptr || setting[0] == '\0' || setting[0] == '0') return 0;
  if (setting[0] == '1') return EPERM;
  int failure = errnoNamed(setting);
  static bool said = false;
  if (failure == 0 && !said) {
    said = true;
    std::fprintf(stderr, "QUIRMA_FAIL_LINK: no errno %s\n", setting);
  }
  return failure;
}

// Whether the file open at `fd` has a name that ends in `end`.
bool nameEndsIn(int fd, const char* end) {
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = ::readlink(link, target, sizeof target - 1);
  auto length = static_cast<ssize_t>(std::strlen(end));
  return n >= length && std::memcmp(target + n - length, end, static_cast<size_t>(length)) == 0;
}

// Whether the file open at `fd` is open for writing and was written to.
bool isWrittenFile(int fd) {
  return (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY && ::lseek(fd, 0, SEEK_CUR) > 0;
}

// Whether the file open at `fd` is open for writing and was not written to.
bool isUnwrittenFile(int fd) {
  return (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY && ::lseek(fd, 0, SEEK_CUR) == 0;
}

bool isFailingFile(int fd) {
  const char* end = std::getenv("QUIRMA_FAIL_READ_OF");
  return nameEndsIn(fd, end != nullptr ? end : ".java");
}

// True, with errno set to `failure`, when the variable asks the call to fail.
bool callFails(const char* variable, int failure) {
  if (!isSet(variable)) return false;
  errno = failure;
  return true;
}

// True when the variable asks the Nth call to fail ("N"), or one of the Nth
// to the Mth ("N-M"); counts the call.
bool nthCallFails(const char* variable, int* calls) {
  const char* failAt = std::getenv(variable);
  if (failAt == nullptr) return false;
  ++*calls;
  const char* dash = std::strchr(failAt, '-');
  if (dash == nullptr) return *calls == std::atoi(failAt);
  return *calls >= std::atoi(failAt) && *calls <= std::atoi(dash + 1);
}

// Kills the process when QUIRMA_KILL_AT names this call of `call`.
void killAt(const char* call, int* calls) {
  const char* setting = std::getenv("QUIRMA_KILL_AT");
  std::size_t length = std::strlen(call);
  if (setting == nullptr || std::strncmp(setting, call, length) != 0 || setting[length] != ':') {
    return;
  }
  // raise, not getpid, which QUIRMA_PROCESS_ID may make another process's.
  if (++*calls == std::atoi(setting + length + 1)) ::raise(SIGKILL);
}

template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The signal named `name` without its "SIG" (INT, TERM, ...); 0 for none.
int signalNamed(std::string_view name) {
  for (int signal = 1; signal < SIGRTMIN; ++signal) {
    const char* abbreviation = ::sigabbrev_np(signal);
    if (abbreviation != nullptr && name == abbreviation) return signal;
  }
  return 0;
}

// Sends the signals QUIRMA_SIGNAL_AT names for this call of `call` (counted
// in *calls) to the process, not to the calling thread, as kill(1) does:
// the system hands it to a thread that does not block it. Whether one was
// sent.
bool signalAt(const char* call, int* calls) {
  const char* setting = std::getenv("QUIRMA_SIGNAL_AT");
  if (setting == nullptr) return false;
  bool counted = false;
  bool sent = false;
  std::string_view rest(setting);
  while (!rest.empty()) {
    std::string_view one = rest.substr(0, rest.find(','));
    rest.remove_prefix(std::min(rest.size(), one.size() + 1));
    std::size_t first = one.find(':');
    std::size_t last = one.rfind(':');
    if (first == last || one.substr(first + 1, last - first - 1) != call) continue;
    if (!counted) ++*calls;
    counted = true;
    if (std::atoi(std::string(one.substr(last + 1)).c_str()) != *calls) continue;
    int signal = signalNamed(one.substr(0, first));
    if (signal == 0) {
      std::fprintf(stderr, "QUIRMA_SIGNAL_AT: no signal %.*s\n", static_cast<int>(first),
                   one.data());
      continue;
    }
    // Not getpid, which QUIRMA_PROCESS_ID may make another process's.
    using Getpid = pid_t (*)();
    ::kill(real<Getpid>("getpid")(), signal);
    sent = true;
  }
  return sent;
}

// The answer of a call before which a signal was sent (`signalled`), made
// by `call`, as QUIRMA_EINTR_AT_SIGNAL says: EINTR, the call not made (1)
// or made (done); else the call's own.
template <typename Call>
int answeredAtSignal(bool signalled, Call call) {
  const char* setting = std::getenv("QUIRMA_EINTR_AT_SIGNAL");
  std::string_view how = signalled && setting != nullptr ? setting : "";
  if (how == "1") {
    errno = EINTR;
    return -1;
  }
  int result = call();
  if (how == "done") {
    errno = EINTR;
    return -1;
  }
  return result;
}

// How many steps of another process's this library is taking for the
// test (a save), whose calls QUIRMA_CALL_LOG does not log.
int stepsAsAnother = 0;

// Marks the steps taken while it lives as another process's.
struct AsAnother {
  AsAnother() { ++stepsAsAnother; }
  ~AsAnother() { --stepsAsAnother; }
  AsAnother(const AsAnother&) = delete;
  AsAnother& operator=(const AsAnother&) = delete;
};

// The answer `result` of the call `call` (of the kind `kind`, where not
// null) of `path` (and `other`, where not null), once it is appended to the
// file QUIRMA_CALL_LOG names; errno is kept.
int logged(int result, const char* call, const char* kind, const char* path,
           const char* other = nullptr) {
  const char* log = std::getenv("QUIRMA_CALL_LOG");
  if (log == nullptr || stepsAsAnother > 0) return result;
  int failure = errno;
  std::string line = call;
  for (const char* part : {kind, path, other}) {
    if (part != nullptr) line.append(" ").append(part);
  }
  const char* named = result == 0 ? "0" : ::strerrorname_np(failure);
  line.append(" ").append(named != nullptr ? named : std::to_string(failure)).append("\n");
  // The system's own open, which no setting counts.
  using Open = int (*)(const char*, int, ...);
  int fd = real<Open>("open")(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    std::perror(log);
  }
  if (fd >= 0) ::close(fd);
  errno = failure;
  return result;
}

// The name and the text after its last ':' of a NAME:VALUE setting; false
// when the variable is not set.
bool pathSetting(const char* variable, std::string* path, std::string* value) {
  const char* setting = std::getenv(variable);
  if (setting == nullptr) return false;
  const char* colon = std::strrchr(setting, ':');
  if (colon == nullptr) return false;
  path->assign(setting, colon);
  value->assign(colon + 1);
  return true;
}

// Whether the call counted `calls` is within `range`: "N" from the Nth on
// (`open`: or the Nth alone), "N-M" from the Nth to the Mth.
bool inRange(const std::string& range, int calls, bool open = true) {
  std::size_t dash = range.find('-');
  int first = std::atoi(range.c_str());
  if (dash == std::string::npos) return open ? calls >= first : calls == first;
  return calls >= first && calls <= std::atoi(range.c_str() + dash + 1);
}

// A removal or rename of the test's own, as another process makes it: where
// the file system refuses it (EBUSY) for a file just closed, as a Samba share
// that hears of a close late does (see --busy-while-open in
// tests/e2e/lowerfs.cpp), it is made again, as that process would; one still
// refused, as for a file open, is said on standard error, as that file's
// name and why.
template <typename Call>
int madeAgainWhileBusy(const std::string& name, Call call) {
  int result = call();
  for (int tries = 0; result != 0 && errno == EBUSY && tries < 3; ++tries) result = call();
  if (result != 0 && errno == EBUSY) std::perror(name.c_str());
  return result;
}

int removeAsAnother(const std::string& path) {
  AsAnother another;
  return madeAgainWhileBusy(path, [&] { return ::unlink(path.c_str()); });
}

// The system's own rename, which no setting counts.
int renameAsAnother(const std::string& from, const std::string& to) {
  using Rename = int (*)(const char*, const char*);
  return madeAgainWhileBusy(to, [&] { return real<Rename>("rename")(from.c_str(), to.c_str()); });
}

// Whether the last part of the path names a temporary file of the program.
bool isTemporaryName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return std::strncmp(slash != nullptr ? slash + 1 : path, ".quirma-", 8) == 0;
}

// The temporary names that renames that succeeded moved away.
std::set<std::string>& renamedTemporaries() {
  static std::set<std::string> names;
  return names;
}

bool statFails(const char* path) {
  static int calls = 0;
  static int temporaryCalls = 0;
  std::string failing;
  std::string from;
  const char* temporary = std::getenv("QUIRMA_FAIL_STAT_TEMPORARY");
  if ((temporary != nullptr && isTemporaryName(path) && inRange(temporary, ++temporaryCalls)) ||
      (isSet("QUIRMA_FAIL_STAT_RENAMED") && renamedTemporaries().count(path) != 0)) {
    errno = EIO;
    return true;
  }
  if (!pathSetting("QUIRMA_FAIL_STAT", &failing, &from) || failing != path) return false;
  if (!inRange(from, ++calls)) return false;
  errno = EIO;
  return true;
}

// Removes a temporary name just before a look at it, at the look that
// QUIRMA_REMOVE_TEMPORARY_AT_STAT counts.
void removeTemporaryAtStat(const char* path) {
  static int looks = 0;
  const char* at = std::getenv("QUIRMA_REMOVE_TEMPORARY_AT_STAT");
  if (at == nullptr || !isTemporaryName(path)) return;
  if (++looks == std::atoi(at)) removeAsAnother(path);
}

void replaceTemporaryAtStat(const char* path);

// Removes the path before its first look, as QUIRMA_REMOVE_AT_STAT says.
void removeAtStat(const char* path) {
  removeTemporaryAtStat(path);
  replaceTemporaryAtStat(path);
  static bool removed = false;
  const char* setting = std::getenv("QUIRMA_REMOVE_AT_STAT");
  if (removed || setting == nullptr || std::strcmp(setting, path) != 0) return;
  removed = true;
  removeAsAnother(path);
}

// Takes the name `path` with a new file holding `text`, as another process
// would; nothing where the name is taken already.
void takeName(const char* path, const char* text) {
  using Open = int (*)(const char*, int, ...);
  int fd = real<Open>("open")(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (::write(fd, text, std::strlen(text)) < 0) std::perror("takeName");
  ::close(fd);
}

// The first temporary name the program made (QUIRMA_RENUMBER's "<tmp>").
std::string& firstTemporary() {
  static std::string name;
  return name;
}

// Takes the temporary name `path` with a stale file, as QUIRMA_STALE_TEMPORARIES
// asks, before the program makes it; notes the first.
void takeIfStale(const char* path) {
  if (isTemporaryName(path) && firstTemporary().empty()) firstTemporary() = path;
  static int taken = 0;
  const char* count = std::getenv("QUIRMA_STALE_TEMPORARIES");
  if (count == nullptr || taken >= std::atoi(count) || !isTemporaryName(path)) return;
  ++taken;
  takeName(path, "stale\n");
}

// The device and inode number of the last file that the program removed, or
// renamed another name over, by its last name (0 and 0: none yet).
struct stat& lastFreed() {
  static struct stat freed {};
  return freed;
}

// Whether a setting asks for a save as HOW "reused" says, which alone needs
// the file freed last: without one, no look is added before a removal or a
// rename (on a mount that gives a name a new number at each look, one would
// change what the program sees).
bool savesByFreedNumber() {
  static const bool saves = [] {
    for (char** variable = environ; *variable != nullptr; ++variable) {
      std::string_view setting(*variable);
      if (setting.starts_with("QUIRMA_") && setting.ends_with(":reused")) return true;
    }
    return false;
  }();
  return saves;
}

// The file at `path` where the name, about to be removed or renamed over, is
// its last one (st_ino 0: none, as for a name renamed onto itself), to be
// noted as freed (`lastFreed`) once that succeeds.
struct stat fileToFree(const char* path, const char* renamedFrom = nullptr) {
  struct stat there {};
  if (!savesByFreedNumber() || ::fstatat(AT_FDCWD, path, &there, AT_SYMLINK_NOFOLLOW) != 0 ||
      there.st_nlink != 1) {
    return {};
  }
  struct stat from;
  if (renamedFrom != nullptr &&
      ::fstatat(AT_FDCWD, renamedFrom, &from, AT_SYMLINK_NOFOLLOW) == 0 &&
      from.st_dev == there.st_dev && from.st_ino == there.st_ino) {
    return {};
  }
  return there;
}

void noteFreed(int result, const struct stat& file) {
  if (result == 0 && file.st_ino != 0) lastFreed() = file;
}

// A new empty file beside `name` that took the number of the file `freed`
// (see HOW "reused"): its name, or where no file got that number, `name` +
// ".save", which is said.
std::string fileOfFreedNumber(const std::string& name, const struct stat& freed) {
  using Open = int (*)(const char*, int, ...);
  std::string taken;
  std::vector<std::string> others;
  for (int n = 0; n < 20000 && freed.st_ino != 0 && taken.empty(); ++n) {
    std::string made = name + ".reused-" + std::to_string(n);
    int fd = real<Open>("open")(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) break;
    struct stat status;
    bool took = ::fstat(fd, &status) == 0 && status.st_dev == freed.st_dev &&
                status.st_ino == freed.st_ino;
    ::close(fd);
    if (took) {
      taken = made;
    } else {
      others.push_back(made);
    }
  }
  for (const std::string& other : others) ::unlink(other.c_str());
  if (!taken.empty()) return taken;
  std::fputs("QUIRMA_SAVE: no new file took the freed number\n", stderr);
  return name + ".save";
}

// Replaces the file at `path` by a new one holding "class Swapped {}\n", as a
// save by a rename does; the rename is the system's own, which no setting
// counts.
void replaceByNewFile(const std::string& path) {
  std::string fresh = path + ".swap";
  FILE* file = std::fopen(fresh.c_str(), "wb");
  std::fputs("class Swapped {}\n", file);
  std::fclose(file);
  renameAsAnother(fresh, path);
}

// Saves the file NAME again as HOW says (see QUIRMA_SAVE_AT_NAMING).
void save(const std::string& name, const std::string& how);

// Replaces PATH at its first open for reading as QUIRMA_REPLACE_AT_OPEN says,
// the kind "after" only `after` the open.
void replaceAtOpen(const char* path, int flags, bool after) {
  static bool replaced = false;
  std::string name;
  std::string kind;
  if (replaced || (flags & O_ACCMODE) != O_RDONLY ||
      !pathSetting("QUIRMA_REPLACE_AT_OPEN", &name, &kind) || name != path ||
      after != (kind == "after")) {
    return;
  }
  replaced = true;
  if (kind == "append" || kind == "tar" || kind == "replace") {
    save(name, kind);
    return;
  }
  if (kind == "fifo") {
    removeAsAnother(path);
    ::mkfifo(path, 0644);
    // The program ends the run at SIGALRM where it catches it; this alarm
    // is to end the process as a stuck open would be ended.
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(5);
    return;
  }
  replaceByNewFile(name);
}

// Replaces PATH just before the Nth link made of it, as
// QUIRMA_REPLACE_AT_LINK says.
void replaceAtLink(const char* path) {
  static int links = 0;
  std::string name;
  std::string at;
  if (!pathSetting("QUIRMA_REPLACE_AT_LINK", &name, &at) || name != path) return;
  if (++links == std::atoi(at.c_str())) replaceByNewFile(name);
}

// Removes a temporary name just before it is opened for reading, at the open
// that QUIRMA_REMOVE_TEMPORARY_AT_OPEN counts.
void removeTemporaryAtOpen(const char* path, int flags) {
  static int opens = 0;
  const char* at = std::getenv("QUIRMA_REMOVE_TEMPORARY_AT_OPEN");
  if (at == nullptr || (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0 ||
      !isTemporaryName(path)) {
    return;
  }
  if (++opens == std::atoi(at)) removeAsAnother(path);
}

// Removes PATH just before its Nth open for reading, as
// QUIRMA_REMOVE_AT_OPEN says.
void removeAtOpen(const char* path) {
  static int opens = 0;
  std::string name;
  std::string at;
  if (!pathSetting("QUIRMA_REMOVE_AT_OPEN", &name, &at) || name != path) return;
  AsAnother another;
  if (++opens == std::atoi(at.c_str())) ::unlink(path);
}

// What is set to happen just before an open of `path` for reading (a save or
// a renumbering; see below), and right after one that succeeded (a save, or
// a file moved back).
void beforeOpenForReading(const char* path);
void afterOpenForReading(const char* path);

// Whether a read of `fd` (by its offset or by position) fails with EIO, as
// QUIRMA_FAIL_READ says; counts the call.
bool readFails(int fd) {
  static int calls = 0;
  const char* failFrom = std::getenv("QUIRMA_FAIL_READ");
  if (failFrom == nullptr || !isFailingFile(fd) || !inRange(failFrom, ++calls)) return false;
  errno = EIO;
  return true;
}

// Whether the file open at `fd` has a temporary name of the program (see
// isTemporaryName); one removed since still has.
bool hasTemporaryName(int fd) {
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  return isTemporaryName(target);
}

// Whether a read of `fd` fails with EIO as QUIRMA_FAIL_READ_TEMPORARY says;
// counts the reads of temporary names.
bool temporaryReadFails(int fd) {
  static int calls = 0;
  const char* range = std::getenv("QUIRMA_FAIL_READ_TEMPORARY");
  if (range == nullptr || !hasTemporaryName(fd) || !inRange(range, ++calls)) return false;
  errno = EIO;
  return true;
}

// The descriptor whose first read QUIRMA_SHORT_READ makes give no bytes;
// -1: none (yet, or any more).
int shortReadDescriptor = -1;

// Whether this read of `fd` gives no bytes, as QUIRMA_SHORT_READ says; the
// first one only.
bool readsNothing(int fd) {
  if (fd != shortReadDescriptor) return false;
  shortReadDescriptor = -1;
  return true;
}

// Counts an open of `path` for reading at `fd` where QUIRMA_SHORT_READ names
// it, and notes the descriptor of the open it counts.
void noteOpenForShortRead(const char* path, int fd) {
  static int opens = 0;
  std::string name;
  std::string at;
  if (!pathSetting("QUIRMA_SHORT_READ", &name, &at)) return;
  bool named = name == "<tmp>" ? isTemporaryName(path) : name == path;
  if (named && ++opens == std::atoi(at.c_str())) shortReadDescriptor = fd;
}

// What QUIRMA_CUT_WHILE_READ keeps of the file it cuts: its descriptor, its
// bytes and status before the cut, and whether it was put back.
struct Cut {
  int fd = -1;
  std::string path;
  std::string bytes;
  struct stat before {};
  bool putBack = false;
};
Cut& cutFile() {
  static Cut cut;
  return cut;
}

// Cuts the file QUIRMA_CUT_WHILE_READ names before the first read of it
// through `fd`.
void cutBeforeRead(int fd) {
  Cut& cut = cutFile();
  std::string name;
  std::string keep;
  if (cut.fd >= 0 || !pathSetting("QUIRMA_CUT_WHILE_READ", &name, &keep)) return;
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n < 0 || std::string(target, static_cast<std::size_t>(n)) != name) return;
  using Fstat = int (*)(int, struct stat*);
  if (real<Fstat>("fstat")(fd, &cut.before) != 0) return;
  cut.fd = fd;
  cut.path = name;
  cut.bytes.resize(static_cast<std::size_t>(cut.before.st_size));
  if (::pread(fd, cut.bytes.data(), cut.bytes.size(), 0) != static_cast<ssize_t>(cut.bytes.size()) ||
      ::truncate(name.c_str(), std::atol(keep.c_str())) != 0) {
    std::perror("QUIRMA_CUT_WHILE_READ");
  }
}

// Puts the cut file back once the descriptor that read it met its end.
void putBackAfterRead(int fd, ssize_t result) {
  Cut& cut = cutFile();
  std::string name;
  std::string keep;
  if (cut.fd != fd || cut.putBack || result != 0 ||
      !pathSetting("QUIRMA_CUT_WHILE_READ", &name, &keep)) {
    return;
  }
  cut.putBack = true;
  std::string text = cut.bytes;
  for (std::size_t at = static_cast<std::size_t>(std::atol(keep.c_str())); at < text.size(); ++at) {
    text[at] = '#';
  }
  removeAsAnother(cut.path);
  using Open = int (*)(const char*, int, ...);
  int made = real<Open>("open")(cut.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                cut.before.st_mode & 07777);
  const struct timespec times[2] = {{0, UTIME_OMIT}, cut.before.st_mtim};
  if (made < 0 || ::write(made, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
      ::futimens(made, times) != 0) {
    std::perror("QUIRMA_CUT_WHILE_READ");
  }
  if (made >= 0) ::close(made);
}

std::string nameOfOpenFile(int fd);

// Appends a line to the file open for writing at `fd` before the first read
// by position of such a file, as QUIRMA_GROW_AT_READ_BACK says.
void growBeforeReadBack(int fd) {
  static bool grown = false;
  if (grown || !isSet("QUIRMA_GROW_AT_READ_BACK") ||
      (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
    return;
  }
  grown = true;
  std::string name = nameOfOpenFile(fd);
  if (FILE* file = std::fopen(name.c_str(), "ab")) {
    std::fputs("// grown\n", file);
    std::fclose(file);
  } else {
    std::perror(name.c_str());
  }
}

// Saves the file read at `fd` after the first read of it that gave bytes,
// as QUIRMA_SAVE_AT_READ says.
void saveAfterRead(int fd) {
  static bool saved = false;
  std::string name;
  std::string how;
  if (saved || !pathSetting("QUIRMA_SAVE_AT_READ", &name, &how)) return;
  std::string path = nameOfOpenFile(fd);
  if (name == "<tmp>" ? !isTemporaryName(path.c_str()) : name != path) return;
  saved = true;
  save(path, how);
}

int openThrough(const char* symbol, const char* path, int flags, va_list arguments) {
  static int signalCalls = 0;
  bool forWriting = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0 ||
                    (flags & O_TMPFILE) == O_TMPFILE;
  if (forWriting) signalAt("open", &signalCalls);
  replaceAtOpen(path, flags, false);
  removeTemporaryAtOpen(path, flags);
  bool forReading = (flags & O_ACCMODE) == O_RDONLY && (flags & O_CREAT) == 0;
  if (forReading) removeAtOpen(path);
  if (forReading) beforeOpenForReading(path);
  if ((flags & O_TMPFILE) == O_TMPFILE && (linkFailure() != 0 || isSet("QUIRMA_NO_TMPFILE"))) {
    errno = EOPNOTSUPP;
    return -1;
  }
  if ((flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) takeIfStale(path);
  bool takesMode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  auto mode = takesMode ? static_cast<mode_t>(va_arg(arguments, int)) : mode_t{0};
  using Open = int (*)(const char*, int, ...);
  int fd = real<Open>(symbol)(path, flags, mode);
  if (fd >= 0) replaceAtOpen(path, flags, true);
  if (fd >= 0 && forReading) afterOpenForReading(path);
  if (fd >= 0 && forReading) noteOpenForShortRead(path, fd);
  return fd;
}

// The flush `name` of the descriptor, unless the variable asks this call to
// fail (with EIO).
int flushUnlessFailing(const char* name, const char* variable, int* calls, int fd) {
  if (nthCallFails(variable, calls)) {
    errno = EIO;
    return -1;
  }
  using Flush = int (*)(int);
  return real<Flush>(name)(fd);
}

// The result of a look, with its times as the file system shows them: cut to
// whole seconds where QUIRMA_WHOLE_SECONDS asks, its change time the
// modification time where QUIRMA_NO_CHANGE_TIME does.
int shownTimes(int result, struct stat* status) {
  if (result == 0 && isSet("QUIRMA_ONE_NAME_SHOWN")) status->st_nlink = 1;
  if (result == 0 && isSet("QUIRMA_NO_CHANGE_TIME")) status->st_ctim = status->st_mtim;
  if (result == 0 && isSet("QUIRMA_WHOLE_SECONDS")) {
    status->st_atim.tv_nsec = 0;
    status->st_mtim.tv_nsec = 0;
    status->st_ctim.tv_nsec = 0;
  }
  return result;
}

// What the file at `path` holds ("" where it cannot be read).
std::string textAt(const std::string& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
  }
  return text;
}

// Puts a new file at `name` that holds `text`, the first byte changed to
// '#', with the permissions and modification time of `before`: made at the
// name once the name is removed (`removeFirst`), or beside it and renamed
// over it. The rename is the system's own, which no setting counts.
void renew(const std::string& name, std::string text, const struct stat& before,
           bool removeFirst) {
  if (!text.empty()) text[0] = '#';
  std::string made = removeFirst ? name : name + ".save";
  if (removeFirst) removeAsAnother(name);
  using Open = int (*)(const char*, int, ...);
  int fd = real<Open>("open")(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              before.st_mode & 07777);
  if (fd < 0) {
    std::perror(made.c_str());
    return;
  }
  const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
      ::futimens(fd, times) != 0) {
    std::perror(made.c_str());
  }
  ::close(fd);
  if (!removeFirst) renameAsAnother(made, name);
}

// Puts another file at a temporary name just before a look at it, at the
// look that QUIRMA_REPLACE_TEMPORARY_AT_STAT counts.
void replaceTemporaryAtStat(const char* path) {
  static int looks = 0;
  const char* at = std::getenv("QUIRMA_REPLACE_TEMPORARY_AT_STAT");
  if (at == nullptr || !isTemporaryName(path) || ++looks != std::atoi(at)) return;
  std::string text = textAt(path);
  struct stat before;
  using Stat = int (*)(const char*, struct stat*);
  if (real<Stat>("stat")(path, &before) == 0) renew(path, text, before, true);
}

// Saves the file NAME again as HOW says (see QUIRMA_SAVE_AT_NAMING).
void save(const std::string& name, const std::string& how) {
  AsAnother another;
  if (how == "delete") {
    removeAsAnother(name);
    return;
  }
  if (how == "chmod") {
    ::chmod(name.c_str(), 0600);
    return;
  }
  if (how == "setgid") {
    struct stat before;
    using Stat = int (*)(const char*, struct stat*);
    if (real<Stat>("stat")(name.c_str(), &before) != 0 ||
        ::chmod(name.c_str(), (before.st_mode & 07777) | S_ISGID) != 0) {
      std::perror(name.c_str());
    }
    return;
  }
  if (how == "chown" || how == "chgrp") {
    constexpr unsigned kOther = 4321;
    if (::chown(name.c_str(), how == "chown" ? kOther : static_cast<uid_t>(-1),
                how == "chgrp" ? kOther : static_cast<gid_t>(-1)) != 0) {
      std::perror(name.c_str());
    }
    return;
  }
  if (how == "link") {
    using Link = int (*)(const char*, const char*);
    if (real<Link>("link")(name.c_str(), (name + ".keep").c_str()) != 0) std::perror(name.c_str());
    return;
  }
  std::string text = textAt(name);
  struct stat before;
  using Stat = int (*)(const char*, struct stat*);
  bool looked = real<Stat>("stat")(name.c_str(), &before) == 0;
  if ((how == "tar" || how == "replace") && looked) {
    renew(name, text, before, how == "tar");
    return;
  }
  if (how == "touch") {
    struct timespec later = before.st_mtim;
    ++later.tv_sec;
    const struct timespec times[2] = {{0, UTIME_OMIT}, later};
    if (looked) ::utimensat(AT_FDCWD, name.c_str(), times, 0);
    return;
  }
  const struct stat none {};
  bool renewed = how == "renewed" || how == "renewed-same";
  if (renewed && looked && ::unlink(name.c_str()) != 0) std::perror(name.c_str());
  if (how == "rename" || how == "reused" || renewed) {
    std::string fresh = how == "reused" ? fileOfFreedNumber(name, lastFreed())
                        : renewed       ? fileOfFreedNumber(name, looked ? before : none)
                                        : name + ".save";
    std::string saved = text + "// saved\n";
    if (how == "renewed-same" && !text.empty()) saved = '#' + text.substr(1);
    if (FILE* file = std::fopen(fresh.c_str(), "wb")) {
      std::fputs(saved.c_str(), file);
      std::fclose(file);
    }
    madeAgainWhileBusy(name, [&] { return std::rename(fresh.c_str(), name.c_str()); });
    return;
  }
  if (how == "parent-file") {
    // As someone who moves NAME's directory away and puts a file at its name.
    std::string parent = name.substr(0, name.rfind('/'));
    if (std::rename(parent.c_str(), (parent + ".moved").c_str()) != 0) std::perror(parent.c_str());
    if (FILE* file = std::fopen(parent.c_str(), "wb")) {
      std::fputs("// not a directory\n", file);
      std::fclose(file);
    }
    return;
  }
  if (how == "create") {
    // As an editor writes its text anew, by a name it opens with O_CREAT.
    if (FILE* file = std::fopen(name.c_str(), "wb")) {
      std::fputs("// created\n", file);
      std::fclose(file);
    }
    return;
  }
  if (how == "append") text += "// appended\n";
  if ((how == "same" || how == "same-second") && !text.empty()) text[0] = '#';
  if (how == "resize") text += '\n';
  if (how == "middle" && !text.empty()) text[text.size() / 2] = '#';
  if (how == "last" && !text.empty()) text.back() = '#';
  if (how == "cut" && !text.empty()) text.pop_back();
  // In place: the file is truncated and written again.
  if (FILE* file = std::fopen(name.c_str(), "r+b")) {
    if (::ftruncate(::fileno(file), 0) == 0) std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  bool keepsTime = how == "resize" || how == "same-second" || how == "middle" || how == "last" ||
                   how == "cut";
  if (keepsTime && looked) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ::utimensat(AT_FDCWD, name.c_str(), times, 0);
  }
}

// Saves a file again, the first time it is called, as `variable`
// (QUIRMA_SAVE_AT_NAMING or QUIRMA_SAVE_AT_EXCHANGE) says.
void saveAgain(const char* variable, bool* saved) {
  std::string name;
  std::string how;
  if (*saved || !pathSetting(variable, &name, &how)) return;
  *saved = true;
  save(name, how);
}

// Saves the file that `variable` names again, as it says, the first time it
// is called for that file (`path`, spelled as the program spells it; null:
// for any).
void saveBefore(const char* variable, const char* path, bool* saved) {
  std::string name;
  std::string how;
  if (*saved || !pathSetting(variable, &name, &how) || (path != nullptr && name != path)) return;
  *saved = true;
  save(name, how);
}

// The names that a link was made of and failed, whose next open for reading
// is a copy's.
std::set<std::string>& namesNotLinked() {
  static std::set<std::string> names;
  return names;
}

// Asks the test file system's server, at the control socket `socketPath`, to
// show the file `name` under a new number; "" once it does, else why not.
std::string askToRenumber(const std::string& socketPath, const std::string& name) {
  std::string path = name;
  if (path[0] != '/') {
    char directory[4096];
    if (::getcwd(directory, sizeof directory) == nullptr) return std::strerror(errno);
    path = std::string(directory) + "/" + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    std::string failure = std::strerror(errno);
    if (server >= 0) ::close(server);
    return "cannot reach " + socketPath + ": " + failure;
  }
  path += '\n';
  std::string answer;
  char buffer[256];
  if (::send(server, path.data(), path.size(), 0) == static_cast<ssize_t>(path.size())) {
    for (ssize_t n; (n = ::recv(server, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
  }
  ::close(server);
  return answer == "ok\n" ? "" : "was not renumbered: " + answer;
}

// Drops the kernel's caches of names and inodes; "" once done, else why not.
std::string dropCaches() {
  using Open = int (*)(const char*, int, ...);
  int fd = real<Open>("open")("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
  bool dropped = fd >= 0 && ::write(fd, "2\n", 2) == 2;
  std::string failure = dropped ? "" : std::string("cannot drop caches: ") + std::strerror(errno);
  if (fd >= 0) ::close(fd);
  return failure;
}

// Shows the file QUIRMA_RENUMBER names under a new number, as
// QUIRMA_RENUMBER_BY says, where QUIRMA_RENUMBER_AT names this call of
// `call` (one of `path`, where that is not null); counts the call.
void renumberAt(const char* call, const char* path) {
  static int calls = 0;
  const char* name = std::getenv("QUIRMA_RENUMBER");
  const char* by = std::getenv("QUIRMA_RENUMBER_BY");
  std::string at;
  std::string n;
  bool temporary = name != nullptr && std::strcmp(name, "<tmp>") == 0;
  if (name == nullptr || by == nullptr || !pathSetting("QUIRMA_RENUMBER_AT", &at, &n) ||
      at != call || (!temporary && path != nullptr && std::strcmp(path, name) != 0) ||
      ++calls != std::atoi(n.c_str())) {
    return;
  }
  if (temporary) name = firstTemporary().c_str();
  using Stat = int (*)(const char*, struct stat*);
  static auto look = real<Stat>("lstat");
  struct stat before;
  if (look(name, &before) != 0) {
    std::fprintf(stderr, "QUIRMA_RENUMBER: '%s' %s\n", name, std::strerror(errno));
    return;
  }
  // The kernel may read a look-up before its word that it forgot the node,
  // which then stays: the caches are dropped again, the server given longer
  // each time to read that word (a server busy with the forgetting of many
  // nodes, as where caches are dropped all the while, reads it late).
  std::string failure = "kept its number";
  for (int attempt = 0; attempt < 12 && failure == "kept its number"; ++attempt) {
    failure = std::strcmp(by, "drop-caches") == 0 ? dropCaches() : askToRenumber(by, name);
    if (attempt > 0) ::usleep(static_cast<useconds_t>(500 << attempt));
    struct stat after;
    if (failure.empty() && look(name, &after) != 0) failure = std::strerror(errno);
    if (failure.empty() && after.st_dev == before.st_dev && after.st_ino == before.st_ino) {
      failure = "kept its number";
    }
  }
  if (!failure.empty()) std::fprintf(stderr, "QUIRMA_RENUMBER: '%s' %s\n", name, failure.c_str());
}

// Closes the descriptor QUIRMA_CLOSE_AT names where it names this call of
// `call`; counts the call.
void closeAt(const char* call) {
  static int calls = 0;
  std::string at;
  std::string n;
  if (!pathSetting("QUIRMA_CLOSE_AT", &at, &n)) return;
  std::size_t colon = at.find(':');
  if (colon == std::string::npos || at.compare(colon + 1, std::string::npos, call) != 0 ||
      ++calls != std::atoi(n.c_str())) {
    return;
  }
  int fd = std::atoi(at.c_str());
  if (::close(fd) != 0) std::fprintf(stderr, "QUIRMA_CLOSE_AT: %d %s\n", fd, std::strerror(errno));
}

// Whether this call of `call` (counted in *calls) is one that `variable`
// (CALL:N, or several, separated by commas) answers with `failure`; errno is
// set where it is.
bool answeredAs(const char* variable, const char* call, int* calls, int failure) {
  const char* setting = std::getenv(variable);
  if (setting == nullptr) return false;
  bool counted = false;
  std::string_view rest(setting);
  while (!rest.empty()) {
    std::string_view one = rest.substr(0, rest.find(','));
    rest.remove_prefix(std::min(rest.size(), one.size() + 1));
    std::size_t colon = one.find(':');
    if (colon == std::string_view::npos || one.substr(0, colon) != call) continue;
    if (!counted) ++*calls;
    counted = true;
    if (inRange(std::string(one.substr(colon + 1)), *calls, false)) {
      errno = failure;
      return true;
    }
  }
  return false;
}

// Whether this call of `call` is one QUIRMA_BUSY answers with EBUSY.
bool answeredBusy(const char* call, int* calls) {
  return answeredAs("QUIRMA_BUSY", call, calls, EBUSY);
}

// Whether this call of `call` is one QUIRMA_EEXIST_AT answers with EEXIST.
bool answeredTaken(const char* call, int* calls) {
  return answeredAs("QUIRMA_EEXIST_AT", call, calls, EEXIST);
}

// The file QUIRMA_HOLD holds open, from the program's start; -1: none.
int heldDescriptor = -1;

__attribute__((constructor)) void holdAtStart() {
  std::string name;
  std::string how;
  if (!pathSetting("QUIRMA_HOLD", &name, &how)) return;
  using Open = int (*)(const char*, int, ...);
  heldDescriptor = real<Open>("open")(name.c_str(), O_RDWR | O_CLOEXEC);
  if (heldDescriptor < 0) std::perror(name.c_str());
}

// Lets the held file go, written first as QUIRMA_HOLD says.
void letGoHeldFile() {
  std::string name;
  std::string how;
  if (heldDescriptor < 0 || !pathSetting("QUIRMA_HOLD", &name, &how)) return;
  if (how == "write" || how == "same-second") {
    struct stat before;
    using Fstat = int (*)(int, struct stat*);
    const char first = '#';
    bool written = real<Fstat>("fstat")(heldDescriptor, &before) == 0 &&
                   ::pwrite(heldDescriptor, &first, 1, 0) == 1;
    const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    if (!written || (how == "same-second" && ::futimens(heldDescriptor, times) != 0)) {
      std::perror(name.c_str());
    }
  }
  ::close(heldDescriptor);
  heldDescriptor = -1;
}

// Whether a removal or rename was refused as busy (see
// QUIRMA_SAVE_AFTER_BUSY).
bool& busyRefusalSeen() {
  static bool seen = false;
  return seen;
}

// The save QUIRMA_SAVE_AFTER_BUSY asks for, made once, where a refusal as
// busy came before.
// QUIRMA_SAVE_BEFORE_RENAME: before the Kth rename (rename, or renameat2
// without RENAME_EXCHANGE) of the run; QUIRMA_SAVE_BEFORE_RENAME_ONTO:
// before the first whose target is the name saved (`target`).
void saveBeforeRename(const char* target) {
  static bool done = false;
  static int renames = 0;
  std::string name;
  std::string how;
  if (!done && pathSetting("QUIRMA_SAVE_BEFORE_RENAME", &name, &how)) {
    const char* at = std::getenv("QUIRMA_SAVE_BEFORE_RENAME_AT");
    if (++renames == (at != nullptr ? std::atoi(at) : 1)) {
      done = true;
      save(name, how);
    }
  }
  static bool doneOnto = false;
  if (!doneOnto && pathSetting("QUIRMA_SAVE_BEFORE_RENAME_ONTO", &name, &how) && name == target) {
    doneOnto = true;
    save(name, how);
  }
}

void saveAfterBusy() {
  static bool done = false;
  static int renames = 0;
  std::string name;
  std::string how;
  if (done || !busyRefusalSeen() || !pathSetting("QUIRMA_SAVE_AFTER_BUSY", &name, &how)) return;
  const char* at = std::getenv("QUIRMA_SAVE_AFTER_BUSY_AT");
  if (++renames != (at != nullptr ? std::atoi(at) : 1)) return;
  done = true;
  save(name, how);
}

// A call of `call` that removes or renames `path` (to or from `other`, for
// a rename) was refused as busy: at the refusal QUIRMA_AT_BUSY counts, what
// it asks.
void refusedAsBusy(const char* call, const char* path, const char* other) {
  busyRefusalSeen() = true;
  static int refusals = 0;
  const char* setting = std::getenv("QUIRMA_AT_BUSY");
  std::string at = setting != nullptr ? setting : "1";
  std::size_t colon = at.find(':');
  if (colon != std::string::npos && at.compare(0, colon, call) != 0) return;
  if (++refusals != std::atoi(at.c_str() + (colon == std::string::npos ? 0 : colon + 1))) return;
  std::string name;
  std::string how;
  if (pathSetting("QUIRMA_SAVE_AT_BUSY", &name, &how)) {
    if (name == "<tmp>") {
      name = isTemporaryName(path)                       ? path
             : other != nullptr && isTemporaryName(other) ? other
                                                          : "";
    }
    if (!name.empty()) save(name, how);
  }
  letGoHeldFile();
}

// The result of a removal or rename by `call`, after which a refusal as
// busy is noted.
int notingBusy(int result, const char* call, const char* path, const char* other = nullptr) {
  if (result != 0 && errno == EBUSY) {
    refusedAsBusy(call, path, other);
    errno = EBUSY;
  }
  return result;
}

// Whether QUIRMA_SWAP_AT_COPY names `path`.
bool swappedAtCopy(const char* path) {
  const char* name = std::getenv("QUIRMA_SWAP_AT_COPY");
  return name != nullptr && std::strcmp(name, path) == 0;
}

void beforeOpenForReading(const char* path) {
  renumberAt("open", path);
  static bool savedAtOpen = false;
  saveBefore("QUIRMA_SAVE_BEFORE_OPEN", path, &savedAtOpen);
  if (namesNotLinked().count(path) == 0) return;
  static bool saved = false;
  saveBefore("QUIRMA_SAVE_BEFORE_COPY", path, &saved);
  renumberAt("copy", path);
  closeAt("copy");
  static bool swapped = false;
  if (swapped || !swappedAtCopy(path)) return;
  swapped = true;
  std::string text = textAt(path);
  struct stat before;
  using Stat = int (*)(const char*, struct stat*);
  using Rename = int (*)(const char*, const char*);
  if (real<Stat>("stat")(path, &before) != 0 ||
      real<Rename>("rename")(path, (std::string(path) + ".aside").c_str()) != 0) {
    std::perror(path);
    return;
  }
  renew(path, text, before, true);
}

// A save right after the Nth open of a name, as QUIRMA_SAVE_AFTER_OPEN says.
void saveAfterOpen(const char* path) {
  static int opens = 0;
  std::string name;
  std::string how;
  if (!pathSetting("QUIRMA_SAVE_AFTER_OPEN", &name, &how) || name != path) return;
  const char* at = std::getenv("QUIRMA_SAVE_AFTER_OPEN_AT");
  if (++opens == (at != nullptr ? std::atoi(at) : 1)) save(name, how);
}

void afterOpenForReading(const char* path) {
  saveAfterOpen(path);
  if (namesNotLinked().count(path) == 0) return;
  static bool saved = false;
  saveBefore("QUIRMA_SAVE_AT_COPY", path, &saved);
  static bool movedBack = false;
  if (movedBack || !swappedAtCopy(path)) return;
  movedBack = true;
  using Rename = int (*)(const char*, const char*);
  if (real<Rename>("rename")((std::string(path) + ".aside").c_str(), path) != 0) std::perror(path);
}

// Appends a line to the file that `variable` names, the first time it is
// called, as by someone editing an input while the program beautifies it.
void appendOnce(const char* variable, bool* appended) {
  const char* appendTo = std::getenv(variable);
  if (appendTo == nullptr || *appended) return;
  *appended = true;
  if (FILE* file = std::fopen(appendTo, "a")) {
    std::fputs("// appended\n", file);
    std::fclose(file);
  }
}

// The name `path` as resolved; where it cannot be, joined to the working
// directory where it is relative.
std::string resolvedName(const char* path) {
  if (char* resolved = ::realpath(path, nullptr)) {
    std::string name = resolved;
    std::free(resolved);
    return name;
  }
  char directory[4096];
  if (path[0] == '/' || ::getcwd(directory, sizeof directory) == nullptr) return path;
  return std::string(directory) + "/" + path;
}

// The name of the file open at `fd` ("" where it has none).
std::string nameOfOpenFile(int fd) {
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = ::readlink(link, target, sizeof target);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "";
}

// Gives the file system of the name `name` (absolute) the type that
// QUIRMA_FILE_SYSTEM_TYPE_UNDER says, where the name is in its directory or
// below it.
void showTypeUnder(const std::string& name, struct statfs* fileSystem) {
  std::string directory;
  std::string type;
  if (!pathSetting("QUIRMA_FILE_SYSTEM_TYPE_UNDER", &directory, &type) ||
      name.compare(0, directory.size(), directory) != 0 ||
      (name.size() > directory.size() && name[directory.size()] != '/')) {
    return;
  }
  fileSystem->f_type = std::strtol(type.c_str(), nullptr, 16);
}

// Whether a read of the access ACL fails, as QUIRMA_FAIL_GETXATTR says.
bool aclReadFails(const char* name) {
  return std::strcmp(name, "system.posix_acl_access") == 0 &&
         callFails("QUIRMA_FAIL_GETXATTR", EIO);
}

// Whether a change of the access ACL is refused, as QUIRMA_ACL_REFUSED says.
bool aclRefused(const char* name) {
  return std::strcmp(name, "system.posix_acl_access") == 0 &&
         callFails("QUIRMA_ACL_REFUSED", EOPNOTSUPP);
}

// What a rename (rename, or renameat2 without RENAME_EXCHANGE) that gave
// `result` leaves for the settings that follow it: a save at the name it
// freed (QUIRMA_SAVE_AFTER_RENAME); the file it replaced (`replaced`) freed
// its number; a temporary name it moved away from is one a rename had as its
// source, and may be taken by another run's file.
void movedAway(int result, const struct stat& replaced, const char* oldpath) {
  static bool saved = false;
  std::string name;
  std::string how;
  if (result == 0 && !saved && pathSetting("QUIRMA_SAVE_AFTER_RENAME", &name, &how) &&
      name == oldpath) {
    saved = true;
    save(name, how);
  }
  noteFreed(result, replaced);
  if (result == 0 && isTemporaryName(oldpath)) renamedTemporaries().insert(oldpath);
  static bool taken = false;
  if (result == 0 && !taken && isSet("QUIRMA_TAKE_FREED_NAME") && isTemporaryName(oldpath)) {
    taken = true;
    takeName(oldpath, "another run\n");
  }
}

// What a link made by linkat answers, with the settings: the call itself,
// where none answers for it.
int linkMade(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags) {
  static bool saved = false;
  if (std::strncmp(oldpath, "/proc/self/fd/", 14) == 0) saveAgain("QUIRMA_SAVE_AT_NAMING", &saved);
  static bool savedBefore = false;
  saveBefore("QUIRMA_SAVE_BEFORE_LINK", oldpath, &savedBefore);
  renumberAt("linkat", oldpath);
  closeAt("linkat");
  replaceAtLink(oldpath);
  takeIfStale(newpath);
  int result = -1;
  static int takenCalls = 0;
  if (int failure = linkFailure(); failure != 0) {
    errno = failure;
  } else if (!answeredTaken("linkat", &takenCalls)) {
    using Linkat = int (*)(int, const char*, int, const char*, int);
    static auto next = real<Linkat>("linkat");
    result = next(olddirfd, oldpath, newdirfd, newpath, flags);
  }
  if (result != 0) namesNotLinked().insert(oldpath);
  return result;
}

// The same for a rename.
int renameMade(const char* oldpath, const char* newpath) {
  static int failCalls = 0;
  if (nthCallFails("QUIRMA_FAIL_RENAME", &failCalls)) {
    errno = EIO;
    return -1;
  }
  static int takenCalls = 0;
  static int busyCalls = 0;
  using Rename = int (*)(const char*, const char*);
  static auto next = real<Rename>("rename");
  saveBeforeRename(newpath);
  renumberAt("rename", oldpath);
  closeAt("rename");
  saveAfterBusy();
  struct stat replaced = fileToFree(newpath, oldpath);
  bool answered = answeredTaken("rename", &takenCalls) || answeredBusy("rename", &busyCalls);
  int result = notingBusy(answered ? -1 : next(oldpath, newpath), "rename", oldpath, newpath);
  movedAway(result, replaced, oldpath);
  return result;
}

// The same for a removal.
int removeMade(const char* path) {
  static int failCalls = 0;
  const char* failAt = std::getenv("QUIRMA_FAIL_REMOVE");
  if (failAt != nullptr && isTemporaryName(path) && inRange(failAt, ++failCalls, false)) {
    errno = EIO;
    return -1;
  }
  static int busyCalls = 0;
  using Remove = int (*)(const char*);
  static auto next = real<Remove>("remove");
  struct stat removed = fileToFree(path);
  int result = notingBusy(answeredBusy("remove", &busyCalls) ? -1 : next(path), "remove", path);
  noteFreed(result, removed);
  return result;
}

// The same for renameat2: an exchange of two names, or a rename.
int renameat2Made(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                  unsigned int flags) {
  static int failCalls = 0;
  if ((flags & RENAME_EXCHANGE) != 0 && callFails("QUIRMA_NO_EXCHANGE", EINVAL)) return -1;
  if ((flags & RENAME_NOREPLACE) != 0 && callFails("QUIRMA_NO_NOREPLACE", EINVAL)) return -1;
  static int exchanges = 0;
  static bool savedBefore = false;
  static bool savedBeforeFirst = false;
  if ((flags & RENAME_EXCHANGE) != 0 && ++exchanges == 1) {
    saveBefore("QUIRMA_SAVE_BEFORE_EXCHANGE", nullptr, &savedBeforeFirst);
  }
  if ((flags & RENAME_EXCHANGE) != 0) {
    renumberAt("renameat2", nullptr);
    closeAt("renameat2");
  }
  if ((flags & RENAME_EXCHANGE) != 0 && exchanges == 2) {
    saveAgain("QUIRMA_SAVE_AT_SECOND_EXCHANGE", &savedBefore);
  }
  if (nthCallFails("QUIRMA_FAIL_EXCHANGE", &failCalls)) {
    errno = EIO;
    return -1;
  }
  static int takenCalls = 0;
  static int busyCalls = 0;
  using Renameat2 = int (*)(int, const char*, int, const char*, unsigned int);
  static auto next = real<Renameat2>("renameat2");
  bool exchange = (flags & RENAME_EXCHANGE) != 0;
  if (!exchange) {
    saveBeforeRename(newpath);
    renumberAt("rename", oldpath);
    closeAt("rename");
    saveAfterBusy();
  }
  struct stat replaced{};
  if (!exchange) replaced = fileToFree(newpath, oldpath);
  bool answered =
      answeredTaken("renameat2", &takenCalls) || answeredBusy("renameat2", &busyCalls);
  int result = notingBusy(answered ? -1 : next(olddirfd, oldpath, newdirfd, newpath, flags),
                          "renameat2", oldpath, newpath);
  static bool saved = false;
  if (result == 0 && exchange) saveAgain("QUIRMA_SAVE_AT_EXCHANGE", &saved);
  if (!exchange) movedAway(result, replaced, oldpath);
  return result;
}

// Whether a read of the symbolic link `path` fails with EIO, as
// QUIRMA_FAIL_READLINK_TEMPORARY says; counts the reads of temporary names.
bool temporaryLinkReadFails(const char* path) {
  static int calls = 0;
  const char* range = std::getenv("QUIRMA_FAIL_READLINK_TEMPORARY");
  if (range == nullptr || !isTemporaryName(path) || !inRange(range, ++calls)) return false;
  errno = EIO;
  return true;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  int fd = openThrough("open", path, flags, arguments);
  va_end(arguments);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  int fd = openThrough("open64", path, flags, arguments);
  va_end(arguments);
  return fd;
}

int stat(const char* path, struct stat* status) {
  removeAtStat(path);
  if (statFails(path)) return -1;
  using Stat = int (*)(const char*, struct stat*);
  static auto next = real<Stat>("stat");
  return shownTimes(next(path, status), status);
}

int lstat(const char* path, struct stat* status) {
  removeAtStat(path);
  if (statFails(path)) return -1;
  using Stat = int (*)(const char*, struct stat*);
  static auto next = real<Stat>("lstat");
  return shownTimes(next(path, status), status);
}

// A look that asks the file system's server (statx), with the settings of
// stat and lstat.
int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* status) {
  if (statFails(path)) return -1;
  using Statx = int (*)(int, const char*, int, unsigned int, struct statx*);
  static auto next = real<Statx>("statx");
  int result = next(dirfd, path, flags, mask, status);
  if (result == 0 && isSet("QUIRMA_NO_CHANGE_TIME")) status->stx_ctime = status->stx_mtime;
  if (result == 0 && isSet("QUIRMA_WHOLE_SECONDS")) {
    status->stx_atime.tv_nsec = 0;
    status->stx_mtime.tv_nsec = 0;
    status->stx_ctime.tv_nsec = 0;
  }
  return result;
}

ssize_t read(int fd, void* buffer, size_t count) {
  if (readFails(fd) || temporaryReadFails(fd)) return -1;
  if (readsNothing(fd)) return 0;
  cutBeforeRead(fd);
  using Read = ssize_t (*)(int, void*, size_t);
  static auto next = real<Read>("read");
  ssize_t result = next(fd, buffer, count);
  putBackAfterRead(fd, result);
  if (result > 0) saveAfterRead(fd);
  return result;
}

// A read by position, as the comparison of a file's bytes reads, ends early
// as QUIRMA_SHORT_READ says.
ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  if (readFails(fd) || temporaryReadFails(fd)) return -1;
  if (readsNothing(fd)) return 0;
  growBeforeReadBack(fd);
  using Pread = ssize_t (*)(int, void*, size_t, off_t);
  static auto next = real<Pread>("pread");
  return next(fd, buffer, count, offset);
}

ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
  return pread(fd, buffer, count, offset);
}

struct dirent* readdir(DIR* dir) {
  static int signalCalls = 0;
  signalAt("readdir", &signalCalls);
  static int calls = 0;
  std::string name;
  std::string at;
  if (pathSetting("QUIRMA_FAIL_READDIR", &name, &at) &&
      nameEndsIn(::dirfd(dir), ("/" + name).c_str()) && ++calls == std::atoi(at.c_str())) {
    errno = EIO;
    return nullptr;
  }
  using Readdir = struct dirent* (*)(DIR*);
  static auto next = real<Readdir>("readdir");
  return next(dir);
}

int link(const char* oldpath, const char* newpath) {
  int result = -1;
  if (int failure = linkFailure(); failure != 0) {
    errno = failure;
  } else {
    using Link = int (*)(const char*, const char*);
    static auto next = real<Link>("link");
    result = next(oldpath, newpath);
  }
  return logged(result, "link", nullptr, oldpath, newpath);
}

int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags) {
  static int killCalls = 0;
  killAt("linkat", &killCalls);
  static int signalCalls = 0;
  bool signalled = signalAt("linkat", &signalCalls);
  int result = answeredAtSignal(
      signalled, [&] { return linkMade(olddirfd, oldpath, newdirfd, newpath, flags); });
  return logged(result, "linkat", nullptr, oldpath, newpath);
}

int rename(const char* oldpath, const char* newpath) {
  static int killCalls = 0;
  killAt("rename", &killCalls);
  static int signalCalls = 0;
  bool signalled = signalAt("rename", &signalCalls);
  int result = answeredAtSignal(signalled, [&] { return renameMade(oldpath, newpath); });
  return logged(result, "rename", nullptr, oldpath, newpath);
}

int remove(const char* path) {
  static int killCalls = 0;
  killAt("remove", &killCalls);
  static int signalCalls = 0;
  bool signalled = signalAt("remove", &signalCalls);
  int result = answeredAtSignal(signalled, [&] { return removeMade(path); });
  return logged(result, "remove", nullptr, path);
}

int unlink(const char* path) {
  using Unlink = int (*)(const char*);
  static auto next = real<Unlink>("unlink");
  return logged(next(path), "unlink", nullptr, path);
}

pid_t getpid() {
  if (const char* id = std::getenv("QUIRMA_PROCESS_ID")) return static_cast<pid_t>(std::atoi(id));
  using Getpid = pid_t (*)();
  static auto next = real<Getpid>("getpid");
  return next();
}

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
              unsigned int flags) {
  static int killCalls = 0;
  killAt("renameat2", &killCalls);
  static int signalCalls = 0;
  bool signalled = signalAt("renameat2", &signalCalls);
  int result = answeredAtSignal(
      signalled, [&] { return renameat2Made(olddirfd, oldpath, newdirfd, newpath, flags); });
  const char* kind = (flags & RENAME_EXCHANGE) != 0    ? "exchange"
                     : (flags & RENAME_NOREPLACE) != 0 ? "noreplace"
                                                       : nullptr;
  return logged(result, "renameat2", kind, oldpath, newpath);
}

ssize_t readlink(const char* path, char* buffer, size_t size) {
  if (temporaryLinkReadFails(path)) return -1;
  using Readlink = ssize_t (*)(const char*, char*, size_t);
  static auto next = real<Readlink>("readlink");
  return next(path, buffer, size);
}

ssize_t readlinkat(int dirfd, const char* path, char* buffer, size_t size) {
  if (temporaryLinkReadFails(path)) return -1;
  using Readlinkat = ssize_t (*)(int, const char*, char*, size_t);
  static auto next = real<Readlinkat>("readlinkat");
  return next(dirfd, path, buffer, size);
}

int fstat(int fd, struct stat* status) {
  static int calls = 0;
  const char* failAt = std::getenv("QUIRMA_FAIL_FSTAT");
  if (failAt != nullptr && nameEndsIn(fd, ".java") && ++calls == std::atoi(failAt)) {
    errno = EIO;
    return -1;
  }
  static bool failedWritten = false;
  const char* written = std::getenv("QUIRMA_FAIL_FSTAT_WRITTEN");
  bool once = written != nullptr && std::strcmp(written, "once") == 0;
  if ((isSet("QUIRMA_FAIL_FSTAT_WRITTEN") || (once && !failedWritten)) && isWrittenFile(fd)) {
    failedWritten = true;
    errno = EIO;
    return -1;
  }
  if (isSet("QUIRMA_FAIL_FSTAT_NEW") && isUnwrittenFile(fd)) {
    errno = EIO;
    return -1;
  }
  using Fstat = int (*)(int, struct stat*);
  static auto next = real<Fstat>("fstat");
  return shownTimes(next(fd, status), status);
}

int fchmod(int fd, mode_t mode) {
  static int calls = 0;
  if (callFails("QUIRMA_FAIL_FCHMOD", EPERM)) return -1;
  if (nthCallFails("QUIRMA_FAIL_FCHMOD_AT", &calls)) {
    errno = EPERM;
    return -1;
  }
  using Fchmod = int (*)(int, mode_t);
  static auto next = real<Fchmod>("fchmod");
  return next(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
  static int killCalls = 0;
  killAt("fchown", &killCalls);
  const char* value = std::getenv("QUIRMA_FAIL_FCHOWN");
  std::string refused = value != nullptr ? value : "";
  struct stat now;
  bool known = ::fstat(fd, &now) == 0;
  bool changesOwner = owner != static_cast<uid_t>(-1) && (!known || owner != now.st_uid);
  bool changesGroup = group != static_cast<gid_t>(-1) && (!known || group != now.st_gid);
  if (refused == "1" || (refused == "owner" && changesOwner) ||
      (refused == "group" && changesGroup)) {
    errno = EPERM;
    return -1;
  }
  using Fchown = int (*)(int, uid_t, gid_t);
  static auto next = real<Fchown>("fchown");
  return next(fd, owner, group);
}

int fsync(int fd) {
  static int calls = 0;
  static int killCalls = 0;
  killAt("fsync", &killCalls);
  static int signalCalls = 0;
  signalAt("fsync", &signalCalls);
  renumberAt("fsync", nullptr);
  closeAt("fsync");
  static bool appended = false;
  appendOnce("QUIRMA_APPEND_AT_FSYNC", &appended);
  static bool saved = false;
  saveAgain("QUIRMA_SAVE_AT_FSYNC", &saved);
  return flushUnlessFailing("fsync", "QUIRMA_FAIL_FSYNC", &calls, fd);
}

int syncfs(int fd) {
  static int calls = 0;
  static int killCalls = 0;
  killAt("syncfs", &killCalls);
  static int signalCalls = 0;
  signalAt("syncfs", &signalCalls);
  static bool appended = false;
  appendOnce("QUIRMA_APPEND_AT_SYNCFS", &appended);
  return flushUnlessFailing("syncfs", "QUIRMA_FAIL_SYNCFS", &calls, fd);
}

FILE* fdopen(int fd, const char* mode) {
  if (callFails("QUIRMA_FAIL_FDOPEN", ENOMEM)) return nullptr;
  using Fdopen = FILE* (*)(int, const char*);
  static auto next = real<Fdopen>("fdopen");
  return next(fd, mode);
}

int uname(struct utsname* system) {
  using Uname = int (*)(struct utsname*);
  static auto next = real<Uname>("uname");
  int result = next(system);
  const char* release = std::getenv("QUIRMA_KERNEL_RELEASE");
  if (result == 0 && release != nullptr) {
    std::snprintf(system->release, sizeof system->release, "%s", release);
  }
  return result;
}

int statfs(const char* path, struct statfs* fileSystem) {
  using Statfs = int (*)(const char*, struct statfs*);
  static auto next = real<Statfs>("statfs");
  int result = next(path, fileSystem);
  if (result == 0 && std::getenv("QUIRMA_FILE_SYSTEM_TYPE_UNDER") != nullptr) {
    showTypeUnder(resolvedName(path), fileSystem);
  }
  return result;
}

int fstatfs(int fd, struct statfs* fileSystem) {
  using Fstatfs = int (*)(int, struct statfs*);
  static auto next = real<Fstatfs>("fstatfs");
  int result = next(fd, fileSystem);
  if (result == 0 && std::getenv("QUIRMA_FILE_SYSTEM_TYPE_UNDER") != nullptr) {
    showTypeUnder(nameOfOpenFile(fd), fileSystem);
  }
  const char* type = std::getenv("QUIRMA_FILE_SYSTEM_TYPE");
  if (result == 0 && type != nullptr && (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY) {
    fileSystem->f_type = std::strtol(type, nullptr, 16);
  }
  return result;
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
  if (aclRefused(name)) return -1;
  using Fsetxattr = int (*)(int, const char*, const void*, size_t, int);
  static auto next = real<Fsetxattr>("fsetxattr");
  return next(fd, name, value, size, flags);
}

ssize_t getxattr(const char* path, const char* name, void* value, size_t size) {
  if (aclReadFails(name)) return -1;
  using Getxattr = ssize_t (*)(const char*, const char*, void*, size_t);
  static auto next = real<Getxattr>("getxattr");
  return next(path, name, value, size);
}

ssize_t fgetxattr(int fd, const char* name, void* value, size_t size) {
  if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY && aclReadFails(name)) return -1;
  using Fgetxattr = ssize_t (*)(int, const char*, void*, size_t);
  static auto next = real<Fgetxattr>("fgetxattr");
  return next(fd, name, value, size);
}

int fremovexattr(int fd, const char* name) {
  if (aclRefused(name)) return -1;
  using Fremovexattr = int (*)(int, const char*);
  static auto next = real<Fremovexattr>("fremovexattr");
  return next(fd, name);
}

size_t fwrite(const void* bytes, size_t size, size_t count, FILE* stream) {
  static int signalCalls = 0;
  if (::fileno(stream) > 2) signalAt("write", &signalCalls);
  using Fwrite = size_t (*)(const void*, size_t, size_t, FILE*);
  static auto next = real<Fwrite>("fwrite");
  return next(bytes, size, count, stream);
}

int fclose(FILE* stream) {
  int fd = ::fileno(stream);
  bool writing = (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
  const char* setting = std::getenv("QUIRMA_FAIL_FCLOSE");
  bool cuts = writing && setting != nullptr && std::strcmp(setting, "cut") == 0;
  bool fails = cuts || (writing && callFails("QUIRMA_FAIL_FCLOSE", EIO));
  if (cuts && std::fflush(stream) == 0) {
    off_t size = ::lseek(fd, 0, SEEK_END);
    if (size > 0 && ::ftruncate(fd, size - 1) != 0) std::perror("QUIRMA_FAIL_FCLOSE");
  }
  using Fclose = int (*)(FILE*);
  static auto next = real<Fclose>("fclose");
  int result = next(stream);
  if (!fails) return result;
  errno = EIO;
  return EOF;
}

}  // extern "C"
