// Private to base: what the file layer (filesystem.cpp) takes of new files
// (newfile.cpp, where their states and steps are described) for the copy it
// makes of a file for a backup on another file system, which stands in for
// that file.
#pragma once

#include <sys/stat.h>

#include "base/base.h"

namespace quirma::base {

// A new file beside `target` (see NewFile), made with the permissions
// `mode`, less the umask, and where it could be looked at (`hasIdentity`),
// its status as made in *created, if asked for. 0, or the errno value of the
// failure, with nothing left behind but what *left names.
int createNewFileWithMode(String target, unsigned mode, NewFile* file, LeftBehind* left,
                          FileStatus* created = nullptr);
// Gives the new file open at `to` the owner and group (each where the
// process may give it, see createNewFile), access ACL, permissions and times
// of the file open at `from`, whose status is `st`. 0, or the errno value of
// the failure.
int copyAttributes(int from, int to, const struct stat& st);

}  // namespace quirma::base
