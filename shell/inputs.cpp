/*
 * Turns the input arguments into the files to beautify. An argument starting with '-' stands for
 * standard input; any other is expanded by collectFiles to the files whose names end in ".java",
 * in any case.
 */
#include "shell/shell.h"

namespace quirma::shell {

bool isJavaFileName(String name) { return base::endsWithIgnoreCase(name, ".java"); }

void expandInput(String argument, StringList* list) {
  if (argument[0] == '-') {
    *list = base::cons<String>("-", *list);
    return;
  }
  base::collectFiles(argument, isJavaFileName, list);
}

StringList collectInputs() {
  if (!commandLine().quietMode) printNotice("Searching for .java files...");
  StringList inputs = nullptr;
  for (StringList p = commandLine().inputArguments; p != nullptr; p = p->tail) {
    expandInput(p->head, &inputs);
  }
  return inputs;
}

}  // namespace quirma::shell
