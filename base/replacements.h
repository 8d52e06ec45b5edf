// Private to base: what the output (output.cpp), the group of texts that
// wait to replace their inputs (replacements.cpp), the file read
// (fileread.cpp) and its reader (streams.cpp) share.
#pragma once

#include "base/base.h"

namespace quirma::base {

// "<start><name><after>: <reason>; aborted.", the form of every failure that
// ends the run with the system's reason; `after` closes the name ("'" or
// "' for output").
void reportFailure(String start, String name, int failure, String after = "'");

// What a hidden name holds, as the message that says it puts it before the
// name it was for.
enum class Held {
  kNewText,   // "the new text of"
  kOriginal,  // "the original of": the input's file, or a copy of it
  kCameBack,  // "what came back from": out of the input's name by the exchange
              // back, which may be a save made meanwhile
  kCameOut,   // "what came out of": out of the input's name (by the exchange,
              // or moved aside), not known to be the original
};

// A temporary name that a failure left behind (`LeftBehind`), which holds
// `held` of `target`: "Failed to remove '<name>', which holds <held>
// '<target>': <reason>; aborted." where its removal failed, "Kept '<name>',
// ..." where it could not be looked at, and "May have left '<name>', ..."
// where a look after a rename failed; nothing when nothing is left. True
// when nothing is left. Allocates nothing.
bool reportLeftBehind(const LeftBehind& left, Held held, String target);

// Discards the new file (`discardNewFile`) that was to take the name
// `target`, and says its hidden name where it stays. True when none stays.
bool discardOrSay(NewFile* file, String target);

// A new file that could not be made (`createNewFile`), or closed and named
// (`closeNewFile`, `moveNewFileInto`): by the step that failed, "Failed to
// open file '<target>' for output", "Failed to read the access ACL of file",
// "Failed to set the permissions of file", "Failed to write file" or "Failed
// to rename the new text to", the target and the reason; then the hidden
// name that the failure left, if any.
void reportNewFileFailure(NewFileStep step, String target, int failure, const LeftBehind& left);

// A new file read, opened by the name `name` at `descriptor`, its status
// as the descriptor shows it; with `keepBytes` (its output replaces it), the
// bytes read through its descriptor are kept where its status cannot tell a
// save from it.
FileRead* newFileRead(String name, int descriptor, bool keepBytes);
// The name of the backup of an input under -overwrite.
String backupNameOf(String inputName);

// The names a new text takes: its input's, `target`, and where a backup is
// made, the backup's, each with the run's record of it (kNoRecord: none).
struct Replacing {
  String target;
  WrittenId textRecord;
  String backupName;  // null for none
  WrittenId backupRecord;
};
// A new text that replaces its input joins the group, with its names, its
// size, and where they were kept, the `bytes` bytes written to it (null
// otherwise), and the file read (`read`, null where its status is not
// known), which the group holds from now on and lets go once the text is in
// place. The group is completed when it is full.
void joinReplacements(const NewFile& file, const Replacing& names, FileRead* read,
                      std::uint64_t bytes, const char* bytesWritten);
// Whether texts wait in the group.
bool replacementsWaiting();

}  // namespace quirma::base
