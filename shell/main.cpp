// The quirma program.
#include "shell/shell.h"

int main(int argc, char** argv) { quirma::shell::runProgram(argc, argv); }
