// Test helpers: run a level's front end over a Java text in memory, up to
// the finished tree (no printing), and reach into the result.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "builder/builder.h"
#include "scanner/scanner.h"
#include "tree/tree.h"

namespace quirma::builder::testing {

// The per-file reset of the shell, then the front end without the printer.
// The print job, or null when the file failed.
inline tree::PrintJob* buildJava(const std::string& java, int level = scanner::kLevelDefault) {
  scanner::initScannerRuntime();
  tree::releaseLocations();
  tree::resetCommentQueue();
  openJavaText(java.data(), static_cast<int>(java.size()), base::internString("T.java"));
  return parseAndBuildFile(level);
}

inline tree::NodeList typesOf(const tree::Node* unit) {
  switch (unit->kind) {
    case tree::NodeKind::CompilationUnit: return tree::as<tree::CompilationUnit>(unit)->types;
    case tree::NodeKind::CompilationUnitWithImports:
      return tree::as<tree::CompilationUnitWithImports>(unit)->types;
    default: return tree::as<tree::CompilationUnitWithPackage>(unit)->types;
  }
}

// The first member of the first class of the unit.
inline tree::Node* firstMember(const tree::PrintJob* job) {
  auto* cls = tree::as<tree::ClassDeclaration>(typesOf(job->unit)->head);
  return tree::as<tree::ClassBody>(cls->body)->declarations->head;
}

// The statements of the body of the first member, a method.
inline tree::NodeList methodStatements(const tree::PrintJob* job) {
  auto* method = tree::as<tree::MethodDeclaration>(firstMember(job));
  auto* block = tree::as<tree::Block>(tree::as<tree::BlockMethodBody>(method->body)->block);
  if (block->statements == nullptr) return nullptr;
  return tree::as<tree::BlockStatements>(block->statements)->statements;
}

// The registered locations, in registry order.
inline std::vector<tree::SourceLocation*> registeredLocations() {
  std::vector<tree::SourceLocation*> list;
  for (tree::SourceLocation* l = tree::firstLocation(); l != nullptr; l = tree::nextLocation(l)) list.push_back(l);
  return list;
}

// The .java files of a directory, sorted.
inline std::vector<std::string> javaFilesIn(const std::string& directory) {
  std::vector<std::string> files;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".java") == 0) {
        files.push_back(directory + "/" + name);
      }
    }
    closedir(dir);
  }
  std::sort(files.begin(), files.end());
  return files;
}

inline std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace quirma::builder::testing
