// The generated tables as the engine reads them: a reference walk over
// correct token sequences must record the productions in pre-order and the
// tokens in input order, which exercises the chains of edges, the pop
// counts, the gotos and the splicing of production lists.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "parser/parser.h"

namespace quirma::parser {
namespace {

// A recursive walk of the tables over a token sequence that has no syntax
// error. Any error stops the walk with a failure.
class ReferenceWalk {
 public:
  // The tables are held by reference and must outlive the walk, while the input vector is copied
  // into input_.
  ReferenceWalk(const LevelTables& t, const std::vector<int>& input)
      : t_(t), input_(input) {}

  // Starts in state 0. Once the accept production has made every frame return, it reads the
  // recorded productions by following next links from head_. After a failure the list is whatever
  // had been built by then.
  std::vector<int> run() {
    runState(0);
    EXPECT_TRUE(finished_);
    // Code 1 is the end-of-file token, as LevelsOfTheBuild checks. current() yields it once
    // position_ has passed every input token, so this fails if tokens are left over.
    EXPECT_EQ(current(), 1) << "input left after the compilation unit";
    std::vector<int> productions;
    for (int n = head_; n >= 0; n = nodes_[n].next) {
      productions.push_back(nodes_[n].value);
    }
    return productions;
  }

  // position_ advances only when accept matches, so this counts accepted tokens.
  int tokensAccepted() const { return static_cast<int>(position_); }
  bool failed() const { return failed_; }

 private:
  // A cell of a singly linked list of productions: value is a production number and next is the
  // index of the following node in nodes_, or -1 at the end.
  struct Node {
    int value;
    int next;
  };

  // Past the end of the input the walk sees token 1, so an action cell can still be looked up when
  // the input runs out.
  int current() const { return position_ < input_.size() ? input_[position_] : 1; }

  // On a mismatch the position stays put, and failed_ stops every loop of the walk.
  void accept(int token) {
    if (current() != token) {
      ADD_FAILURE() << "expected " << t_.tokenNames[token] << ", found "
                    << t_.tokenNames[current()] << " at token " << position_;
      failed_ = true;
      return;
    }
    ++position_;
  }

  // Starts a new, empty list for the reduced production's subtree and sets how many frames must
  // return before the goto on lhs. An unrecorded production leaves pending_ at -1 and adds no
  // node. Production 0 sets finished_, after which every frame returns.
  void reduce(int production, int pop) {
    const ProductionTable& p = t_.productions[production];
    symbol_ = p.lhs;
    pending_ = p.recorded ? production : -1;
    head_ = tail_ = -1;
    pop_ = pop;
    if (production == 0) finished_ = true;
  }

  // Follows consecutive edges: a match-state target accepts its token inline and moves on to
  // edge+1. A reduce-state target reduces with the edge's count as its pop. Any other target is
  // run recursively, and the edge's count comes off pop_ when it returns. Example: edge 10
  // matching ';' then edge 11 to a reduce state with count 2 accepts ';' and reduces popping 2.
  void enter(int edge) {
    for (; !failed_; ++edge) {
      const Edge& e = t_.edges[edge];
      const StateTable& target = t_.states[e.target];
      if (target.kind == kMatchState) {
        accept(target.token);
        continue;
      }
      if (target.kind == kReduceState) {
        reduce(target.production, e.count);
        return;
      }
      runState(e.target);
      pop_ -= e.count;
      return;
    }
  }

  void runState(int s) {
    if (failed_) return;
    const StateTable& state = t_.states[s];
    if (state.kind == kMatchTokenState) {
      accept(state.token);
      enter(state.tokenEdge);
    } else {
      // Row-major action table with tokenCount columns. A positive cell a shifts and enters edge
      // a-1 (a=1 gives edge 0), a negative cell reduces production -a, and zero means no action.
      int a = t_.actions[state.actionRow * t_.tokenCount + current()];
      if (a > 0) {
        accept(current());
        enter(a - 1);
      } else if (a < 0) {
        // The pop is the production's full length, so that many frames return before its goto.
        reduce(-a, t_.productions[-a].length);
      } else if (state.defaultAction == kDefaultReduce) {
        reduce(state.production, t_.productions[state.production].length);
      } else {
        ADD_FAILURE() << "error branch in state " << s << " at token "
                      << position_ << " (" << t_.tokenNames[current()] << ")";
        failed_ = true;
        return;
      }
    }
    // Each pass either returns, unwinding one frame of a pending pop, or takes the goto in this
    // state for the latest reduction.
    while (!failed_) {
      // After the accept reduction every frame returns, whatever pop_ holds.
      if (pop_ > 0 || finished_) {
        --pop_;
        return;
      }
      // The reduced production is prepended to its subtree's list, so a parent precedes its
      // children (pre-order). If that list was empty, the new node is also the tail.
      if (pending_ >= 0) {
        nodes_.push_back(Node{pending_, head_});
        if (head_ < 0) tail_ = static_cast<int>(nodes_.size()) - 1;
        head_ = static_cast<int>(nodes_.size()) - 1;
      }
      // Saved because the next reduce inside enter resets head_ and tail_ to an empty list.
      int savedHead = head_, savedTail = tail_;
      int edge = gotoEdge(t_, s, symbol_);
      if (edge < 0) {
        ADD_FAILURE() << "no goto on " << t_.nonterminalNames[symbol_]
                      << " in state " << s;
        failed_ = true;
        return;
      }
      enter(edge);
      // Splices the saved list in front of the list the goto path returned, so earlier siblings
      // come first. If the returned list is empty, the saved tail becomes the tail again.
      if (savedHead >= 0) {
        nodes_[savedTail].next = head_;
        if (tail_ < 0) tail_ = savedTail;
        head_ = savedHead;
      }
    }
  }

  const LevelTables& t_;
  std::vector<int> input_;
  std::size_t position_ = 0;
  // symbol_ is the lhs used for the goto, pending_ is the production to record there or -1, and
  // pop_ is the number of frames still to return.
  int symbol_ = 0, pending_ = -1, pop_ = 0;
  bool finished_ = false, failed_ = false;
  // Nodes are only ever appended, and lists link through indices into this vector.
  std::vector<Node> nodes_;
  // Both are -1 for an empty list.
  int head_ = -1, tail_ = -1;
};

// Token codes of a blank-separated list of token names.
std::vector<int> tokenCodes(const LevelTables& t, const std::string& text) {
  // Splits on whitespace and searches the names linearly. If a name occurs twice, the last code
  // wins. An unknown name records a failure and pushes -1.
  std::vector<int> codes;
  std::istringstream in(text);
  std::string name;
  while (in >> name) {
    int code = -1;
    for (int c = 0; c < t.tokenCount; ++c) {
      if (name == t.tokenNames[c]) code = c;
    }
    EXPECT_GE(code, 0) << "no token " << name;
    codes.push_back(code);
  }
  return codes;
}

struct RecordCase {
  const char* what;
  const char* tokens;  // a compilation unit, without the end-of-file symbol
  // Recorded productions in pre-order, as run() returns them.
  std::vector<int> productions;
};

// Eofsym is an ordinary input token, so it must be accepted before current() reaches code 1.
const RecordCase kRecords[] = {
    {"the empty unit", "Eofsym", {112, 117}},
    {"package a.b; import c.d.*; class A {}",
     "package Identifiersym . Identifiersym Snsym "
     "import Identifiersym . Identifiersym . * Snsym "
     "class Identifiersym { } Eofsym",
     {111, 123, 108, 107, 114, 125, 128, 108, 107, 115, 116, 130, 132, 135,
      123, 180, 182, 184, 205, 117}},
    {"private static class A {}",
     "private static class Identifiersym { } Eofsym",
     {112, 116, 130, 132, 135, 122, 138, 137, 140, 152, 141, 180, 182, 184,
      205, 117}},
    {"class A { java.util.List f; }",
     "class Identifiersym { Identifiersym . Identifiersym . Identifiersym "
     "Identifiersym Snsym } Eofsym",
     {112, 116, 130, 132, 135, 123, 180, 182, 184, 204, 210, 214,
      123, 11, 23, 28, 26, 108, 108, 107, 218, 225, 223, 205, 117}},
    {"class A { void m() { ; } }",
     "class Identifiersym { void Identifiersym Opsym Cpsym { Snsym } } Eofsym",
     {112, 116, 130, 132, 135, 123, 180, 182, 184, 204, 210, 215, 232, 123,
      180, 239, 234, 249, 257, 297, 301, 308, 316, 205, 117}},
    {"class A { Map<K, List<V>> f; }: one >> closes two lists",
     "class Identifiersym { Identifiersym < Identifiersym Casym Identifiersym "
     "< Identifiersym >> Identifiersym Snsym } Eofsym",
     {112, 116, 130, 132, 135, 123, 180, 182, 184, 204, 210, 214, 123, 11,
      23, 29, 26, 107, 52, 48, 60, 23, 28, 26, 107, 62, 44, 26, 107, 54, 64,
      45, 23, 28, 26, 107, 218, 225, 223, 205, 117}},
};

// Each case checks both the production sequence and that every token was accepted.
TEST(ParserTablesTest, ReferenceWalkRecordsProductionsInPreOrder) {
  const LevelTables* t = levelTables(2);
  ASSERT_NE(t, nullptr);
  for (const RecordCase& c : kRecords) {
    SCOPED_TRACE(c.what);
    std::vector<int> input = tokenCodes(*t, c.tokens);
    ReferenceWalk walk(*t, input);
    EXPECT_EQ(walk.run(), c.productions);
    EXPECT_EQ(walk.tokensAccepted(), static_cast<int>(input.size()));
  }
}

TEST(ParserTablesTest, LevelsOfTheBuild) {
  // An absent level is skipped. Each present level adds one token to 107, so level 2 has 109.
  for (int level = 0; level <= 2; ++level) {
    const LevelTables* t = levelTables(level);
    if (t == nullptr) continue;
    EXPECT_EQ(t->level, level);
    EXPECT_EQ(t->tokenCount, 107 + level);
    EXPECT_STREQ(t->tokenNames[1], "endoffile");
    EXPECT_STREQ(t->nonterminalNames[0], "S'");
  }
  // Level 3 is never built, and level 2 always is.
  EXPECT_EQ(levelTables(3), nullptr);
  EXPECT_NE(levelTables(2), nullptr);
}

// The goto on CompilationUnit from state 0 is the path that ends ReferenceWalk::run: reduce(0, 0)
// sets finished_.
TEST(ParserTablesTest, StartStateAnnouncesTheUnitAndAcceptsOnIt) {
  const LevelTables& t = *levelTables(2);
  const StateTable& start = t.states[0];
  EXPECT_EQ(start.kind, kRecoverState);
  EXPECT_EQ(start.defaultAction, kAnnounceNonterminal);
  EXPECT_STREQ(t.nonterminalNames[start.announced], "CompilationUnit");
  int edge = gotoEdge(t, 0, start.announced);
  ASSERT_GE(edge, 0);
  const Edge& accept = t.edges[edge];
  EXPECT_EQ(t.states[accept.target].kind, kReduceState);
  EXPECT_EQ(t.states[accept.target].production, 0);
  EXPECT_EQ(accept.count, 0);
}

TEST(ParserTablesTest, EnumResynchronisesThroughItsName) {
  // After a skipped `enum` the name is matched inline and the rest of the
  // declaration is parsed by the state after the name.
  const LevelTables& t = *levelTables(2);
  // tokenCodes yields one code for the single name.
  int enumCode = tokenCodes(t, "enum")[0];
  int edge = t.resync[enumCode];
  ASSERT_GE(edge, 0);
  const StateTable& name = t.states[t.edges[edge].target];
  EXPECT_EQ(name.kind, kMatchState);
  EXPECT_STREQ(t.tokenNames[name.token], "Identifiersym");
  // The state after the name is on the next edge of the same chain, reached by enter's ++edge.
  const Edge& rest = t.edges[edge + 1];
  EXPECT_EQ(t.states[rest.target].kind, kRecoverState);
  EXPECT_EQ(rest.count, 1);
  EXPECT_EQ(rest.set, 0);
  // Identifiersym has no resync edge.
  EXPECT_EQ(t.resync[tokenCodes(t, "Identifiersym")[0]], -1);
}

TEST(ParserTablesTest, PopCountsAreNeverNegative) {
  const LevelTables& t = *levelTables(2);
  for (int e = 0; e < t.edgeCount; ++e) {
    // enter subtracts each count from pop_, so a non-negative count keeps that step from raising
    // it.
    EXPECT_GE(t.edges[e].count, 0) << "edge " << e;
  }
}

}  // namespace
}  // namespace quirma::parser
