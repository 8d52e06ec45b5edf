// The replay of a parse's records and the evaluation of the result.
//
// Replay walks the parse tree in pre-order, left to right, reading the
// production record and the token records front to back exactly as the
// parser wrote them. It keeps the right-side symbols still to be replayed on
// an explicit stack and writes one build step per value the tree will hold:
// a node (with the offset of its first token), a list cell, a constant, or a
// kept token's text or character. Chains and skipped tokens write nothing.
//
// Evaluation walks the steps from the last to the first. Reversed pre-order
// with left-to-right children is post-order with right-to-left children: every
// construct's children are evaluated from the last to the first and before
// the construct itself, so a node's location is registered after the
// locations of every node inside it. Values wait on an explicit stack; when a
// node's step comes, its right side's values stand on top, the first value
// topmost.
#include "builder/builder.h"

#include <cstring>
#include <memory>
#include <vector>

#include "builder/actions.h"
#include "parser/parser.h"
#include "scanner/scanner.h"

namespace quirma::builder {

namespace {

// A growable array of the replay, kept for the next file while small
// (base::GrowingArray). In collector memory (kRecords) when its entries hold
// texts and nodes the collector must see, else pointer-free.
template <typename T, base::ArrayMemory kMemory, std::size_t kKeptBytes = base::kKeptArrayBytes>
struct ReplayArray : base::GrowingArray<T, kMemory, kKeptBytes> {
  static constexpr bool kHoldsPointers = kMemory == base::ArrayMemory::kRecords;
  int count = 0;
  int highWater = 0;  // entries at or above it were never written since `clear`

  void push(const T& value) {
    if (count == this->capacity) this->grow(count, 4096);
    this->items[count++] = value;
    if constexpr (kHoldsPointers) {
      if (count > highWater) highWater = count;
    }
  }
  // Forgets the contents. A kept array of records is cleared, so that the
  // collector does not keep what they pointed to alive: every entry written
  // since the last clear, also those above `count` that a stack left behind
  // when it shrank (they would keep an earlier file's tree alive).
  void clear() {
    if (!this->releaseIfLarge() && kHoldsPointers && highWater > 0) {
      std::memset(static_cast<void*>(this->items), 0, sizeof(T) * static_cast<std::size_t>(highWater));
    }
    count = 0;
    highWater = 0;
  }
};

// One step of the replay. `op` is a production number (a node, a list cell
// or a constant) or one of the two token steps. The texts of the text steps
// stand apart, in step order, so that the steps hold no pointer.
constexpr std::int32_t kTextStep = -1;
constexpr std::int32_t kCharStep = -2;

struct BuildStep {
  std::int32_t op;
  std::int32_t number;  // node: saved offset; text: length; char: the character
};

// A value on the evaluation stack: a node, a list, or a text (pointer and
// length), a flag or a character (number).
struct Value {
  void* pointer;
  std::int64_t number;
};

ReplayArray<BuildStep, base::ArrayMemory::kPointerFree, base::kKeptRecordStreamBytes> steps;
// The text of every text step, in step order.
ReplayArray<base::String, base::ArrayMemory::kRecords> stepTexts;
ReplayArray<Value, base::ArrayMemory::kRecords> values;
std::vector<std::uint16_t> pendingSymbols;  // indices into the level's symbols

const LevelActions* actions = nullptr;
parser::TokenRecord* cursor = nullptr;
bool replayBroken = false;

[[noreturn]] void internalError(int line, const char* text) {
  base::writeStringToMessages("Internal error: \n\"Builder\", line ");
  base::writeIntToMessages(line);
  base::writeStringToMessages("   ");
  base::writeStringToMessages(text);
  base::writeStringToMessages("\n");
  base::exitProgram(1);
}

// The token cursor. currentOffset always holds the start offset of the
// record under it.
void advanceCursor() {
  parser::TokenRecord* next = parser::nextTokenRecord(cursor);
  if (next == nullptr) {
    replayBroken = true;
    return;
  }
  cursor = next;
  scanner::currentOffset = cursor->start;
}

void takeTokenText() {
  steps.push(BuildStep{kTextStep, cursor->length});
  stepTexts.push(cursor->value);
  advanceCursor();
}

void takeTokenChar() {
  char c = cursor->value == nullptr ? '\0' : cursor->value[0];
  steps.push(BuildStep{kCharStep, static_cast<unsigned char>(c)});
  advanceCursor();
}

// Selects the production of one occurrence of `nonterminal`, writes its step
// and schedules its right side.
void replayNonterminal(int nonterminal) {
  const NonterminalAction& choice = actions->nonterminals[nonterminal];
  int production = choice.firstProduction;
  if (choice.productionCount > 1) {
    production = parser::nextProduction();
    if (production < choice.firstProduction ||
        production >= choice.firstProduction + choice.productionCount) {
      replayBroken = true;
      return;
    }
  }
  const ProductionAction& action = actions->productions[production];
  if (action.form == kNode) {
    steps.push(BuildStep{production, scanner::currentOffset});
  } else if (action.form != kChain) {
    steps.push(BuildStep{production, 0});
  }
  for (int i = action.length - 1; i >= 0; --i) {
    pendingSymbols.push_back(static_cast<std::uint16_t>(action.firstSymbol + i));
  }
}

void replaySymbol(const RhsSymbol& symbol) {
  switch (symbol.use) {
    case kSkipToken: advanceCursor(); break;
    case kTextToken: takeTokenText(); break;
    case kCharToken: takeTokenChar(); break;
    case kBuild: replayNonterminal(symbol.nonterminal); break;
  }
}

void replayRecords(const LevelActions& level, parser::TokenRecord* first) {
  actions = &level;
  cursor = first;
  replayBroken = cursor == nullptr;
  steps.clear();
  stepTexts.clear();
  pendingSymbols.clear();
  if (replayBroken) return;
  scanner::currentOffset = cursor->start;
  replayNonterminal(level.startNonterminal);
  while (!pendingSymbols.empty() && !replayBroken) {
    int index = pendingSymbols.back();
    pendingSymbols.pop_back();
    replaySymbol(level.symbols[index]);
  }
  // Both records must be used up: the cursor on the last token record (the
  // symbol after the unit), every recorded production read.
  if (parser::nextTokenRecord(cursor) != nullptr || parser::nextProduction() >= 0) replayBroken = true;
}

tree::FieldValue fieldValue(tree::FieldKind kind, const Value& v) {
  tree::FieldValue field;
  switch (kind) {
    case tree::FieldKind::Node: field.node = static_cast<tree::Node*>(v.pointer); break;
    case tree::FieldKind::List: field.list = static_cast<tree::NodeList>(v.pointer); break;
    case tree::FieldKind::Text:
      field.text = tree::Text{static_cast<base::String>(v.pointer), static_cast<int>(v.number)};
      break;
    case tree::FieldKind::Flag: field.flag = static_cast<int>(v.number); break;
    case tree::FieldKind::Char: field.ch = static_cast<char>(v.number); break;
  }
  return field;
}

// A node step: its right side's values are on top of the stack, the first
// one topmost. Registers the node's location, then makes the node.
void evaluateNode(const LevelActions& level, const ProductionAction& action, int offset) {
  const Value* top = values.items + values.count;
  const tree::NodeKindInfo& info = tree::nodeKindInfo(action.kind);
  // Room for the most fields a kind may have, of which the node's kind uses
  // fieldCount (every one of its fields, as the generator checks). The
  // union leaves the room uninitialised: value-initialising all of it for
  // every node would cost more than making the node.
  union FieldRoom {
    FieldRoom() {}
    tree::FieldValue items[kMaxNodeFields];
  } room;
  tree::FieldValue* fields = room.items;
  for (int i = 0; i < action.fieldCount; ++i) {
    const FieldSource& source = level.fields[action.firstField + i];
    Value v = source.child >= 0 ? top[-1 - source.child] : Value{nullptr, source.constant};
    std::construct_at(&fields[i], fieldValue(info.fields[i].kind, v));
  }
  tree::SourceLocation* location = tree::newLocation(offset);
  tree::Node* node = tree::makeNode(action.kind, location, fields);
  values.count -= action.keptCount;
  values.push(Value{node, 0});
}

void evaluateStep(const LevelActions& level, const BuildStep& step, int& textIndex) {
  if (step.op == kTextStep) {
    values.push(Value{const_cast<char*>(stepTexts.items[textIndex--]), step.number});
    return;
  }
  if (step.op == kCharStep) {
    values.push(Value{nullptr, step.number});
    return;
  }
  const ProductionAction& action = level.productions[step.op];
  Value* top = values.items + values.count;
  switch (action.form) {
    case kNode: evaluateNode(level, action, step.number); break;
    case kList: {
      auto* head = static_cast<tree::Node*>(top[-1].pointer);
      auto* tail = static_cast<tree::NodeList>(top[-2].pointer);
      values.count -= 2;
      values.push(Value{base::cons(head, tail), 0});
      break;
    }
    case kListOne:
      top[-1].pointer = base::cons(static_cast<tree::Node*>(top[-1].pointer), tree::NodeList{});
      break;
    case kAbsent:
    case kEmptyList:
    case kFalse: values.push(Value{nullptr, 0}); break;
    case kTrue: values.push(Value{nullptr, 1}); break;
    case kChain: break;
  }
}

tree::Node* evaluateSteps(const LevelActions& level) {
  values.clear();
  int textIndex = stepTexts.count - 1;
  for (int i = steps.count - 1; i >= 0; --i) evaluateStep(level, steps.items[i], textIndex);
  if (values.count != 1) internalError(__LINE__, "Value stack out of balance");
  auto* unit = static_cast<tree::Node*>(values.items[0].pointer);
  values.clear();
  steps.clear();
  stepTexts.clear();
  return unit;
}

tree::PrintJob* newPrintJobOfLevel(int level, tree::SourceLocation* location, tree::Node* unit,
                                   std::int64_t inputLength) {
  if (level == scanner::kLevelNoAssert) return tree::newPrintJobNoAssert(location, unit, inputLength);
  if (level == scanner::kLevelNoEnum) return tree::newPrintJobNoEnum(location, unit, inputLength);
  return tree::newPrintJob(location, unit, inputLength);
}

}  // namespace

struct RootAttribute {
  int level;
  int savedOffset;  // start of the file's first token
  int endOffset;    // start of the symbol after the unit
  bool broken;      // the replay did not fit the records
  bool evaluated;
  tree::PrintJob* job;
};

RootAttribute* buildRootAttribute(int level) {
  const LevelActions& level_actions = levelActions(level);
  parser::TokenRecord* first = parser::firstTokenRecord();
  auto* root = base::make<RootAttribute>();
  root->level = level;
  root->savedOffset = first == nullptr ? scanner::currentOffset : first->start;
  replayRecords(level_actions, first);
  root->endOffset = scanner::currentOffset;
  root->broken = replayBroken;
  parser::releaseParseRecords();
  return root;
}

tree::PrintJob* buildPrintJob(RootAttribute* root) {
  if (root->evaluated) return root->job;
  if (root->broken) internalError(__LINE__, "Parse records do not fit the grammar");
  std::uint64_t nodesBefore = tree::nodesMade();
  tree::Node* unit = evaluateSteps(levelActions(root->level));
  std::uint64_t nodeCount = tree::nodesMade() - nodesBefore;
  tree::SourceLocation* location = tree::newLocation(root->savedOffset);
  std::int64_t inputLength = root->endOffset - scanner::kEndOfUnitTextLength;
  root->job = newPrintJobOfLevel(root->level, location, unit, inputLength);
  root->job->nodeCount = nodeCount;
  root->evaluated = true;
  return root->job;
}

bool evaluateRoot(RootAttribute* root) {
  tree::PrintJob* job = buildPrintJob(root);
  return printParsedFileOfLevel(root->level, job);
}

}  // namespace quirma::builder
