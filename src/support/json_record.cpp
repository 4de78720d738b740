/*
 * Describes record types as trees of member descriptions, then reads JSON into them and writes
 * them back as JSON. Reading starts at RecordLoadJSON, which goes either to ReadJSON (for a
 * record) or to ReadPropertyValue (for any other root). Records call ReadPropertyValue for each
 * member, which goes on to ReadArray, a custom serialiser or StoreSimple. Writing follows the same
 * tree through WriteJSON and WriteSimple. Every read or write reaches a member through the
 * description's Member or ArrayAccess functions. Custom members take the serialiser found in the
 * process-wide registry when the layout is built.
 */
#include "support/json_record.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "support/cleanup.h"
#include "support/codepage.h"
#include "support/exception.h"

namespace support {
namespace {

// Must stay sorted and in JsonKind order: the lookup uses a binary search, and a name's position
// is its kind number. For example, "tid" upper-cases to "TID", found at index 17, which is
// JsonKind::ID.
constexpr std::array<std::string_view, 22> kKindNames = {
    "ARRAY",         "BOOLEAN", "BYTE",     "CARDINAL", "CURRENCY",   "DOUBLE", "INT64",       "INTEGER",
    "RAWBYTESTRING", "RAWJSON", "RAWUTF8",  "RECORD",   "SINGLE",     "STRING", "STRINGUTF16", "TDATETIME",
    "TGUID",         "TID",     "TTIMELOG", "VARIANT",  "WIDESTRING", "WORD"};

// The kinds whose JSON value is quoted; ReadPropertyValue refuses a value whose quoting does not
// match this.
bool IsStringKind(JsonKind kind) {
  switch (kind) {
    case JsonKind::RawUTF8:
    case JsonKind::String:
    case JsonKind::StringUTF16:
    case JsonKind::DateTime:
    case JsonKind::Guid:
    case JsonKind::TimeLog:
    case JsonKind::WideString:
    case JsonKind::RawByteString:  // its Base64 comes quoted too
      return true;
    default: return false;
  }
}

template <class T>
T& As(void* p) {
  return *static_cast<T*>(p);
}

template <class T>
const T& As(const void* p) {
  return *static_cast<const T*>(p);
}

// The zero of a kind: what JSON null gives.
void SetZero(JsonKind kind, void* dest) {
  switch (kind) {
    case JsonKind::Boolean: As<bool>(dest) = false; break;
    case JsonKind::Byte: As<uint8_t>(dest) = 0; break;
    case JsonKind::Word: As<uint16_t>(dest) = 0; break;
    case JsonKind::Cardinal: As<uint32_t>(dest) = 0; break;
    case JsonKind::Integer: As<int32_t>(dest) = 0; break;
    case JsonKind::Int64:
    case JsonKind::ID: As<int64_t>(dest) = 0; break;
    case JsonKind::TimeLog: As<uint64_t>(dest) = 0; break;
    case JsonKind::Currency: As<Currency>(dest) = Currency{}; break;
    case JsonKind::Double:
    case JsonKind::DateTime: As<double>(dest) = 0; break;
    case JsonKind::Single: As<float>(dest) = 0; break;
    case JsonKind::RawUTF8:
    case JsonKind::RawJSON:
    case JsonKind::RawByteString:
    case JsonKind::String: As<std::string>(dest).clear(); break;
    case JsonKind::StringUTF16:
    case JsonKind::WideString: As<std::u16string>(dest).clear(); break;
    case JsonKind::Guid: As<TGuid>(dest) = TGuid{}; break;
    case JsonKind::Variant: As<TVariant>(dest) = TVariant::Null(); break;
    default: break;
  }
}

// An unsigned member: the value must fit (the sound reading: 300 is no BYTE).
template <class T>
bool StoreUnsigned(std::string_view text, void* dest) {
  // A value that does not parse, or that is too large for T, leaves the member as it was. For
  // example, "300" for a Byte fails because 300 > 255.
  const auto v = TextToUInt64(text);
  if (!v || *v > std::numeric_limits<T>::max()) return false;
  As<T>(dest) = static_cast<T>(*v);
  return true;
}

// A member read from its text: nothing read leaves it as it was.
template <class T>
bool StoreRead(const std::optional<T>& value, void* dest) {
  if (!value) return false;
  As<T>(dest) = *value;
  return true;
}

// Turns one scalar JSON value into the member's C++ type. It returns false, with the member
// unchanged, when the text does not convert; the RawByteString case writes to the member through
// Base64Decode before reporting.
bool StoreSimple(JsonKind kind, const JsonValue& v, void* dest) {
  const std::string_view t = v.text;
  switch (kind) {
    case JsonKind::Boolean: {
      if (v.kind == JsonValueKind::True || v.kind == JsonValueKind::False) {
        As<bool>(dest) = v.kind == JsonValueKind::True;
        return true;
      }
      // Unquoted numbers are also accepted as booleans: "0" gives false, and "2" or "-1" give
      // true. Only an overflowing number is refused.
      const IntegerText i = ScanIntegerText(t);
      if (i.overflow) return false;
      As<bool>(dest) = i.magnitude != 0;
      return true;
    }
    case JsonKind::Byte: return StoreUnsigned<uint8_t>(t, dest);
    case JsonKind::Word: return StoreUnsigned<uint16_t>(t, dest);
    case JsonKind::Cardinal: return StoreUnsigned<uint32_t>(t, dest);
    case JsonKind::Integer: return StoreRead(TextToInt32(t), dest);
    case JsonKind::Int64:
    case JsonKind::ID: return StoreRead(TextToInt64(t), dest);
    case JsonKind::Currency: return StoreRead(TextToCurrency(t), dest);
    case JsonKind::Double:
    case JsonKind::Single: {
      const std::string terminated(t);
      const long double value = TextToFloat(terminated.c_str());
      // A number beyond the field's range would be stored as infinity and written back as
      // null: refused, like an integer that does not fit.
      if (kind == JsonKind::Double) {
        // The negated comparison also refuses NaN, since every comparison with NaN is false.
        if (!(std::fabs(value) <= std::numeric_limits<double>::max())) return false;
        As<double>(dest) = static_cast<double>(value);
      } else {
        if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return false;
        As<float>(dest) = static_cast<float>(value);
      }
      return true;
    }
    case JsonKind::RawUTF8: As<std::string>(dest).assign(t); return true;
    case JsonKind::String: As<std::string>(dest) = Utf8ToAnsiText(t); return true;
    case JsonKind::StringUTF16:
    case JsonKind::WideString: As<std::u16string>(dest) = Utf8ToWideText(t); return true;
    case JsonKind::DateTime: As<double>(dest) = IsoTextToDateTime(t.data(), t.size()); return true;
    case JsonKind::TimeLog:
      // An empty string gives the zero time instead of going through the ISO parser.
      As<uint64_t>(dest) = t.empty() ? 0 : IsoTextToPackedDateTime(t.data(), t.size());
      return true;
    case JsonKind::Guid: return StoreRead(TextToGuid(t), dest);
    case JsonKind::RawByteString: {
      // The text must carry the binary prefix and at least one character after it. Text without
      // the prefix is refused, not read as plain bytes.
      if (t.size() <= JsonBinaryMagic.size() || !t.starts_with(JsonBinaryMagic)) return false;
      return Base64Decode(t.substr(JsonBinaryMagic.size()), As<std::string>(dest));
    }
    default: return false;
  }
}

// Replaces the vector member with the JSON array's elements. JSON null gives an empty vector. On
// any failure the vector is emptied, so a half-read array never remains.
bool ReadArray(const TJSONCustomParserRTTI& prop, JsonCursor& c, void* dest, uint8_t options, char& separator) {
  const TJSONCustomParserRTTI* element = prop.Element();
  const TJSONArrayAccess& a = prop.ArrayAccess;
  if (!element || !a.resize) return false;
  JsonSkipBlanks(c);
  if (c.AtEnd()) return false;
  if (JsonAtWord(c, "null")) {
    c.p += 4;
    a.resize(dest, 0);
    return JsonReadSeparator(c, separator);
  }
  // The depth limit stops deeply nested input from recursing without bound.
  if (*c.p != '[' || c.depth >= JsonMaxDepth) return false;
  ++c.p;
  ++c.depth;
  // Cleared before filling so that no earlier elements survive alongside the new ones.
  a.resize(dest, 0);
  auto fail = [&] {
    a.resize(dest, 0);
    return false;
  };
  JsonSkipBlanks(c);
  if (c.AtEnd()) return fail();
  if (*c.p == ']') {
    ++c.p;
    --c.depth;
    return JsonReadSeparator(c, separator);
  }
  size_t count = 0;
  char itemSeparator = ',';
  while (itemSeparator == ',') {
    // Grows by one element before each item, and takes the element's address only after the
    // resize, because a resize may move the storage.
    a.resize(dest, count + 1);
    void* item = a.at(dest, count);
    ++count;
    if (element->PropertyType == JsonKind::Record) {
      // ReadJSON does not report a separator, so for record elements the one after the element is
      // read separately.
      if (!element->ReadJSON(c, item, options) || !JsonReadSeparator(c, itemSeparator)) return fail();
    } else if (!ReadPropertyValue(*element, c, item, options, itemSeparator)) {
      return fail();
    }
  }
  // The loop also ends on '}' or on 0; only ']' closes an array.
  if (itemSeparator != ']') return fail();
  --c.depth;
  return JsonReadSeparator(c, separator);
}

// Writes one scalar member. Kinds not handled here, such as Record, Array and Custom, come out as
// null.
void WriteSimple(TTextWriter& w, JsonKind kind, const void* v) {
  switch (kind) {
    case JsonKind::Boolean: w.AddText(As<bool>(v) ? "true" : "false"); break;
    case JsonKind::Byte: w.AddUInt32(As<uint8_t>(v)); break;
    case JsonKind::Word: w.AddUInt32(As<uint16_t>(v)); break;
    case JsonKind::Cardinal: w.AddUInt32(As<uint32_t>(v)); break;
    case JsonKind::Integer: w.AddInt32(As<int32_t>(v)); break;
    case JsonKind::Int64:
    case JsonKind::ID: w.AddInt64(As<int64_t>(v)); break;
    case JsonKind::Currency: w.AddCurrency(As<Currency>(v)); break;
    case JsonKind::Double: w.AddDouble(As<double>(v)); break;
    case JsonKind::Single: w.AddSingle(As<float>(v)); break;
    case JsonKind::RawUTF8: w.AddJSONString(As<std::string>(v)); break;
    case JsonKind::RawJSON:
      // An empty RawJSON member is written as null, so that the output stays valid JSON.
      w.AddText(As<std::string>(v).empty() ? std::string_view("null") : As<std::string>(v));
      break;
    case JsonKind::String: w.AddJSONString(AnsiTextToUtf8(As<std::string>(v))); break;
    case JsonKind::StringUTF16:
    case JsonKind::WideString:
      w.Add('"');
      w.AddWide(As<std::u16string>(v), TextEscape::Json);
      w.Add('"');
      break;
    case JsonKind::DateTime: w.AddDateTime(As<double>(v), '"'); break;
    case JsonKind::TimeLog: w.AddJSONString(PackedDateTimeToIsoText(As<uint64_t>(v))); break;
    case JsonKind::Guid:
      w.Add('"');
      w.AddGuid(As<TGuid>(v));
      w.Add('"');
      break;
    case JsonKind::RawByteString:
      // The empty byte string must read back: null gives it, an empty Base64 text would not.
      if (As<std::string>(v).empty())
        w.AddText("null");
      else
        w.AddBinaryJSON(As<std::string>(v));
      break;
    case JsonKind::Variant: AddVariant(w, As<TVariant>(v)); break;
    default: w.AddText("null"); break;
  }
}

}  // namespace

// Found by binary search over the sorted names, then checked against the aliases. Any other name
// gives Custom.
JsonKind JsonKindFromTypeName(std::string_view name) {
  const std::string upper = UpperCopy(name);
  const auto it = std::lower_bound(kKindNames.begin(), kKindNames.end(), std::string_view(upper));
  if (it != kKindNames.end() && *it == upper) return static_cast<JsonKind>(it - kKindNames.begin());
  if (upper == "TSQLRAWBLOB") return JsonKind::RawByteString;
  if (upper == "TRECORDREFERENCE" || upper == "TRECORDREFERENCETOBEDELETED" || upper == "PTRUINT")
    return JsonKind::Cardinal;
  if (upper == "TMODTIME" || upper == "TCREATETIME") return JsonKind::TimeLog;
  if (upper == "PTRINT") return JsonKind::Integer;
  return JsonKind::Custom;
}

std::string_view JsonKindName(JsonKind kind) {
  const auto i = static_cast<size_t>(kind);
  // Custom lies one past the table, so it and any out-of-range value are reported as "CUSTOM".
  return i < kKindNames.size() ? kKindNames[i] : std::string_view("CUSTOM");
}

void json_record_detail::CheckKind(bool fits, std::string_view name, JsonKind kind) {
  if (!fits)
    throw ESupportException::CreateFormatted("%.Create(\"%\") unsupported type: %",
                                             {"TJSONCustomParserRTTI", name, JsonKindName(kind)});
}

void TJSONCustomParserRTTI::FinalizeLayout(const std::string& parentName) {
  // For example, parent "a" and member "b" give "a.b". An empty parent gives "b", and a nameless
  // array element takes its parent's name.
  FullPropertyName =
      parentName.empty() || PropertyName.empty() ? parentName + PropertyName : parentName + "." + PropertyName;
  for (auto& nested : NestedProperty) nested->FinalizeLayout(FullPropertyName);
}

bool TJSONCustomParserRTTI::ReadJSON(JsonCursor& c, void* dest, uint8_t options) const {
  if (!c.p) return false;
  JsonSkipBlanks(c);
  if (c.AtEnd()) return false;
  // A null record or value leaves dest exactly as it was and counts as success.
  if (JsonAtWord(c, "null")) {
    c.p += 4;
    JsonSkipBlanks(c);
    return true;
  }
  if (PropertyType != JsonKind::Record) {
    char separator = 0;
    // The separator is not checked here, so a non-record read through ReadJSON does not report
    // what follows the value.
    if (!ReadPropertyValue(*this, c, dest, options, separator)) return false;
    return true;
  }
  if (*c.p != '{' || c.depth >= JsonMaxDepth) return false;
  ++c.p;
  ++c.depth;
  JsonSkipBlanks(c);
  if (c.AtEnd()) return false;
  if (*c.p == '}') {
    ++c.p;
    --c.depth;
    JsonSkipBlanks(c);
    return true;
  }
  const size_t n = NestedProperty.size();
  std::vector<char*> recorded(n, nullptr);
  size_t next = 0;  // members met in declared order so far
  bool anyOrder = false;
  char separator = ',';
  while (separator == ',') {
    std::string_view name;
    if (!JsonReadName(c, name)) return false;
    // Fast path: while the names arrive in declared order, each value is read in place.
    if (!anyOrder && next < n && IdemPropName(name, NestedProperty[next]->PropertyName)) {
      const TJSONCustomParserRTTI& prop = *NestedProperty[next];
      if (!ReadPropertyValue(prop, c, prop.Member(dest), options, separator)) return false;
      ++next;
      continue;
    }
    // Out of order: remember where each value starts, read them in declared order below.
    anyOrder = true;
    // The search starts at next and skips slots already recorded. A name that is repeated, or that
    // matches a member already read in order, therefore finds no slot and counts as unknown.
    size_t k = next;
    while (k < n && (recorded[k] || !IdemPropName(name, NestedProperty[k]->PropertyName))) ++k;
    if (k == n && !(options & jroIgnoreUnknownProperty)) return false;
    JsonSkipBlanks(c);
    // Only the value's start is kept; it points into the cursor's buffer, which must remain
    // unchanged until the deferred reads below. For members a, b, c and input {"a":1,"c":3,"b":2},
    // a is read at once, then c and b are recorded and read after the object closes, b first.
    if (k < n) recorded[k] = c.p;
    if (!JsonSkipValue(c) || !JsonReadSeparator(c, separator)) return false;
  }
  if (separator != '}') return false;
  --c.depth;
  JsonSkipBlanks(c);
  for (size_t k = next; k < n; ++k) {
    if (!recorded[k]) continue;
    JsonCursor value(recorded[k], c.end);
    // The deferred value sits inside this object, so its cursor starts one level deeper than the
    // object's parent.
    value.depth = c.depth + 1;
    char ignored = 0;
    const TJSONCustomParserRTTI& prop = *NestedProperty[k];
    if (!ReadPropertyValue(prop, value, prop.Member(dest), options, ignored)) return false;
  }
  return true;
}

// Reads the value at the cursor by the description's kind. It hands records, arrays, raw JSON,
// variants and custom members to their own readers. It leaves the cursor after the following
// separator, and reports that separator to the caller.
bool ReadPropertyValue(const TJSONCustomParserRTTI& prop, JsonCursor& c, void* dest, uint8_t options, char& separator) {
  switch (prop.PropertyType) {
    case JsonKind::Record: return prop.ReadJSON(c, dest, options) && JsonReadSeparator(c, separator);
    case JsonKind::Array: return ReadArray(prop, c, dest, options, separator);
    case JsonKind::RawJSON: {
      JsonSkipBlanks(c);
      char* start = c.p;
      if (!JsonSkipValue(c)) return false;
      // Keeps the exact JSON text of the value, whitespace inside it included, without parsing it.
      As<std::string>(dest).assign(start, static_cast<size_t>(c.p - start));
      return JsonReadSeparator(c, separator);
    }
    case JsonKind::Variant: {
      const uint8_t documentOptions = (options & jroValueCopiedByReference)
                                          ? dvoReturnNullForUnknownProperty | dvoValueCopiedByReference
                                          : dvoReturnNullForUnknownProperty;
      return JsonReadVariant(c, As<TVariant>(dest), documentOptions, separator);
    }
    case JsonKind::Custom:
      JsonSkipBlanks(c);
      if (!prop.Serialiser || !prop.Serialiser->CustomReader || c.AtEnd()) return false;
      return prop.Serialiser->CustomReader(c, dest) && JsonReadSeparator(c, separator);
    default: {
      JsonValue v;
      if (!JsonNextValue(c, v, separator)) return false;
      // A scalar kind refuses objects and arrays outright.
      if (v.kind == JsonValueKind::Object || v.kind == JsonValueKind::Array) return false;
      if (v.kind == JsonValueKind::Null) {
        SetZero(prop.PropertyType, dest);
        return true;
      }
      // For example, "5" given for an Integer, or 5 given for a RawUTF8 member, is refused.
      if (v.WasString() != IsStringKind(prop.PropertyType)) return false;
      return StoreSimple(prop.PropertyType, v, dest);
    }
  }
}

// Writes every member, in declared order, with nothing skipped. The casts only serve Member and
// ArrayAccess.at, which take a non-const pointer; the values are only read.
void TJSONCustomParserRTTI::WriteJSON(TTextWriter& w, const void* dest) const {
  switch (PropertyType) {
    case JsonKind::Record: {
      w.Add('{');
      bool first = true;
      for (const auto& nested : NestedProperty) {
        if (!first) w.Add(',');
        first = false;
        w.AddJSONString(nested->PropertyName);
        w.Add(':');
        nested->WriteJSON(w, nested->Member(const_cast<void*>(dest)));
      }
      w.Add('}');
      return;
    }
    case JsonKind::Array: {
      const TJSONCustomParserRTTI* element = Element();
      w.Add('[');
      // An array description without a size accessor or an element description is written as [].
      const size_t count = ArrayAccess.size ? ArrayAccess.size(dest) : 0;
      for (size_t i = 0; i < count && element; ++i) {
        if (i) w.Add(',');
        element->WriteJSON(w, ArrayAccess.at(const_cast<void*>(dest), i));
      }
      w.Add(']');
      return;
    }
    case JsonKind::Custom:
      if (Serialiser && Serialiser->CustomWriter)
        Serialiser->CustomWriter(w, dest);
      else
        w.AddText("null");
      return;
    default: WriteSimple(w, PropertyType, dest);
  }
}

bool RecordLoadJSON(const TJSONCustomParserRTTI& root, std::string_view json, void* dest, uint8_t options) {
  // The cursor works on a mutable char buffer, so the input is copied first.
  std::string copy(json);
  JsonCursor c(copy.data(), copy.data() + copy.size());
  if (root.PropertyType != JsonKind::Record) {
    char separator = 0;
    // A separator of 0 means no text follows the value; a trailing comma or bracket is refused.
    return ReadPropertyValue(root, c, dest, options, separator) && separator == 0;
  }
  if (!root.ReadJSON(c, dest, options)) return false;
  JsonSkipBlanks(c);
  // Anything other than blanks after the record makes the whole load fail.
  return c.AtEnd();
}

std::string RecordSaveJSON(const TJSONCustomParserRTTI& root, const void* source) {
  TTextWriter w;
  root.WriteJSON(w, source);
  return w.Text();
}

namespace {
TJSONCustomParsers* registry = nullptr;
}

TJSONCustomParsers& TJSONCustomParsers::Instance() {
  // Made on first use, and handed to the cleanup list so that it is freed with the other
  // registered globals.
  if (!registry) RegisterGlobalForCleanup(registry, new TJSONCustomParsers());
  return *registry;
}

void TJSONCustomParsers::Register(const std::string& typeName, TJSONCustomSerialiser serialiser) {
  // The key is upper-cased so that lookups ignore case. Registering the same name again replaces
  // the earlier serialiser.
  serialisers_[UpperCopy(typeName)] = std::make_unique<TJSONCustomSerialiser>(std::move(serialiser));
}

const TJSONCustomSerialiser* TJSONCustomParsers::Find(std::string_view typeName) const {
  // Layouts keep the returned pointer, so the serialiser object stays owned by this map.
  const auto it = serialisers_.find(UpperCopy(typeName));
  return it == serialisers_.end() ? nullptr : it->second.get();
}

}  // namespace support
