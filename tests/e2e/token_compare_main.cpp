// quirma_tokencmp: checks that beautified files keep the tokens and comments
// of their inputs (see java_tokens.h), for the layout sweep script.
//
//   quirma_tokencmp [--braces] [--dims] INPUT OUTPUT
//   quirma_tokencmp [--braces] [--dims] --dir OUTDIR < LIST
//
// The second form reads input paths, one a line, and compares each path P
// with OUTDIR/P (the program's -outdir keeps the input's path below the
// directory). --braces allows braces added around statement bodies, --dims
// empty bracket pairs moved from declared names to their types. Writes one
// line per file that differs and a count; exits 1 when any file differs or
// cannot be read.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "tests/e2e/java_tokens.h"
#include "tests/support/test_files.h"

namespace {

using quirma::testing::compareJavaTokens;
using quirma::testing::TokenAllowance;

bool sameTokens(const std::string& input, const std::string& output, TokenAllowance allowance) {
  if (!quirma::testing::exists(input) || !quirma::testing::exists(output)) {
    std::printf("%s: missing %s\n", input.c_str(), output.c_str());
    return false;
  }
  auto c = compareJavaTokens(quirma::testing::readFile(input), quirma::testing::readFile(output),
                             allowance);
  if (!c.same) std::printf("%s: %s\n", input.c_str(), c.difference.c_str());
  return c.same;
}

}  // namespace

int main(int argc, char** argv) {
  TokenAllowance allowance;
  const char* directory = nullptr;
  int k = 1;
  for (; k < argc && argv[k][0] == '-' && argv[k][1] == '-'; ++k) {
    if (std::strcmp(argv[k], "--braces") == 0) {
      allowance.insertedBraces = true;
    } else if (std::strcmp(argv[k], "--dims") == 0) {
      allowance.movedDims = true;
    } else if (std::strcmp(argv[k], "--dir") == 0 && k + 1 < argc) {
      directory = argv[++k];
    } else {
      std::fprintf(stderr, "quirma_tokencmp: unknown option %s\n", argv[k]);
      return 2;
    }
  }
  if (directory == nullptr) {
    if (argc - k != 2) {
      std::fprintf(stderr, "usage: quirma_tokencmp [--braces] [--dims] INPUT OUTPUT\n");
      return 2;
    }
    return sameTokens(argv[k], argv[k + 1], allowance) ? 0 : 1;
  }
  long files = 0, differ = 0;
  for (std::string path; std::getline(std::cin, path);) {
    if (path.empty()) continue;
    ++files;
    if (!sameTokens(path, std::string(directory) + "/" + path, allowance)) ++differ;
  }
  std::printf("tokens: %ld files compared, %ld differ\n", files, differ);
  return differ == 0 ? 0 : 1;
}
