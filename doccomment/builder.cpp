// The documentation-comment builder: replays the parser's token records and
// production list into attributes and evaluates them into the tree.
//
// Every builder stores one attribute into the slot its caller gives. A node
// attribute's environment holds its production and its children's attributes
// in source order; its evaluation forces them and calls the production's
// constructor. The three lists (further lines, blanks, a line's items) are
// right-recursive in the grammar; their builders and evaluations run as loops,
// so a comment of any number of lines or items needs no deep stack. An
// evaluated list attribute holds the list from its own element on, the same
// cells the attribute before it holds behind its element.
#include "doccomment/doccomment.h"

#include "printer/printer.h"
#include "scanner/scanner.h"

namespace quirma::doccomment {

namespace sc = quirma::scanner;

namespace {

void handToPrinter(DocComment* comment) { printer::printDocCommentTree(comment); }

DocTreeEntry treeEntry = handToPrinter;

DocWord evaluatedWord(DocLazy* cell) { return cell->word; }

DocWord charWord(char c) { return reinterpret_cast<DocWord>(static_cast<std::uintptr_t>(static_cast<unsigned char>(c))); }
char wordChar(DocWord w) { return static_cast<char>(reinterpret_cast<std::uintptr_t>(w)); }

// A character cell holds the character as its word.
DocWord evaluatedChar(DocLazy* cell) { return charWord(wordChar(cell->word)); }

DocLazy* evaluatedCell(DocWord word, DocEvaluation accessor) { return base::make<DocLazy>(word, accessor); }

// The shared attribute of every empty list.
DocLazy emptyListAttribute = {nullptr, evaluatedWord};

template <typename T>
T forceAs(DocLazy* cell) {
  return static_cast<T>(forceDocAttribute(cell));
}

// ---------------------------------------------------------------------------
// Node attributes

constexpr int kMaxChildren = 5;

struct NodeEnvironment {
  DocLazy cell;
  int production;
  DocLazy* child[kMaxChildren];
};

DocWord evaluateNode(DocLazy* cell) {
  auto* env = static_cast<NodeEnvironment*>(cell->word);
  DocLazy** c = env->child;
  DocWord value = nullptr;
  switch (env->production) {
    case 3:
      value = newDocNextLine(forceAs<String>(c[0]), forceAs<DocLine*>(c[1]));
      break;
    case 6:
      value = newStarredTagLine(forceAs<DocBlankList>(c[0]), forceAs<DocBlankList>(c[1]),
                                forceAs<DocBlankList>(c[2]), forceAs<String>(c[3]), forceAs<DocItemList>(c[4]));
      break;
    case 7:
      value = newTagLine(forceAs<DocBlankList>(c[0]), forceAs<DocBlankList>(c[1]), forceAs<String>(c[2]),
                         forceAs<DocItemList>(c[3]));
      break;
    case 12:
      value = newStarLine(forceAs<DocBlankList>(c[0]), forceAs<DocBlankList>(c[1]));
      break;
    case 13:
      value = newStarredTextLine(forceAs<DocBlankList>(c[0]), forceAs<DocBlankList>(c[1]), forceAs<DocItem*>(c[2]),
                                 forceAs<DocItemList>(c[3]));
      break;
    case 14:
      value = newTextLine(forceAs<DocBlankList>(c[0]), forceAs<DocItem*>(c[1]), forceAs<DocItemList>(c[2]));
      break;
    case 15:
      value = newBlankLine(forceAs<DocBlankList>(c[0]));
      break;
    case 17:
      value = newAtItem();
      break;
    case 18:
      value = newBlankItem(wordChar(forceDocAttribute(c[0])));
      break;
    case 19:
      value = newStarItem();
      break;
    case 21:
      value = newCharItem(wordChar(forceDocAttribute(c[0])));
      break;
    case 22:
      value = newWordItem(forceAs<String>(c[0]));
      break;
    case 23:
      value = newOpenerItem();
      break;
  }
  cell->word = value;
  cell->evaluate = evaluatedWord;
  return value;
}

// A node attribute of `production`, stored into the slot; the children are
// filled in by the caller.
NodeEnvironment* newNode(int production, DocLazy** slot) {
  auto* env = base::make<NodeEnvironment>();
  env->cell = DocLazy{env, evaluateNode};
  env->production = production;
  *slot = &env->cell;
  return env;
}

// ---------------------------------------------------------------------------
// List attributes

struct ListEnvironment {
  DocLazy cell;
  DocLazy* element;
  DocLazy* rest;
};

template <typename T>
T elementValue(DocLazy* cell) {
  if constexpr (std::is_same_v<T, char>) {
    return wordChar(forceDocAttribute(cell));
  } else {
    return forceAs<T>(cell);
  }
}

// Evaluates the list attribute and every unevaluated list attribute of the
// same list behind it, front to back.
template <typename T>
DocWord evaluateList(DocLazy* cell) {
  Cell<T>* first = nullptr;
  Cell<T>* last = nullptr;
  DocLazy* attribute = cell;
  while (attribute->evaluate == evaluateList<T>) {
    auto* env = static_cast<ListEnvironment*>(attribute->word);
    Cell<T>* c = base::cons<T>(elementValue<T>(env->element), nullptr);
    if (last == nullptr) {
      first = c;
    } else {
      last->tail = c;
    }
    last = c;
    attribute->word = c;
    attribute->evaluate = evaluatedWord;
    attribute = env->rest;
  }
  last->tail = forceAs<Cell<T>*>(attribute);
  return first;
}

// Builds a list: while the next production is `more`, one element by
// `element` (which consumes its phrase) and an attribute for the list from
// there; the last production, `none`, ends it with the empty list.
template <typename T>
void buildList(DocLazy** slot, int more, void (*element)(DocLazy** slot)) {
  while (nextDocProduction() == more) {
    auto* env = base::make<ListEnvironment>();
    env->cell = DocLazy{env, evaluateList<T>};
    *slot = &env->cell;
    element(&env->element);
    slot = &env->rest;
  }
  *slot = &emptyListAttribute;
}

// ---------------------------------------------------------------------------
// Builders

void buildDocLine(DocLazy** slot);

void takeBlank(DocLazy** slot) { *slot = takeDocTokenChar(); }

// HorSpaces -> HorSpacesym HorSpaces (8) | (empty) (9)
void buildDocHorSpaces(DocLazy** slot) { buildList<char>(slot, 8, takeBlank); }

// TextItem -> OtherCharsym (21) | Wordsym (22) | "/**" (23)
void buildDocTextItem(DocLazy** slot) {
  int p = nextDocProduction();
  NodeEnvironment* env = newNode(p, slot);
  if (p == 21) {
    env->child[0] = takeDocTokenChar();
  } else if (p == 22) {
    env->child[0] = takeDocTokenText();
  } else {
    nextDocReplayToken();
  }
}

// NonBlank -> "*" (19) | TextItem (20)
void buildDocNonBlank(DocLazy** slot) {
  if (nextDocProduction() == 20) {
    buildDocTextItem(slot);
    return;
  }
  newNode(19, slot);
  nextDocReplayToken();
}

// Element -> NonBlank (16) | "@" (17) | HorSpacesym (18)
void buildDocElement(DocLazy** slot) {
  int p = nextDocProduction();
  if (p == 16) {
    buildDocNonBlank(slot);
    return;
  }
  NodeEnvironment* env = newNode(p, slot);
  if (p == 18) {
    env->child[0] = takeDocTokenChar();
  } else {
    nextDocReplayToken();
  }
}

// LineRest -> Element LineRest (10) | (empty) (11)
void buildDocLineRest(DocLazy** slot) { buildList<DocItem*>(slot, 10, buildDocElement); }

// TagLine -> HorSpaces "*" HorSpaces "@" HorSpaces Wordsym LineRest (6)
//          | HorSpaces "@" HorSpaces Wordsym LineRest (7)
void buildDocTagLine(DocLazy** slot) {
  int p = nextDocProduction();
  NodeEnvironment* env = newNode(p, slot);
  DocLazy** child = env->child;
  buildDocHorSpaces(child++);
  if (p == 6) {
    nextDocReplayToken();  // "*"
    buildDocHorSpaces(child++);
  }
  nextDocReplayToken();  // "@"
  buildDocHorSpaces(child++);
  *child++ = takeDocTokenText();
  buildDocLineRest(child);
}

// TextLine -> HorSpaces "*" HorSpaces (12)
//           | HorSpaces "*" HorSpaces NonBlank LineRest (13)
//           | HorSpaces TextItem LineRest (14) | HorSpaces (15)
void buildDocTextLine(DocLazy** slot) {
  int p = nextDocProduction();
  NodeEnvironment* env = newNode(p, slot);
  DocLazy** child = env->child;
  buildDocHorSpaces(child++);
  if (p == 12 || p == 13) {
    nextDocReplayToken();  // "*"
    buildDocHorSpaces(child++);
  }
  if (p == 13) buildDocNonBlank(child++);
  if (p == 14) buildDocTextItem(child++);
  if (p == 13 || p == 14) buildDocLineRest(child);
}

// Line -> TagLine (4) | TextLine (5)
void buildDocLine(DocLazy** slot) {
  if (nextDocProduction() == 4) {
    buildDocTagLine(slot);
  } else {
    buildDocTextLine(slot);
  }
}

// NextLine -> LineTerminatorsym Line
void buildDocNextLine(DocLazy** slot) {
  NodeEnvironment* env = newNode(3, slot);
  env->child[0] = takeDocTokenText();
  buildDocLine(&env->child[1]);
}

// MoreLines -> NextLine MoreLines (1) | (empty) (2)
void buildDocMoreLines(DocLazy** slot) { buildList<DocNextLine*>(slot, 1, buildDocNextLine); }

// ---------------------------------------------------------------------------
// The root: the DocComment attribute and the root attribute in one record.

struct RootRecord {
  DocLazy comment;  // the DocComment attribute
  DocLazy root;     // hands the tree over each time it is forced
  DocLazy* firstLine;
  DocLazy* moreLines;
};

DocWord evaluateDocComment(DocLazy* cell) {
  auto* record = static_cast<RootRecord*>(cell->word);
  DocComment* comment = newDocComment(forceAs<DocLine*>(record->firstLine), forceAs<DocNextLineList>(record->moreLines));
  cell->word = comment;
  cell->evaluate = evaluatedWord;
  return comment;
}

DocWord evaluateDocRoot(DocLazy* cell) {
  auto* record = static_cast<RootRecord*>(cell->word);
  treeEntry(forceAs<DocComment*>(&record->comment));
  return nullptr;
}

}  // namespace

void setDocTreeEntry(DocTreeEntry entry) { treeEntry = entry != nullptr ? entry : handToPrinter; }

void nextDocReplayToken() {
  DocTokenRecord* next = docParser.tokenCursor->next;
  docParser.tokenCursor = next;
  if (next != nullptr) sc::currentOffset = next->startOffset;
}

DocLazy* takeDocTokenChar() {
  DocLazy* cell = evaluatedCell(charWord(docParser.tokenCursor->value[0]), evaluatedChar);
  nextDocReplayToken();
  return cell;
}

DocLazy* takeDocTokenText() {
  DocLazy* cell = evaluatedCell(const_cast<char*>(docParser.tokenCursor->value), evaluatedWord);
  nextDocReplayToken();
  return cell;
}

// DocComment -> "/**" Line MoreLines "*/"
DocLazy* buildDocComment() {
  auto* record = base::make<RootRecord>();
  record->comment = DocLazy{record, evaluateDocComment};
  record->root = DocLazy{record, evaluateDocRoot};
  nextDocReplayToken();  // "/**"
  buildDocLine(&record->firstLine);
  buildDocMoreLines(&record->moreLines);
  nextDocReplayToken();  // "*/"
  return &record->root;
}

}  // namespace quirma::doccomment
