// quirma with a stand-in front end, for black-box tests of everything around
// the front ends: the stand-in "beautifies" an input by writing its bytes
// through the output unchanged (level 2) or after a marker line naming the
// level ("[noenum]", "[noassert]"). An input that contains "#fail" counts as
// one that does not parse and is not written. An input that contains "#=#"
// is written with the case of each ASCII letter swapped: a new text of the
// input's size with other bytes, as a beautifier's often is, which a second
// pass swaps back (the marker has no letters, so it stays to be seen).
#include <cstdio>
#include <string>

#include "base/base.h"
#include "layoutrules/layoutrules.h"
#include "shell/shell.h"

namespace {

using quirma::base::Ident;

// A file is read through its file read, as the front ends read it; standard
// input through its stream.
FILE* input = nullptr;
quirma::base::FileRead* file = nullptr;
std::int64_t bytesPrinted = 0;
std::int64_t linesPassed = 0;

void closeInput() {
  if (file != nullptr) quirma::base::stopReading(file);
  file = nullptr;
  input = nullptr;
}

void startScanning(Ident* name, quirma::base::FileRead* read) {
  closeInput();
  if (name == nullptr) {
    input = quirma::base::standardInput();
    return;
  }
  // The file that the shell checked when it opened the input.
  file = read;
  if (quirma::base::startReading(file) < 0) {
    quirma::base::writeStringToMessages("Cannot open file ");
    quirma::base::writeStringToMessages(name->text);
    quirma::base::writeStringToMessages("\n");
    quirma::base::exitProgram(1);
  }
}

std::string readInput() {
  std::string text;
  char buffer[4096];
  if (file != nullptr) {
    for (int n; (n = quirma::base::readFileRead(file, buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
  } else {
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, input)) > 0;) {
      text.append(buffer, n);
    }
  }
  closeInput();  // standard input stays open: a second "-" reads its end
  return text;
}

int printWithMarker(const char* marker) {
  std::string text = readInput();
  if (text.find("#fail") != std::string::npos) return 0;
  if (text.find("#=#") != std::string::npos) {
    for (char& c : text) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c = static_cast<char>(c ^ 0x20);
    }
  }
  quirma::base::openOutput(quirma::base::currentInputName()->text, quirma::base::currentFileRead());
  quirma::base::writeOutputText(marker);
  quirma::base::writeOutputBytes(text.data(), static_cast<int>(text.size()));
  quirma::base::closeOutput();
  bytesPrinted += static_cast<std::int64_t>(text.size());
  for (char c : text) linesPassed += c == '\n';
  quirma::base::collectIfDue();
  return 1;
}

int parseAndPrintFile() { return printWithMarker(""); }
int parseAndPrintFileNoEnum() { return printWithMarker("[noenum]\n"); }
int parseAndPrintFileNoAssert() { return printWithMarker("[noassert]\n"); }
void loadPrinterRules(bool) { quirma::layoutrules::newActions(); }
std::int64_t inputByteCount() { return bytesPrinted; }
std::int64_t inputLineCount() { return linesPassed; }

}  // namespace

int main(int argc, char** argv) {
  quirma::shell::installFrontEnd({startScanning, parseAndPrintFile, parseAndPrintFileNoEnum,
                                  parseAndPrintFileNoAssert, loadPrinterRules, inputByteCount,
                                  inputLineCount, closeInput});
  quirma::shell::runProgram(argc, argv);
}
