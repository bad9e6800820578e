/*
 * Reads and writes XML text in one fixed form: UTF-8 declaration, two-blank indentation and CR LF
 * line ends. Reformat parses the text under limits on size and depth, estimates the indented size
 * and only then formats; ReplaceFileWithDocument writes the result to disk. Beside that path stand
 * the conversions between member values and their XML text, which report bad input by returning
 * false. Parse reports through its error string, and Reformat does the logging.
 */
#include "engine/data/XmlRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"

namespace eng::xml {
namespace detail {
namespace {

// Collects the output of pugixml, which may arrive in several chunks, so each call appends.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// Every line break ("\r\n", "\r" or "\n") becomes "\r\n"; the text ends without one.
std::string WithCrLf(std::string_view text) {
  std::string out;
  // Leaves a sixteenth extra for the added '\r' characters; the string still grows if there are
  // more breaks.
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      // Skips the '\n' of a pair, which would otherwise give a second line break.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
  return out;
}

// The deepest nesting of the document's nodes (the document element is at depth 1), walked without
// recursion so that any nesting is measured safely.
int Depth(const pugi::xml_document& doc) {
  int depth = 0, deepest = 0;
  pugi::xml_node n = doc.first_child();
  while (n) {
    // Text and comment nodes count as well: both <a><b/></a> and <a>x</a> measure 2.
    ++depth;
    deepest = std::max(deepest, depth);
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    // Climbs until some ancestor has a next sibling to go on with.
    while (n && !n.next_sibling()) {
      n = n.parent();
      --depth;
      // The document is the parent of the top-level nodes, so arriving here means that everything
      // has been visited.
      if (n == doc) return deepest;
    }
    if (!n) break;
    n = n.next_sibling();
    // The top of the loop adds this back, as a sibling lies at the same depth.
    --depth;
  }
  return deepest;
}

// The bytes the house form adds for indentation and line ends, counted before formatting.
size_t IndentBytes(const pugi::xml_document& doc) {
  size_t bytes = 0;
  int depth = 0;
  pugi::xml_node n = doc.first_child();
  while (n) {
    // Two blanks for each level and two bytes for CR LF: <a><b/></a> counts 2 for a and 4 for b, 6
    // together.
    bytes += 2u * static_cast<size_t>(depth) + 2u;
    if (n.first_child()) {
      n = n.first_child();
      ++depth;
      continue;
    }
    while (n && !n.next_sibling()) {
      n = n.parent();
      --depth;
      if (n == doc) return bytes;
    }
    if (!n) break;
    n = n.next_sibling();
  }
  return bytes;
}

// Blank text is kept only where it is an element's sole content, as in <a> </a>. Blanks between
// elements are dropped, so old indentation does not mix with the new. Comments survive a reformat.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_comments;

}  // namespace

std::string_view Trim(std::string_view text) {
  const char* ws = " \t\r\n";
  const size_t b = text.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  const size_t e = text.find_last_not_of(ws);
  return text.substr(b, e - b + 1);
}

std::string FormatFloat(double value, bool singlePrecision) {
  // XML Schema spells the special values NaN, INF and -INF, so they are handled before the number
  // formatter.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // A single-precision value is narrowed first, so its text has only the digits a float needs: 0.1
  // rather than the longer digits of its double.
  std::string s = singlePrecision ? ShortestText(static_cast<float>(value)) : ShortestText(value);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

bool ParseFloat(std::string_view text, double& out) {
  text = Trim(text);
  // The special names are matched exactly, case included.
  if (text == "INF") { out = INFINITY; return true; }
  if (text == "-INF") { out = -INFINITY; return true; }
  if (text == "NaN") { out = NAN; return true; }
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = ReadFloatText(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseInteger(std::string_view text, long long& out) {
  text = Trim(text);
  // std::from_chars takes no leading plus, so "+5" is passed on as "5". The plus of "+-5" stays,
  // which makes the parse fail instead of giving -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up. For "12px" this is false although out already holds 12, so
  // callers may use out only after true.
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseUnsigned(std::string_view text, unsigned long long& out) {
  text = Trim(text);
  if (text.size() > 1 && text[0] == '+') text.remove_prefix(1);
  // Tested after the plus is gone, so "+-5" is refused along with "-5".
  if (text.empty() || text[0] == '-') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Accepts just the four XML Schema forms; "True" is refused.
bool ParseBool(std::string_view text, bool& out) {
  text = Trim(text);
  if (text == "true" || text == "1") { out = true; return true; }
  if (text == "false" || text == "0") { out = false; return true; }
  return false;
}

void ReportFailure(std::string_view what, std::string_view why) {
  LogWarning("XML ", what, " could not be read: ", why);
}

std::string Format(const pugi::xml_document& doc) {
  StringWriter w;
  // The library's own declaration is turned off because the fixed one is put in front by hand.
  doc.save(w, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n" + WithCrLf(w.out);
}

// On false the document may still hold a parsed tree, as when only the depth check fails, so it
// must not be used then.
bool Parse(std::string_view text, pugi::xml_document& doc, std::string& error) {
  // Checked before parsing, so an oversized text costs no tree.
  if (text.size() > kMaxDocumentBytes) {
    error = "document of " + std::to_string(text.size()) + " bytes is larger than " +
            std::to_string(kMaxDocumentBytes);
    return false;
  }
  // load_buffer works on its own copy, so the tree does not depend on the caller's text
  // afterwards.
  const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_auto);
  if (!r) {
    error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
    return false;
  }
  if (!doc.document_element()) {
    error = "no document element";
    return false;
  }
  if (Depth(doc) > kMaxDepth) {
    error = "elements nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  return true;
}

// Appends without looking for existing attributes, so a second call on the same node would
// duplicate both. Call it before adding other attributes if the namespaces are to come first.
void AddSchemaNamespaces(pugi::xml_node root) {
  root.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
  root.append_attribute("xmlns:xsd").set_value("http://www.w3.org/2001/XMLSchema");
}

std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path) {
  if (!Files::Exists(path)) return std::nullopt;
  std::optional<std::string> text = Files::ReadAll(path);
  if (!text) LogWarning("XML file ", path.string(), " could not be read");
  return text;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::string error;
  if (Files::AtomicWrite(path, text, &error)) return true;
  LogWarning("XML file ", path.string(), " could not be written: ", error);
  return false;
}

}  // namespace detail

std::optional<std::string> Reformat(std::string_view text, std::string* error) {
  std::string why;
  try {
    pugi::xml_document doc;
    if (detail::Parse(text, doc, why)) {
      // Indentation grows with depth for every node, so deep nesting can make a short text very
      // long; the estimate is tested before any output is built.
      const size_t estimate = text.size() + detail::IndentBytes(doc);
      if (estimate <= kMaxFormattedBytes) return detail::Format(doc);
      why = "document would take " + std::to_string(estimate) + " bytes indented, more than " +
            std::to_string(kMaxFormattedBytes);
    }
  } catch (const std::exception& e) {
    why = e.what();
  }
  detail::ReportFailure("document", why);
  // Set only on failure; after success the caller's string keeps its old content.
  if (error) *error = why;
  return std::nullopt;
}

bool ReplaceFileWithDocument(const std::filesystem::path& path, std::string_view text) {
  try {
    std::optional<std::string> formatted = Reformat(text);
    // Text that fails to parse or exceeds a limit never reaches the write, so the existing file
    // stays as it was.
    if (!formatted) return false;
    return detail::WriteFile(path, *formatted);
  } catch (const std::exception& e) {
    LogWarning("XML file ", path.string(), " could not be written: ", e.what());
    return false;
  }
}

}  // namespace eng::xml
