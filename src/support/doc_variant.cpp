/*
 * Converts between JSON text, a tagged value (TVariant) and a document of named or indexed values
 * (TDocVariantData), and saves variants to a compact binary form. Parsing goes from JsonToVariant
 * or InitJSON to InitJSONInPlace, then ParseMembers, then JsonReadVariant for each member.
 * JsonReadVariant recurses into a new document for each '{' or '[' and otherwise maps scalar text
 * through JsonTextToVariant; the cursor's depth counter bounds the recursion. Writing goes through
 * AddVariant and AddJSON, which write members in stored order. A document's options byte is handed
 * to every nested document built while parsing and governs name case, null-instead-of-raise and
 * whether copies share a document.
 */
#include "support/doc_variant.h"

#include <cmath>
#include <cstring>

#include "support/binary_text.h"

namespace support {
namespace {

// Digits with an optional "-": the integer form of the number rule.
bool IsIntegerText(std::string_view t) {
  // Moves past one optional leading minus. For "" and "-", i then equals the size, and the next
  // line refuses them.
  size_t i = t.size() && t[0] == '-' ? 1 : 0;
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

// Digits, ".", one to four digits: the currency form.
bool IsCurrencyText(std::string_view t) {
  // For example, "12.5" has the integer part "12" and one decimal, so it is accepted. "1.23456"
  // has five decimals and ".5" has an empty integer part, so both are refused.
  const size_t dot = t.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view decimals = t.substr(dot + 1);
  if (decimals.empty() || decimals.size() > 4) return false;
  for (char c : decimals)
    if (c < '0' || c > '9') return false;
  return IsIntegerText(t.substr(0, dot));
}

// Tries the narrowest type first: integer text becomes Int32 when TextToInt32 gives a value, else
// Int64. Currency-shaped text becomes Currency. Anything still unconverted falls through to the
// float parse, so "1e3" (no dot, not all digits) ends up as a Double.
bool NumberToVariant(std::string_view text, TVariant& dest) {
  if (IsIntegerText(text)) {
    if (const auto v32 = TextToInt32(text)) {
      dest = TVariant::FromInt32(*v32);
      return true;
    }
    if (const auto v64 = TextToInt64(text)) {
      dest = TVariant::FromInt64(*v64);
      return true;
    }
  } else if (IsCurrencyText(text)) {
    // A decimal too large for currency (more than about 922337203685477) is a double.
    if (const auto c = TextToCurrency(text)) {
      dest = TVariant::FromCurrency(*c);
      return true;
    }
  }
  // ParseFloatText reads a C string, so the view is first copied into a terminated string.
  const std::string terminated(text);
  int error = 0;
  const long double value = ParseFloatText(terminated.c_str(), error);
  // Both the float parser and the JSON number grammar must accept the text. Integer text too large
  // for Int64 also reaches this point and can still become a Double.
  if (error != 0 || !IsJsonNumber(text)) return false;
  dest = TVariant::FromDouble(static_cast<double>(value));
  return true;
}

bool NameEquals(std::string_view a, std::string_view b, bool caseSensitive) {
  return caseSensitive ? a == b : IdemPropName(a, b);
}

}  // namespace

// Objects and arrays are parsed here, recursively, into a document with the same options, and then
// the separator after them is read. Every other value goes through JsonNextValue, which also gives
// the separator.
bool JsonReadVariant(JsonCursor& c, TVariant& dest, uint8_t options, char& separator) {
  JsonSkipBlanks(c);
  if (c.AtEnd()) return false;
  if (*c.p == '{' || *c.p == '[') {
    TDocVariantData doc(options);
    if (!doc.InitJSONInPlace(c, options)) return false;
    dest = TVariant::FromDocument(std::move(doc));
    return JsonReadSeparator(c, separator);
  }
  JsonValue v;
  if (!JsonNextValue(c, v, separator)) return false;
  // A quoted text may carry a document when the options ask for it.
  const bool withinString = v.WasString() && (options & dvoJSONObjectParseWithinString);
  // Passing the options pointer lets a quoted text beginning with "[" or "{" be tried as a
  // document. With nullptr it always stays text.
  JsonTextToVariant(v.text, v.WasString(), dest, withinString ? &options : nullptr);
  return true;
}

// ---------------------------------------------------------------- TVariant

TVariant TVariant::Scalar(VariantType type, int64_t integer, double real) {
  // Fields the type does not use keep their defaults.
  TVariant v;
  v.type_ = type;
  v.integer_ = integer;
  v.double_ = real;
  return v;
}

TVariant TVariant::Null() { return Scalar(VariantType::Null); }
// A boolean is stored as 1 or 0 in the integer field, which is where Boolean() and VariantSave
// read it.
TVariant TVariant::FromBoolean(bool value) { return Scalar(VariantType::Boolean, value ? 1 : 0); }
TVariant TVariant::FromInt32(int32_t value) { return Scalar(VariantType::Int32, value); }
TVariant TVariant::FromInt64(int64_t value) { return Scalar(VariantType::Int64, value); }
// Currency is stored as its count of ten-thousandths; CurrencyValue rebuilds it from the same
// field.
TVariant TVariant::FromCurrency(Currency value) { return Scalar(VariantType::Currency, value.tenThousandths); }
TVariant TVariant::FromDouble(double value) { return Scalar(VariantType::Double, 0, value); }
TVariant TVariant::FromDateTime(double value) { return Scalar(VariantType::DateTime, 0, value); }

TVariant TVariant::FromText(std::string text) {
  TVariant v;
  v.type_ = VariantType::Text;
  v.text_ = std::move(text);
  return v;
}

TVariant TVariant::FromDocument(TDocVariantData document) {
  TVariant v;
  v.type_ = VariantType::Document;
  // The document is moved into shared ownership; the copy operations decide whether a copy shares
  // it or duplicates it.
  v.document_ = std::make_shared<TDocVariantData>(std::move(document));
  return v;
}

// Delegates to assignment, which fills every field from other.
TVariant::TVariant(const TVariant& other) { *this = other; }

TVariant& TVariant::operator=(const TVariant& other) {
  if (this == &other) return *this;
  type_ = other.type_;
  integer_ = other.integer_;
  double_ = other.double_;
  text_ = other.text_;
  // With dvoValueCopiedByReference, both variants point at one document, so a change made through
  // one is seen through the other. A variant without a document copies the null pointer.
  if (other.document_ && !(other.document_->Options() & dvoValueCopiedByReference))
    document_ = std::make_shared<TDocVariantData>(*other.document_);
  else
    document_ = other.document_;
  return *this;
}

TVariant::~TVariant() = default;

bool TVariant::operator==(const TVariant& other) const {
  if (type_ != other.type_) return false;
  switch (type_) {
    case VariantType::Empty:
    case VariantType::Null: return true;
    case VariantType::Boolean:
    case VariantType::Int32:
    case VariantType::Int64:
    case VariantType::Currency: return integer_ == other.integer_;
    case VariantType::Double:
    // NaN never compares equal to itself, so two NaNs are treated as equal explicitly; otherwise a
    // variant holding NaN would not equal its own copy.
    case VariantType::DateTime: return double_ == other.double_ || (std::isnan(double_) && std::isnan(other.double_));
    case VariantType::Text: return text_ == other.text_;
    // Documents compare by content, not by pointer.
    case VariantType::Document: return *document_ == *other.document_;
  }
  return false;
}

// ---------------------------------------------------------------- TDocVariantData

void TDocVariantData::InitObject(uint8_t options) {
  // Clear drops any earlier members; the options are then replaced.
  Clear();
  options_ = options;
  kind_ = TDocVariantKind::Object;
}

void TDocVariantData::InitArray(uint8_t options) {
  Clear();
  options_ = options;
  kind_ = TDocVariantKind::Array;
}

bool TDocVariantData::InitJSON(std::string_view json, uint8_t options) {
  // The cursor points into this copy, so every name view taken while parsing has to become a
  // string before the copy is destroyed; ParseMembers does this with emplace_back.
  std::string copy(json);  // parsed in place
  JsonCursor c(copy.data(), copy.data() + copy.size());
  if (!InitJSONInPlace(c, options)) return false;
  JsonSkipBlanks(c);
  // Any non-blank text after the value, such as "{} x", fails the whole parse and empties the
  // document.
  if (!c.AtEnd()) {
    Clear();
    return false;
  }
  return true;
}

bool TDocVariantData::InitJSONInPlace(JsonCursor& c, uint8_t options) {
  Clear();
  options_ = options;
  JsonSkipBlanks(c);
  if (c.AtEnd()) return false;
  // Accepts "null", "Null", "nULL" and "NULL" as an empty object. The length check keeps the
  // memcmp inside the buffer.
  if ((c.end - c.p) >= 4 && (c.p[0] == 'n' || c.p[0] == 'N') &&
      (std::memcmp(c.p + 1, "ull", 3) == 0 || std::memcmp(c.p + 1, "ULL", 3) == 0)) {
    c.p += 4;
    kind_ = TDocVariantKind::Object;
    return true;
  }
  const bool object = *c.p == '{';
  if (!object && *c.p != '[') return false;
  // Depth is checked before the bracket is consumed. It is raised around ParseMembers and lowered
  // whatever the outcome, so the shared cursor's depth stays balanced for the caller.
  if (c.depth >= JsonMaxDepth) return false;
  ++c.p;
  ++c.depth;
  kind_ = object ? TDocVariantKind::Object : TDocVariantKind::Array;
  const bool ok = ParseMembers(c, object);
  --c.depth;
  if (!ok) {
    Clear();
    return false;
  }
  return true;
}

bool TDocVariantData::ParseMembers(JsonCursor& c, bool object) {
  const char close = object ? '}' : ']';
  JsonSkipBlanks(c);
  if (c.AtEnd()) return false;
  // An empty "{}" or "[]" returns at once, with no members.
  if (*c.p == close) {
    ++c.p;
    return true;
  }
  char separator = ',';
  // The loop runs while the separator after each value is a comma. The last separator must match
  // the opening bracket, so "[1,2}" fails.
  while (separator == ',') {
    std::string_view name;
    if (object && !JsonReadName(c, name)) return false;
    TVariant value;
    if (!JsonReadVariant(c, value, options_, separator)) return false;
    // The name is stored only after its value has parsed, which keeps names and values the same
    // length in an object.
    if (object) names_.emplace_back(name);
    values_.push_back(std::move(value));
  }
  return separator == close;
}

int TDocVariantData::AddValue(std::string_view name, TVariant value) {
  // A document of kind None becomes an object on its first member. The return value is the new
  // member's index.
  if (kind_ == TDocVariantKind::Array)
    throw EDocVariant::CreateFormatted("Unexpected \"%\" property name in an array", {name});
  kind_ = TDocVariantKind::Object;
  names_.emplace_back(name);
  values_.push_back(std::move(value));
  return Count() - 1;
}

int TDocVariantData::AddItem(TVariant value) {
  if (kind_ == TDocVariantKind::Object) throw EDocVariant("Unexpected array item added to an object");
  kind_ = TDocVariantKind::Array;
  values_.push_back(std::move(value));
  return Count() - 1;
}

// A linear scan where the first match wins, so with duplicate names the earliest member is found.
int TDocVariantData::NameIndex(std::string_view name) const {
  const bool caseSensitive = options_ & dvoNameCaseSensitive;
  for (size_t i = 0; i < names_.size(); ++i)
    if (NameEquals(names_[i], name, caseSensitive)) return static_cast<int>(i);
  return -1;
}

TVariant TDocVariantData::Value(std::string_view name) const {
  const int i = NameIndex(name);
  // Returns a copy, so a document value follows TVariant's copy rule (deep copy, or shared by
  // reference).
  if (i >= 0) return values_[static_cast<size_t>(i)];
  if (options_ & dvoReturnNullForUnknownProperty) return TVariant::Null();
  throw EDocVariant::CreateFormatted("Unexpected \"%\" property", {name});
}

TVariant TDocVariantData::Value(int index) const {
  if (index >= 0 && index < Count()) return values_[static_cast<size_t>(index)];
  if (options_ & dvoReturnNullForOutOfRangeIndex) return TVariant::Null();
  throw EDocVariant::CreateFormatted("Out of range [%] (count=%)", {index, Count()});
}

std::string TDocVariantData::Name(int index) const {
  // Array items have no names, so this gives empty text for them as well as for indexes out of
  // range.
  if (index < 0 || index >= static_cast<int>(names_.size())) return {};
  return names_[static_cast<size_t>(index)];
}

bool TDocVariantData::Delete(int index) {
  if (index < 0 || index >= Count()) return false;
  values_.erase(values_.begin() + index);
  // An array keeps names empty, so only an object loses a name. The index has already been checked
  // against Count.
  if (!names_.empty()) names_.erase(names_.begin() + index);
  return true;
}

// An absent name gives -1, which Delete(int) refuses by returning false.
bool TDocVariantData::Delete(std::string_view name) { return Delete(NameIndex(name)); }

void TDocVariantData::Clear() {
  // The options survive Clear.
  kind_ = TDocVariantKind::None;
  names_.clear();
  values_.clear();
}

void TDocVariantData::AddJSON(TTextWriter& w) const {
  if (kind_ == TDocVariantKind::Object) {
    w.Add('{');
    for (size_t i = 0; i < values_.size(); ++i) {
      if (i) w.Add(',');
      w.AddJSONString(names_[i]);
      w.Add(':');
      AddVariant(w, values_[i]);
    }
    w.Add('}');
  } else if (kind_ == TDocVariantKind::Array) {
    w.Add('[');
    for (size_t i = 0; i < values_.size(); ++i) {
      if (i) w.Add(',');
      AddVariant(w, values_[i]);
    }
    w.Add(']');
  } else {
    // A document of kind None (never initialised, or cleared) writes null.
    w.AddText("null");
  }
}

std::string TDocVariantData::ToJSON() const {
  TTextWriter w;
  AddJSON(w);
  return w.Text();
}

bool TDocVariantData::operator==(const TDocVariantData& other) const {
  // Options are not compared, and order matters: two objects with the same members in a different
  // order are unequal.
  return kind_ == other.kind_ && names_ == other.names_ && values_ == other.values_;
}

// ---------------------------------------------------------------- conversions

void JsonTextToVariant(std::optional<std::string_view> text, bool wasString, TVariant& dest,
                       const uint8_t* documentOptions) {
  // Only present, non-empty text beginning with a bracket is tried as a document. If that parse
  // fails, the text goes on through the ordinary handling below.
  if (documentOptions && text && !text->empty() && (text->front() == '[' || text->front() == '{')) {
    TDocVariantData doc(*documentOptions);
    if (doc.InitJSON(*text, *documentOptions)) {
      dest = TVariant::FromDocument(std::move(doc));
      return;
    }
  }
  dest = TVariant();
  // A quoted "null" is not matched here and stays text.
  if (!text || (!wasString && *text == "null")) {
    dest = TVariant::Null();
    return;
  }
  if (!wasString && (*text == "true" || *text == "false")) {
    dest = TVariant::FromBoolean(*text == "true");
    return;
  }
  if (!wasString && NumberToVariant(*text, dest)) return;
  dest = TVariant::FromText(std::string(*text));
}

bool JsonToVariant(std::string_view json, TVariant& dest, uint8_t options) {
  std::string copy(json);
  JsonCursor c(copy.data(), copy.data() + copy.size());
  char separator = 0;
  TVariant value;
  // The value is accepted only when the separator JsonReadVariant leaves is still 0.
  if (!JsonReadVariant(c, value, options, separator) || separator != 0) return false;
  dest = std::move(value);
  return true;
}

void AddVariant(TTextWriter& w, const TVariant& v) {
  switch (v.Type()) {
    case VariantType::Empty:
    case VariantType::Null: w.AddText("null"); return;
    case VariantType::Boolean: w.AddText(v.Boolean() ? "true" : "false"); return;
    case VariantType::Int32:
    // Int32 and Int64 are both written from the 64-bit integer field.
    case VariantType::Int64: w.AddInt64(v.Integer()); return;
    case VariantType::Currency: w.AddCurrency(v.CurrencyValue()); return;
    case VariantType::Double: w.AddDouble(v.Double()); return;
    // The quote character makes the date-time a JSON string.
    case VariantType::DateTime: w.AddDateTime(v.Double(), '"'); return;
    case VariantType::Text: w.AddJSONString(v.Text()); return;
    case VariantType::Document: v.Document()->AddJSON(w); return;
  }
}

std::string VariantToJSON(const TVariant& value) {
  TTextWriter w;
  AddVariant(w, value);
  return w.Text();
}

std::string VariantToUtf8(const TVariant& value) {
  switch (value.Type()) {
    case VariantType::Empty:
    // Empty and null give empty text here, not "null".
    case VariantType::Null: return {};
    case VariantType::Text: return value.Text();
    case VariantType::DateTime: {
      TTextWriter w;
      // Written without quotes, unlike AddVariant.
      w.AddDateTime(value.Double());
      return w.Text();
    }
    default: return VariantToJSON(value);
  }
}

void VariantSave(std::string& out, const TVariant& v) {
  // The first byte is the enumerator's value, which VariantLoad switches on.
  out += static_cast<char>(v.Type());
  auto put64 = [&out](uint64_t bits) {
    // Least significant byte first, whatever the host byte order; for example, 1 becomes 01
    // followed by seven 00 bytes.
    for (int i = 0; i < 8; ++i) out += static_cast<char>(bits >> (8 * i));
  };
  switch (v.Type()) {
    case VariantType::Empty:
    case VariantType::Null: return;
    case VariantType::Boolean: out += static_cast<char>(v.Boolean() ? 1 : 0); return;
    case VariantType::Int32:
    case VariantType::Int64:
    // Int32 also takes eight bytes. The 64-bit value is stored as is, so -1 becomes eight FF
    // bytes.
    case VariantType::Currency: put64(static_cast<uint64_t>(v.Integer())); return;
    case VariantType::Double:
    case VariantType::DateTime: {
      uint64_t bits = 0;
      const double d = v.Double();
      // The double's bit pattern is copied and then written like an integer, so it loads back bit
      // for bit.
      std::memcpy(&bits, &d, 8);
      put64(bits);
      return;
    }
    case VariantType::Text:
      AppendVarUInt64(out, v.Text().size());
      out += v.Text();
      return;
    case VariantType::Document: {
      const std::string json = v.Document()->ToJSON();
      // A document is saved as its options byte, a variable-length size and its compact JSON;
      // loading parses that JSON again.
      out += static_cast<char>(v.Document()->Options());
      AppendVarUInt64(out, json.size());
      out += json;
      return;
    }
  }
}

bool VariantLoad(const uint8_t*& p, const uint8_t* end, TVariant& value) {
  if (p >= end) return false;
  const uint8_t type = *p++;
  auto get64 = [&p, end](uint64_t& bits) {
    // With fewer than eight bytes left it refuses without moving p.
    if (end - p < 8) return false;
    bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(p[i]) << (8 * i);
    p += 8;
    return true;
  };
  uint64_t bits = 0;
  switch (static_cast<VariantType>(type)) {
    case VariantType::Empty: value = TVariant(); return true;
    case VariantType::Null: value = TVariant::Null(); return true;
    case VariantType::Boolean:
      // Only 0 and 1 are accepted as a boolean byte.
      if (p >= end || *p > 1) return false;
      value = TVariant::FromBoolean(*p++ != 0);
      return true;
    case VariantType::Int32:
      // The value must survive a round trip through int32. 4294967295 (FFFFFFFF in the low four
      // bytes, zeros above) is refused, while eight FF bytes (-1) are accepted.
      if (!get64(bits) || static_cast<int64_t>(bits) != static_cast<int32_t>(bits)) return false;
      value = TVariant::FromInt32(static_cast<int32_t>(bits));
      return true;
    case VariantType::Int64:
      if (!get64(bits)) return false;
      value = TVariant::FromInt64(static_cast<int64_t>(bits));
      return true;
    case VariantType::Currency:
      if (!get64(bits)) return false;
      value = TVariant::FromCurrency(Currency{static_cast<int64_t>(bits)});
      return true;
    case VariantType::Double:
    case VariantType::DateTime: {
      if (!get64(bits)) return false;
      double d = 0;
      std::memcpy(&d, &bits, 8);
      value = type == static_cast<uint8_t>(VariantType::Double) ? TVariant::FromDouble(d) : TVariant::FromDateTime(d);
      return true;
    }
    case VariantType::Text: {
      uint64_t length = 0;
      // The length is checked against the bytes that remain before any copy is made.
      if (!ReadVarUInt64(p, end, length) || length > static_cast<uint64_t>(end - p)) return false;
      value = TVariant::FromText(std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(length)));
      p += length;
      return true;
    }
    case VariantType::Document: {
      if (p >= end) return false;
      const uint8_t options = *p++;
      uint64_t length = 0;
      if (!ReadVarUInt64(p, end, length) || length > static_cast<uint64_t>(end - p)) return false;
      TDocVariantData doc;
      // p moves past the JSON only after it parses; malformed JSON returns false.
      if (!doc.InitJSON(std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(length)), options))
        return false;
      p += length;
      value = TVariant::FromDocument(std::move(doc));
      return true;
    }
  }
  // An unknown type byte returns false, with p already one byte past it.
  return false;
}

}  // namespace support
