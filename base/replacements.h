// Private to base: what the output (output.cpp) and the group of texts that
// wait to replace their inputs (replacements.cpp) share.
#pragma once

#include "base/base.h"

namespace quirma::base {

// "<start><name><after>: <reason>; aborted.", the form of every failure that
// ends the run with the system's reason; `after` closes the name ("'" or
// "' for output").
void reportFailure(String start, String name, int failure, String after = "'");

// A new file that could not be closed and named (`closeNewFile`,
// `moveNewFileInto`): "Failed to write file" where the closing failed, else
// "Failed to rename the new text to", the target and the reason.
void reportNewFileFailure(NewFileStep step, String target, int failure);

// A temporary name that a failure left behind (`LeftBehind`), which holds
// `what` ("the new text", "the original") of `target`: "Failed to remove
// '<name>', which holds <what> of '<target>': <reason>; aborted."; nothing
// when nothing is left. Allocates nothing.
void reportLeftBehind(const LeftBehind& left, String what, String target);

// The name of the backup of an input under -overwrite.
String backupNameOf(String inputName);

// A new text that replaces its input `target` joins the group, with the
// backup name it gets first (null for none), its size, and where they were
// kept, the `bytes` bytes written to it (null otherwise); the group is
// completed when it is full.
void joinReplacements(const NewFile& file, String target, String backupName, std::uint64_t bytes,
                      const char* bytesWritten);
// Whether texts wait in the group.
bool replacementsWaiting();

}  // namespace quirma::base
