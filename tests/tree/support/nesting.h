// Test and benchmark support: Java texts whose nesting grows with a number,
// one per shape that makes the printer recurse (right-nested chains,
// left-nested lists, blocks, anonymous classes inside calls and classes
// declared inside those).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quirma::testsupport {

struct NestingShape {
  std::string_view name;
  std::string (*make)(int depth);
};

// Every shape, in a fixed order.
const std::vector<NestingShape>& nestingShapes();
const NestingShape* findNestingShape(std::string_view name);

// Ordinary Java of about `bytes` bytes: classes with fields, methods,
// statements and comments, as the printer meets them every day.
std::string ordinaryJava(std::size_t bytes);

}  // namespace quirma::testsupport
