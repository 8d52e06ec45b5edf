#include "base/base.h"

#include <cstdio>
#include <cstdlib>

namespace quirma::base {

namespace {

// How each file forgets its run state; filled as the globals of the program
// are made, before anything allocates, so that it is a plain array.
constexpr int kMostForgetters = 16;
struct Forgetters {
  ForgetRunState forget[kMostForgetters];
  int count;
};

Forgetters& forgetters() {
  static Forgetters all{};
  return all;
}

}  // namespace

RunStateForgetter::RunStateForgetter(ForgetRunState forget) {
  Forgetters& all = forgetters();
  if (all.count == kMostForgetters) {
    std::fputs("Too many files keep run state; kMostForgetters is too small.\n", stderr);
    std::abort();
  }
  all.forget[all.count++] = forget;
}

void forgetRunState() {
  const Forgetters& all = forgetters();
  for (int i = 0; i < all.count; ++i) all.forget[i]();
}

}  // namespace quirma::base
