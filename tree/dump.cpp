/*
 * Renders a tree node or node list as one line of text, recursively. appendNode writes a kind's
 * name and then its fields in parentheses, handing each field to appendField, which recurses
 * through appendNode and appendList for child nodes and lists, and escapes texts and characters
 * with appendEscaped. Option bits add source offsets, wrap headers and field names. Every step
 * appends to one std::string, which dumpNode or dumpNodeList copies into a String only at the end.
 */
#include "tree/tree.h"

#include <string>

namespace quirma::tree {

namespace {

void appendEscaped(std::string& out, const char* bytes, int length, char quote) {
  static const char kHex[] = "0123456789abcdef";
  out += quote;
  for (int i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    // The quote and the backslash get a backslash in front. Other bytes below 32 or from 127 up
    // become \x and two lowercase hex digits, so byte 10 is written as \x0a.
    if (c == static_cast<unsigned char>(quote) || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c >= 127) {
      out += "\\x";
      // The high half of the byte comes first, then the low half: for byte 10, c >> 4 is 0 and c &
      // 15 is 10, which gives "0a".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += quote;
}

void appendLocation(std::string& out, const Node* node, int options) {
  if ((options & kDumpLocations) == 0) return;
  out += '@';
  // A node without a location prints "@-"; otherwise its offset is printed, as in "@42".
  out += node->location == nullptr ? std::string("-") : std::to_string(node->location->loc);
}

void appendNode(std::string& out, const Node* node, int options);

void appendList(std::string& out, NodeList list, int options) {
  out += '[';
  for (NodeList cell = list; cell != nullptr; cell = cell->tail) {
    // The separator goes before every element but the first, so an empty list prints "[]".
    if (cell != list) out += ", ";
    appendNode(out, cell->head, options);
  }
  out += ']';
}

void appendField(std::string& out, const Node* node, int index, int options) {
  const FieldInfo& field = nodeKindInfo(node->kind).fields[index];
  FieldValue value = nodeField(node, index);
  switch (field.kind) {
    case FieldKind::Node: appendNode(out, value.node, options); break;
    case FieldKind::List: appendList(out, value.list, options); break;
    case FieldKind::Text:
      // A text with null chars prints as a bare null, which keeps it apart from an empty text,
      // printed as "".
      if (value.text.chars == nullptr) {
        out += "null";
      } else {
        appendEscaped(out, value.text.chars, value.text.length, '"');
      }
      break;
    case FieldKind::Flag: out += std::to_string(value.flag); break;
    case FieldKind::Char: appendEscaped(out, &value.ch, 1, '\''); break;
  }
}

void appendNode(std::string& out, const Node* node, int options) {
  if (node == nullptr) {
    out += '-';
    return;
  }
  // A Separator prints only as its quoted character and its location, with no kind name and no
  // fields.
  if (node->kind == NodeKind::Separator) {
    appendEscaped(out, &as<Separator>(node)->char_, 1, '\'');
    appendLocation(out, node, options);
    return;
  }
  const NodeKindInfo& info = nodeKindInfo(node->kind);
  out += info.name;
  appendLocation(out, node, options);
  // A node fresh from the constructors in tree/nodes.cpp shows {0,-1} here.
  if ((options & kDumpWrapHeaders) != 0 && nodeTypeInfo(node->nodeType).hasWrapHeader) {
    out += '{' + std::to_string(node->maxColumn) + ',' + std::to_string(node->wrapState) + '}';
  }
  // A kind without fields prints its name alone, without "()".
  if (info.fieldCount == 0) return;
  out += '(';
  for (int i = 0; i < info.fieldCount; ++i) {
    if (i > 0) out += ", ";
    if ((options & kDumpFieldNames) != 0) {
      out += info.fields[i].name;
      out += '=';
    }
    appendField(out, node, i, options);
  }
  out += ')';
}

String toString(const std::string& s) {
  return base::copyBytes(s.data(), static_cast<int>(s.size()));
}

}  // namespace

String dumpNode(const Node* node, int options) {
  std::string out;
  appendNode(out, node, options);
  return toString(out);
}

String dumpNodeList(NodeList list, int options) {
  std::string out;
  appendList(out, list, options);
  return toString(out);
}

}  // namespace quirma::tree
