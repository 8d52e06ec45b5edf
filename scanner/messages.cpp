// Diagnostic lines, the token-level syntax messages, the fatal scanner
// message and the per-file flags.
#include "scanner/scanner.h"

namespace quirma::scanner {

// Set only by reportExpectedSymbol with flag 1 while recoveryMode is 0; nothing in this file
// clears it.
int syntaxErrorFlag = 0;
// beginMessage clears it, so it stays 1 only until a message begins. fatalError does not touch it.
int noErrorMessageFlag = 1;
int recoveryMode = 0;
int errorCount = 0;

namespace {

void writeName(FILE* out, const Ident* name) { base::putBytes(out, name->text, name->length); }

void writePositionPrefix(int offset) {
  FILE* out = base::messageStream();
  SourcePosition pos = locateOffset(offset);
  if (pos.name != nullptr) {
    base::putChar(out, '"');
    writeName(out, pos.name);
    base::putString(out, "\", ");
  }
  base::putString(out, "line ");
  base::putInt(out, pos.line);
  base::putString(out, "  ");
  base::putInt(out, pos.column);
  base::putString(out, "  ");
}

}  // namespace

void beginMessage(int offset, int kind) {
  (void)kind;  // every message is an error
  // Every message begun here counts, the token-level reports included; fatalError skips
  // beginMessage and is not counted.
  ++errorCount;
  noErrorMessageFlag = 0;
  writePositionPrefix(offset);
}

void endMessage() {
  FILE* out = base::messageStream();
  base::putNewline(out);
  base::flushStream(out);
}

void reportErrorLine(int offset, String text, String tokenText) {
  beginMessage(offset, 0);
  FILE* out = base::messageStream();
  base::putString(out, text);
  if (tokenText != nullptr && tokenText[0] != '\0') {
    int n = 0;
    while (tokenText[n] != '\0' && tokenText[n] != ' ') ++n;
    base::putString(out, " (");
    base::putBytes(out, tokenText, n);
    base::putString(out, " encountered)");
  }
  endMessage();
}

void printSymbolName(const char* name) { base::putString(base::messageStream(), name); }

void reportEncountered(int level) {
  FILE* out = base::messageStream();
  base::putString(out, ", ");
  // The level's current symbol code indexes that level's own name table, since the same code can
  // name different symbols at different levels.
  printSymbolName(symbolName(level, levelState[level].currentSymbol));
  base::putString(out, " encountered");
}

void reportExpectedSymbol(int level, const char* name, int flag) {
  beginMessage(tokenStartOffset(), 0);
  printSymbolName(name);
  base::putString(base::messageStream(), " expected");
  reportEncountered(level);
  endMessage();
  if (flag == 1 && recoveryMode == 0) syntaxErrorFlag = 1;
}

void reportUnexpectedSymbol(int level) {
  LevelState& state = levelState[level];
  // A rejected token (Nonsense) gets no "unexpected symbol" line; its report depends on the
  // pending scan error instead.
  if (state.currentSymbol != Nonsense) {
    beginMessage(tokenStartOffset(), 0);
    base::putString(base::messageStream(), "unexpected symbol");
    reportEncountered(level);
    endMessage();
    return;
  }
  // scanError is cleared after the report, so a second call for the same token prints nothing.
  if (state.scanError == -1) reportErrorLine(tokenStartOffset(), " illegal symbol deleted ");
  state.scanError = 0;
}

void fatalError(String text) {
  FILE* out = base::messageStream();
  // Uses currentOffset, the last byte read, not the token start.
  SourcePosition pos = locateOffset(currentOffset);
  if (pos.name != nullptr) {
    writeName(out, pos.name);
    base::putChar(out, ':');
  }
  base::putNewline(out);
  base::putInt(out, pos.line);
  base::putString(out, "  ");
  base::putInt(out, pos.column);
  base::putString(out, "  ?? fatalerror : ");
  base::putString(out, text);
  base::putNewline(out);
  base::flushStream(out);
  // Closes the current source's file before the program exits.
  closeInput();
  base::exitProgram(1);
}

}  // namespace quirma::scanner
