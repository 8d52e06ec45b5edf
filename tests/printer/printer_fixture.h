// A fresh printer run per test, its output captured, and snippets printed
// token by token.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "layoutrules/layoutrules.h"
#include "printer/engine.h"
#include "snippet.h"

namespace quirma::printer {

using testsupport::Snippet;
using testsupport::SnippetToken;

// A rule setting: number and value ("" switches the rule on with its
// default).
using RuleSetting = std::pair<int, const char*>;

class PrinterTest : public ::testing::Test {
 protected:
  static std::string& captured() {
    static std::string text;
    return text;
  }
  static void capture(const char* bytes, int n) { captured().append(bytes, n); }

  void SetUp() override {
    layoutrules::initRuleTable();
    layoutrules::buildRuleTable();
    initPrint();
    resetPrinterRun();
    setOutputSink(capture);
    captured().clear();
    loadPrinterRules(false);
  }

  void TearDown() override { setOutputSink(nullptr); }

  // A new run with these rules switched on.
  void useRules(std::initializer_list<RuleSetting> rules) {
    layoutrules::buildRuleTable();
    for (const RuleSetting& r : rules) layoutrules::setRuleValue(r.first, r.second);
    resetPrinterRun();
    loadPrinterRules(false);
  }

  // Scans the snippet, registers one location per token and one behind the
  // end (standing for the end-of-unit marker), and resets the printer for it
  // as for a file.
  const Snippet* startFile(const char* source, int length) {
    const Snippet* s = testsupport::scanSnippet(source, length);
    for (int i = 0; i < s->count; ++i) tree::newLocation(s->tokens[i].offset);
    tree::newLocation(length + 1);
    int first = s->count > 0 ? s->tokens[0].offset : length + 1;
    tree::SourceLocation* head = tree::newLocation(first);
    resetPrinter(tree::newPrintJob(head, nullptr, length));
    return s;
  }

  // The layout after the last token, as the end of a file writes it.
  void finishFile(const Snippet* s) {
    setPositionOffset(s->length + 1);
    emitText("", 0);
    flushWriter();
  }

  using Emit = std::function<void(int index, const SnippetToken& token)>;

  static void plainEmit(int, const SnippetToken& t) {
    setPositionOffset(t.offset);
    emitText(t.text, t.length);
  }

  std::string print(const std::string& source, const Emit& emit = plainEmit) {
    captured().clear();
    const Snippet* s = startFile(source.data(), static_cast<int>(source.size()));
    for (int i = 0; i < s->count; ++i) emit(i, s->tokens[i]);
    finishFile(s);
    return captured();
  }

};

// A separator node at the token, for the emitters that take one.
inline tree::Separator* separatorAt(const SnippetToken& t) {
  return tree::newSeparator(tree::newDetachedLocation(t.offset), t.text[0]);
}

}  // namespace quirma::printer
