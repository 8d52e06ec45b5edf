// Private to the shell: the writable module state of the command line.
#pragma once

#include "shell/shell.h"

namespace quirma::shell {

CommandLineSettings& commandLineState();

}  // namespace quirma::shell
