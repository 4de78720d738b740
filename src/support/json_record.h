// Records read from and written as JSON through descriptions built in code: each member has a
// name, one of the 22 kinds, nested members (records) or an element (arrays), and a typed
// accessor that finds it inside its parent. Values only ever go through the accessors, so a
// member that holds a string is assigned as a string, never overwritten as raw memory.
//
//     struct Item { int32_t a = 0; std::string name; };
//     auto layout = RecordLayout<Item>().Add("a", &Item::a).Add("name", &Item::name).Build();
//     Item item;
//     bool ok = RecordLoadJSON(*layout, R"({"a":1,"name":"x"})", &item);
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "support/binary_text.h"
#include "support/doc_variant.h"
#include "support/json_reader.h"
#include "support/text.h"
#include "support/text_writer.h"

namespace support {

// The kinds, in the order of their sorted type names (the position is the kind's number).
enum class JsonKind : uint8_t {
  Array,          // std::vector<element>
  Boolean,        // bool
  Byte,           // uint8_t
  Cardinal,       // uint32_t
  Currency,       // Currency
  Double,         // double
  Int64,          // int64_t
  Integer,        // int32_t
  RawByteString,  // std::string of bytes (JSON: EF BF B0 + Base64)
  RawJSON,        // std::string holding JSON text as it stands
  RawUTF8,        // std::string, UTF-8
  Record,         // a nested record
  Single,         // float
  String,         // std::string, Windows-1254 (the system code page)
  StringUTF16,    // std::u16string
  DateTime,       // double, days since 1899-12-30
  Guid,           // TGuid
  ID,             // int64_t
  TimeLog,        // uint64_t, packed date-time
  Variant,        // TVariant
  WideString,     // std::u16string
  Word,           // uint16_t
  Custom,         // read and written by a registered serialiser
};

// The kind of a type name (upper-cased first), with the aliases TSQLRAWBLOB, TRECORDREFERENCE,
// TRECORDREFERENCETOBEDELETED, PTRUINT, TMODTIME, TCREATETIME and PTRINT; Custom for any
// other name.
JsonKind JsonKindFromTypeName(std::string_view name);
std::string_view JsonKindName(JsonKind kind);

// Reader options.
inline constexpr uint8_t jroIgnoreUnknownProperty = 0x01;   // unknown and surplus members are passed over
inline constexpr uint8_t jroValueCopiedByReference = 0x04;  // VARIANT documents share their content

// A serialiser for a kind-Custom member.
struct TJSONCustomSerialiser {
  // Reads the value at the cursor into the member (the cursor ends after the value).
  std::function<bool(JsonCursor&, void* member)> CustomReader;
  std::function<void(TTextWriter&, const void* member)> CustomWriter;
};

// Operations on a std::vector member, kept type-free for the reader.
struct TJSONArrayAccess {
  size_t (*size)(const void* vector) = nullptr;
  void (*resize)(void* vector, size_t count) = nullptr;
  void* (*at)(void* vector, size_t index) = nullptr;
};

class TJSONCustomParserRTTI {
 public:
  TJSONCustomParserRTTI(std::string name, JsonKind kind) : PropertyName(std::move(name)), PropertyType(kind) {}
  virtual ~TJSONCustomParserRTTI() = default;

  std::string PropertyName;
  std::string FullPropertyName;  // dotted from the root
  JsonKind PropertyType;
  // Record: its members; Array: one element description (nameless for simple values).
  std::vector<std::unique_ptr<TJSONCustomParserRTTI>> NestedProperty;
  // From the parent's address to this member's (absent for a root or an array element).
  std::function<void*(void* parent)> Member;
  TJSONArrayAccess ArrayAccess;
  const TJSONCustomSerialiser* Serialiser = nullptr;

  // Completes the dotted full names below this description.
  void FinalizeLayout(const std::string& parentName = {});
  // Reads this property's JSON into dest (the value this description describes). The cursor
  // ends after the value and its trailing blanks. False when the JSON does not fit; members
  // not given keep their values.
  virtual bool ReadJSON(JsonCursor& c, void* dest, uint8_t options) const;
  // Writes dest as JSON.
  virtual void WriteJSON(TTextWriter& writer, const void* dest) const;

  const TJSONCustomParserRTTI* Element() const {
    return NestedProperty.empty() ? nullptr : NestedProperty.front().get();
  }
};

// One value by the description's kind, and the separator after it (',', '}', ']' or 0).
bool ReadPropertyValue(const TJSONCustomParserRTTI& prop, JsonCursor& c, void* dest, uint8_t options, char& separator);

// Convenience: the whole text into dest; false when it does not read or text follows it.
bool RecordLoadJSON(const TJSONCustomParserRTTI& root, std::string_view json, void* dest, uint8_t options = 0);
std::string RecordSaveJSON(const TJSONCustomParserRTTI& root, const void* source);

// Named serialisers for kind-Custom members (one process-wide registry, made on first use).
class TJSONCustomParsers {
 public:
  static TJSONCustomParsers& Instance();
  void Register(const std::string& typeName, TJSONCustomSerialiser serialiser);
  // Nothing when no serialiser has that (case-blind) name.
  const TJSONCustomSerialiser* Find(std::string_view typeName) const;

 private:
  std::map<std::string, std::unique_ptr<TJSONCustomSerialiser>> serialisers_;
};

namespace json_record_detail {

template <class M>
constexpr bool KindFits(JsonKind kind) {
  switch (kind) {
    case JsonKind::Boolean: return std::is_same_v<M, bool>;
    case JsonKind::Byte: return std::is_same_v<M, uint8_t>;
    case JsonKind::Word: return std::is_same_v<M, uint16_t>;
    case JsonKind::Cardinal: return std::is_same_v<M, uint32_t>;
    case JsonKind::Integer: return std::is_same_v<M, int32_t>;
    case JsonKind::Int64:
    case JsonKind::ID: return std::is_same_v<M, int64_t>;
    case JsonKind::TimeLog: return std::is_same_v<M, uint64_t>;
    case JsonKind::Currency: return std::is_same_v<M, Currency>;
    case JsonKind::Double:
    case JsonKind::DateTime: return std::is_same_v<M, double>;
    case JsonKind::Single: return std::is_same_v<M, float>;
    case JsonKind::RawUTF8:
    case JsonKind::RawJSON:
    case JsonKind::RawByteString:
    case JsonKind::String: return std::is_same_v<M, std::string>;
    case JsonKind::StringUTF16:
    case JsonKind::WideString: return std::is_same_v<M, std::u16string>;
    case JsonKind::Guid: return std::is_same_v<M, TGuid>;
    case JsonKind::Variant: return std::is_same_v<M, TVariant>;
    case JsonKind::Custom: return true;
    case JsonKind::Array:
    case JsonKind::Record: return false;  // through AddRecord / AddArray
  }
  return false;
}

template <class M>
constexpr JsonKind DefaultKind() {
  if constexpr (std::is_same_v<M, bool>)
    return JsonKind::Boolean;
  else if constexpr (std::is_same_v<M, uint8_t>)
    return JsonKind::Byte;
  else if constexpr (std::is_same_v<M, uint16_t>)
    return JsonKind::Word;
  else if constexpr (std::is_same_v<M, uint32_t>)
    return JsonKind::Cardinal;
  else if constexpr (std::is_same_v<M, int32_t>)
    return JsonKind::Integer;
  else if constexpr (std::is_same_v<M, int64_t>)
    return JsonKind::Int64;
  else if constexpr (std::is_same_v<M, uint64_t>)
    return JsonKind::TimeLog;
  else if constexpr (std::is_same_v<M, Currency>)
    return JsonKind::Currency;
  else if constexpr (std::is_same_v<M, double>)
    return JsonKind::Double;
  else if constexpr (std::is_same_v<M, float>)
    return JsonKind::Single;
  else if constexpr (std::is_same_v<M, std::string>)
    return JsonKind::RawUTF8;
  else if constexpr (std::is_same_v<M, std::u16string>)
    return JsonKind::StringUTF16;
  else if constexpr (std::is_same_v<M, TGuid>)
    return JsonKind::Guid;
  else if constexpr (std::is_same_v<M, TVariant>)
    return JsonKind::Variant;
  else
    static_assert(sizeof(M) == 0, "no JSON kind for this member type");
}

template <class E>
TJSONArrayAccess ArrayAccessFor() {
  TJSONArrayAccess a;
  a.size = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
  a.resize = [](void* v, size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
  a.at = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; };
  return a;
}

void CheckKind(bool fits, std::string_view name, JsonKind kind);

}  // namespace json_record_detail

// Builds the description of a record type R member by member.
template <class R>
class RecordLayout {
 public:
  explicit RecordLayout(std::string name = {})
      : root_(std::make_unique<TJSONCustomParserRTTI>(std::move(name), JsonKind::Record)) {}

  // A simple member; kind defaults by the member's type (std::string: RawUTF8, double: Double,
  // int64_t: Int64, uint64_t: TimeLog). A kind that does not fit the type raises
  // ESupportException: the description would write the wrong type into the member.
  template <class M>
  RecordLayout& Add(std::string name, M R::*member, JsonKind kind = json_record_detail::DefaultKind<M>()) {
    json_record_detail::CheckKind(json_record_detail::KindFits<M>(kind) && kind != JsonKind::Custom, name, kind);
    auto p = std::make_unique<TJSONCustomParserRTTI>(std::move(name), kind);
    p->Member = [member](void* parent) -> void* { return &(static_cast<R*>(parent)->*member); };
    root_->NestedProperty.push_back(std::move(p));
    return *this;
  }
  template <class S>
  RecordLayout& AddRecord(std::string name, S R::*member, RecordLayout<S>&& nested) {
    return AddRecord(std::move(name), member, nested);
  }
  template <class S>
  RecordLayout& AddRecord(std::string name, S R::*member, RecordLayout<S>& nested) {
    auto p = nested.Take();
    p->PropertyName = std::move(name);
    p->Member = [member](void* parent) -> void* { return &(static_cast<R*>(parent)->*member); };
    root_->NestedProperty.push_back(std::move(p));
    return *this;
  }
  // An array of simple values.
  template <class E>
  RecordLayout& AddArray(std::string name, std::vector<E> R::*member,
                         JsonKind elementKind = json_record_detail::DefaultKind<E>()) {
    json_record_detail::CheckKind(json_record_detail::KindFits<E>(elementKind), name, elementKind);
    auto element = std::make_unique<TJSONCustomParserRTTI>(std::string(), elementKind);
    return PushArray(std::move(name), member, std::move(element));
  }
  // An array of records.
  template <class E>
  RecordLayout& AddArray(std::string name, std::vector<E> R::*member, RecordLayout<E>& element) {
    return PushArray(std::move(name), member, element.Take());
  }
  template <class E>
  RecordLayout& AddArray(std::string name, std::vector<E> R::*member, RecordLayout<E>&& element) {
    return PushArray(std::move(name), member, element.Take());
  }
  // A member read and written by the serialiser registered under typeName.
  template <class M>
  RecordLayout& AddCustom(std::string name, M R::*member, std::string_view typeName) {
    auto p = std::make_unique<TJSONCustomParserRTTI>(std::move(name), JsonKind::Custom);
    p->Serialiser = TJSONCustomParsers::Instance().Find(typeName);
    json_record_detail::CheckKind(p->Serialiser != nullptr, typeName, JsonKind::Custom);
    p->Member = [member](void* parent) -> void* { return &(static_cast<R*>(parent)->*member); };
    root_->NestedProperty.push_back(std::move(p));
    return *this;
  }

  std::unique_ptr<TJSONCustomParserRTTI> Build() {
    root_->FinalizeLayout();
    return std::move(root_);
  }
  std::unique_ptr<TJSONCustomParserRTTI> Take() { return std::move(root_); }

 private:
  template <class E>
  RecordLayout& PushArray(std::string name, std::vector<E> R::*member, std::unique_ptr<TJSONCustomParserRTTI> element) {
    auto p = std::make_unique<TJSONCustomParserRTTI>(std::move(name), JsonKind::Array);
    p->Member = [member](void* parent) -> void* { return &(static_cast<R*>(parent)->*member); };
    p->ArrayAccess = json_record_detail::ArrayAccessFor<E>();
    p->NestedProperty.push_back(std::move(element));
    root_->NestedProperty.push_back(std::move(p));
    return *this;
  }

  std::unique_ptr<TJSONCustomParserRTTI> root_;
};

// A description of a whole array of records or values, for reading JSON arrays at the root.
template <class E>
std::unique_ptr<TJSONCustomParserRTTI> ArrayLayout(RecordLayout<E>& element) {
  auto p = std::make_unique<TJSONCustomParserRTTI>(std::string(), JsonKind::Array);
  p->ArrayAccess = json_record_detail::ArrayAccessFor<E>();
  p->NestedProperty.push_back(element.Take());
  p->FinalizeLayout();
  return p;
}
template <class E>
std::unique_ptr<TJSONCustomParserRTTI> ArrayLayout(JsonKind elementKind = json_record_detail::DefaultKind<E>()) {
  json_record_detail::CheckKind(json_record_detail::KindFits<E>(elementKind), "", elementKind);
  auto p = std::make_unique<TJSONCustomParserRTTI>(std::string(), JsonKind::Array);
  p->ArrayAccess = json_record_detail::ArrayAccessFor<E>();
  p->NestedProperty.push_back(std::make_unique<TJSONCustomParserRTTI>(std::string(), elementKind));
  p->FinalizeLayout();
  return p;
}

}  // namespace support
