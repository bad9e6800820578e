#pragma once
// XML records in the standard object-to-XML form (pugixml does the parsing and writing):
// the document element is named after the record type, each field is a child element of the same
// name in declaration order holding its value as text, a list is an element named after the field
// with one element per entry named after the entry's type ("string", "int", "float", "boolean",
// or the record / enumeration name), enumerations are written by value name and numbers in the
// invariant form (point as decimal separator, "INF", "-INF", "NaN").
//
//   enum class CrossPromoType { interstitial = 0, video = 1 };
//   ENG_XML_ENUM(CrossPromoType, interstitial, video)
//   struct CrossPromoAttribute { std::string name, value; };
//   ENG_XML_RECORD(CrossPromoAttribute, name, value)   // beside the type, same namespace
//
// Reading: whitespace between elements is ignored, a missing element keeps the record's default,
// unknown elements are ignored; a document element of another name, or a value that is not of its
// field's type, maps to nothing with one log line. An enumeration also reads its number.
// Documents come from the network: text over kMaxDocumentBytes or nested deeper than kMaxDepth
// is refused before anything else is done with it, and no reader lets an exception out.
// Writing: UTF-8 with an XML declaration, two blanks per level, "\r\n" line ends (also for line
// breaks inside values).
#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/RecordMacros.h"

namespace eng::xml {

// Largest document text read, deepest element nesting, and largest re-indented document.
inline constexpr size_t kMaxDocumentBytes = 8u << 20;
inline constexpr int kMaxDepth = 64;
inline constexpr size_t kMaxFormattedBytes = 32u << 20;

template <class T, class M>
struct Field {
  const char* name;
  M T::*member;
};

template <class T, class... M>
struct Record {
  const char* name;
  std::tuple<Field<T, M>...> fields;
};

template <class T, class... M>
constexpr Record<T, M...> MakeRecord(const char* name, Field<T, M>... fields) {
  return {name, {fields...}};
}

template <class E>
struct EnumValue {
  E value;
  const char* name;
};

template <class E, size_t N>
struct Enum {
  const char* name;
  std::array<EnumValue<E>, N> values;
};

template <class E, class... V>
constexpr Enum<E, sizeof...(V)> MakeEnum(const char* name, V... values) {
  return {name, {values...}};
}

template <class T>
concept RecordType = requires { EngXmlRecord(static_cast<const T*>(nullptr)); };
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires { EngXmlEnum(static_cast<const T*>(nullptr)); };

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};

namespace detail {
std::string FormatFloat(double value, bool singlePrecision);
bool ParseFloat(std::string_view text, double& out);
bool ParseInteger(std::string_view text, long long& out);
bool ParseUnsigned(std::string_view text, unsigned long long& out);
bool ParseBool(std::string_view text, bool& out);
std::string_view Trim(std::string_view text);
void ReportFailure(std::string_view what, std::string_view why);
// Writes `doc` in the house form (declaration, two-blank indent, "\r\n").
std::string Format(const pugi::xml_document& doc);
// Parses within the limits above; false with `error` set otherwise.
bool Parse(std::string_view text, pugi::xml_document& doc, std::string& error);
void AddSchemaNamespaces(pugi::xml_node root);
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path);
bool WriteFile(const std::filesystem::path& path, const std::string& text);

template <class T>
std::string EntryName() {
  if constexpr (std::is_same_v<T, std::string>) return "string";
  else if constexpr (std::is_same_v<T, bool>) return "boolean";
  else if constexpr (std::is_same_v<T, float>) return "float";
  else if constexpr (std::is_same_v<T, double>) return "double";
  else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int32_t>) return "int";
  else if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, long>) return "long";
  else if constexpr (std::is_same_v<T, unsigned> || std::is_same_v<T, uint32_t>) return "unsignedInt";
  else if constexpr (NamedEnum<T>) return EngXmlEnum(static_cast<const T*>(nullptr)).name;
  else if constexpr (RecordType<T>) return EngXmlRecord(static_cast<const T*>(nullptr)).name;
  else static_assert(sizeof(T) == 0, "no XML entry name for this type");
}

template <class T>
void WriteValue(pugi::xml_node node, const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (!value.empty()) node.append_child(pugi::node_pcdata).set_value(value.c_str());
  } else if constexpr (std::is_same_v<T, bool>) {
    node.append_child(pugi::node_pcdata).set_value(value ? "true" : "false");
  } else if constexpr (std::is_floating_point_v<T>) {
    node.append_child(pugi::node_pcdata).set_value(FormatFloat(value, std::is_same_v<T, float>).c_str());
  } else if constexpr (std::is_integral_v<T>) {
    node.append_child(pugi::node_pcdata).set_value(std::to_string(value).c_str());
  } else if constexpr (NamedEnum<T>) {
    for (const auto& v : EngXmlEnum(static_cast<const T*>(nullptr)).values) {
      if (v.value == value) {
        node.append_child(pugi::node_pcdata).set_value(v.name);
        return;
      }
    }
    // A value without a name keeps its number so that it survives a round trip.
    node.append_child(pugi::node_pcdata)
        .set_value(std::to_string(static_cast<std::underlying_type_t<T>>(value)).c_str());
  } else if constexpr (IsVector<T>::value) {
    const std::string entry = EntryName<typename T::value_type>();
    for (const auto& e : value) WriteValue(node.append_child(entry.c_str()), e);
  } else if constexpr (RecordType<T>) {
    const auto record = EngXmlRecord(static_cast<const T*>(nullptr));
    std::apply([&](const auto&... f) { (WriteValue(node.append_child(f.name), value.*(f.member)), ...); },
               record.fields);
  } else {
    static_assert(sizeof(T) == 0, "no XML form for this type");
  }
}

template <class T>
bool ReadValue(pugi::xml_node node, T& value, std::string& error) {
  const std::string_view raw = node.text().get();
  auto fail = [&](const char* expected) {
    error = std::string(node.name()) + ": '" + std::string(raw) + "' is not " + expected;
    return false;
  };
  if constexpr (std::is_same_v<T, std::string>) {
    value.assign(raw);
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    return ParseBool(raw, value) || fail("a boolean");
  } else if constexpr (std::is_floating_point_v<T>) {
    double d = 0;
    if (!ParseFloat(raw, d)) return fail("a number");
    value = static_cast<T>(d);
    return true;
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    long long n = 0;
    if (!ParseInteger(raw, n) || n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
      return fail("an integer in range");
    value = static_cast<T>(n);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    unsigned long long n = 0;
    if (!ParseUnsigned(raw, n) || n > std::numeric_limits<T>::max()) return fail("an unsigned integer in range");
    value = static_cast<T>(n);
    return true;
  } else if constexpr (NamedEnum<T>) {
    const std::string_view name = Trim(raw);
    for (const auto& v : EngXmlEnum(static_cast<const T*>(nullptr)).values) {
      if (name == v.name) {
        value = v.value;
        return true;
      }
    }
    long long n = 0;
    if (!ParseInteger(name, n)) return fail("a value name");
    value = static_cast<T>(n);
    return true;
  } else if constexpr (IsVector<T>::value) {
    const std::string entry = EntryName<typename T::value_type>();
    T list;
    for (pugi::xml_node child : node.children(entry.c_str())) {
      typename T::value_type e{};
      if (!ReadValue(child, e, error)) return false;
      list.push_back(std::move(e));
    }
    value = std::move(list);
    return true;
  } else if constexpr (RecordType<T>) {
    const auto record = EngXmlRecord(static_cast<const T*>(nullptr));
    bool ok = true;
    std::apply(
        [&](const auto&... f) {
          auto one = [&](const auto& field) {
            if (!ok) return;
            if (pugi::xml_node child = node.child(field.name)) ok = ReadValue(child, value.*(field.member), error);
          };
          (one(f), ...);
        },
        record.fields);
    if (!ok) error = std::string(node.name()) + "/" + error;
    return ok;
  } else {
    static_assert(sizeof(T) == 0, "no XML form for this type");
  }
}
}  // namespace detail

template <RecordType T>
const char* RecordName() {
  return EngXmlRecord(static_cast<const T*>(nullptr)).name;
}

// The record's document text.
template <RecordType T>
std::string ToXml(const T& record) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child(RecordName<T>());
  detail::AddSchemaNamespaces(root);
  detail::WriteValue(root, record);
  return detail::Format(doc);
}

// The record read from document text; none with a log line (and `error` set) when the text is
// not XML, names another record, or holds a value of the wrong type.
template <RecordType T>
std::optional<T> FromXml(std::string_view text, std::string* error = nullptr) {
  std::string why;
  try {
    pugi::xml_document doc;
    T record{};
    if (!detail::Parse(text, doc, why)) {
    } else if (std::string_view(doc.document_element().name()) != RecordName<T>()) {
      why = std::string("document element is <") + doc.document_element().name() + ">, expected <" + RecordName<T>() + ">";
    } else if (detail::ReadValue(doc.document_element(), record, why)) {
      return record;
    }
  } catch (const std::exception& e) {
    why = e.what();
  }
  detail::ReportFailure(RecordName<T>(), why);
  if (error) *error = why;
  return std::nullopt;
}

// The record stored in a file; none without a log line when the file does not exist.
template <RecordType T>
std::optional<T> LoadFile(const std::filesystem::path& path) {
  std::optional<std::string> text = detail::ReadFileIfExists(path);
  if (!text) return std::nullopt;
  return FromXml<T>(*text);
}

template <RecordType T>
bool SaveFile(const std::filesystem::path& path, const T& record) {
  return detail::WriteFile(path, ToXml(record));
}

// Any XML text rewritten in the house form; none with a log line when it is not XML.
std::optional<std::string> Reformat(std::string_view text, std::string* error = nullptr);
// Stores downloaded XML text in the house form, replacing the file atomically. Text that is not
// XML leaves the file as it was and returns false.
bool ReplaceFileWithDocument(const std::filesystem::path& path, std::string_view text);

}  // namespace eng::xml

#define ENG_XML_FIELD_(Type, f) ::eng::xml::Field<Type, decltype(Type::f)>{#f, &Type::f}
// Declares the XML form of a record type: its fields in document order (in the type's namespace).
#define ENG_XML_RECORD(Type, ...)                                                  \
  [[maybe_unused]] inline auto EngXmlRecord(const Type*) {                         \
    return ::eng::xml::MakeRecord<Type>(#Type, ENG_PP_FOR_EACH(ENG_XML_FIELD_, Type, __VA_ARGS__)); \
  }
#define ENG_XML_ENUM_VALUE_(Enum, v) ::eng::xml::EnumValue<Enum>{Enum::v, #v}
// Declares the value names of an enumeration (in the enumeration's namespace).
#define ENG_XML_ENUM(Enum, ...)                                                    \
  [[maybe_unused]] inline constexpr auto EngXmlEnum(const Enum*) {                 \
    return ::eng::xml::MakeEnum<Enum>(#Enum, ENG_PP_FOR_EACH(ENG_XML_ENUM_VALUE_, Enum, __VA_ARGS__)); \
  }
