// A value type for JSON data: null, boolean, 32/64-bit integer, currency, double, date-time,
// text, and the document variant (an object of named values or an array of values).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/exception.h"
#include "support/json_reader.h"
#include "support/text.h"
#include "support/text_writer.h"

namespace support {

// The document variant's own failures (wrong member name, index out of range, ...).
class EDocVariant : public ESupportException {
 public:
  using ESupportException::ESupportException;
  static EDocVariant CreateFormatted(std::string_view format, std::initializer_list<PercentArg> args) {
    return EDocVariant(FormatPercentText(format, args));
  }
};

// Options of a document (one byte, kept by the document and handed to the ones it creates).
inline constexpr uint8_t dvoNameCaseSensitive = 0x01;
inline constexpr uint8_t dvoReturnNullForUnknownProperty = 0x04;
inline constexpr uint8_t dvoReturnNullForOutOfRangeIndex = 0x08;
inline constexpr uint8_t dvoValueCopiedByReference = 0x10;
inline constexpr uint8_t dvoJSONParseDoNotTryCustomVariants = 0x20;
inline constexpr uint8_t dvoJSONObjectParseWithinString = 0x40;

enum class TDocVariantKind : uint8_t { None = 0, Object = 1, Array = 2 };

enum class VariantType : uint8_t { Empty, Null, Boolean, Int32, Int64, Currency, Double, DateTime, Text, Document };

class TDocVariantData;

class TVariant {
 public:
  TVariant() = default;
  static TVariant Null();
  static TVariant FromBoolean(bool value);
  static TVariant FromInt32(int32_t value);
  static TVariant FromInt64(int64_t value);
  static TVariant FromCurrency(Currency value);
  static TVariant FromDouble(double value);
  static TVariant FromDateTime(double value);
  static TVariant FromText(std::string text);
  static TVariant FromDocument(TDocVariantData document);

  // A document is copied deeply, unless its options say dvoValueCopiedByReference: then the
  // copy shares its names and values.
  TVariant(const TVariant& other);
  TVariant& operator=(const TVariant& other);
  TVariant(TVariant&&) noexcept = default;
  TVariant& operator=(TVariant&&) noexcept = default;
  ~TVariant();

  VariantType Type() const { return type_; }
  bool IsEmptyOrNull() const { return type_ == VariantType::Empty || type_ == VariantType::Null; }
  bool Boolean() const { return integer_ != 0; }
  int64_t Integer() const { return integer_; }  // Int32, Int64, Boolean
  Currency CurrencyValue() const { return Currency{integer_}; }
  double Double() const { return double_; }  // Double, DateTime
  const std::string& Text() const { return text_; }
  // The document (nullptr for any other type).
  TDocVariantData* Document() const { return document_.get(); }

  bool operator==(const TVariant& other) const;

 private:
  static TVariant Scalar(VariantType type, int64_t integer = 0, double real = 0);

  VariantType type_ = VariantType::Empty;
  int64_t integer_ = 0;
  double double_ = 0;
  std::string text_;
  std::shared_ptr<TDocVariantData> document_;
};

class TDocVariantData {
 public:
  TDocVariantData() = default;
  explicit TDocVariantData(uint8_t options) : options_(options) {}

  void InitObject(uint8_t options = 0);
  void InitArray(uint8_t options = 0);
  // Parses an object or an array (or "null": an empty object). False, with the document left
  // empty, for anything malformed or for nesting past JsonMaxDepth.
  bool InitJSON(std::string_view json, uint8_t options = 0);
  // The same, in place: the cursor moves past the value.
  bool InitJSONInPlace(JsonCursor& c, uint8_t options);

  uint8_t Options() const { return options_; }
  void SetOptions(uint8_t options) { options_ = options; }
  TDocVariantKind Kind() const { return kind_; }
  int Count() const { return static_cast<int>(values_.size()); }
  const std::vector<std::string>& Names() const { return names_; }
  const std::vector<TVariant>& Values() const { return values_; }

  // Object: adds a member (an empty document becomes an object). On an array it raises
  // "Unexpected \"%\" property name in an array".
  int AddValue(std::string_view name, TVariant value);
  // Array: adds an item (an empty document becomes an array). On an object it raises
  // "Unexpected array item added to an object".
  int AddItem(TVariant value);
  // Index of the member, -1 when absent; names compare without case for ASCII letters unless
  // dvoNameCaseSensitive.
  int NameIndex(std::string_view name) const;
  bool Exists(std::string_view name) const { return NameIndex(name) >= 0; }
  // The member's value; a missing one raises "Unexpected \"%\" property" unless
  // dvoReturnNullForUnknownProperty (then null).
  TVariant Value(std::string_view name) const;
  // The item's value; outside 0..count-1 it raises "Out of range [%] (count=%)" unless
  // dvoReturnNullForOutOfRangeIndex (then null).
  TVariant Value(int index) const;
  std::string Name(int index) const;
  bool Delete(int index);
  bool Delete(std::string_view name);
  void Clear();

  // Compact JSON: members in insertion order, no blanks.
  std::string ToJSON() const;
  void AddJSON(TTextWriter& writer) const;

  bool operator==(const TDocVariantData& other) const;

 private:
  bool ParseMembers(JsonCursor& c, bool object);

  uint8_t options_ = 0;
  TDocVariantKind kind_ = TDocVariantKind::None;
  std::vector<std::string> names_;
  std::vector<TVariant> values_;
};

// One JSON value to a variant. text is absent for a text that ended. With document options, a
// text beginning with "[" or "{" is parsed as a document; otherwise: absent or an unquoted null
// gives null, unquoted true/false a boolean, an unquoted number a number (a 32-bit integer when
// it fits, else a 64-bit one; one to four decimals currency, unless too large for it; any other
// number a double), anything else text (a quoted "true" stays text).
void JsonTextToVariant(std::optional<std::string_view> text, bool wasString, TVariant& dest,
                       const uint8_t* documentOptions = nullptr);
// The next value at the cursor to a variant, and the separator after it (as JsonNextValue
// gives it): objects and arrays become documents with the options, nested ones included. False
// for malformed text.
bool JsonReadVariant(JsonCursor& c, TVariant& dest, uint8_t options, char& separator);
// A JSON text to a variant: objects and arrays become documents with the options.
bool JsonToVariant(std::string_view json, TVariant& dest, uint8_t options = 0);

// Writes a variant as JSON: empty and null as null, booleans, numbers as the writer writes
// them, dates and texts quoted, documents through their own writer.
void AddVariant(TTextWriter& writer, const TVariant& value);
std::string VariantToJSON(const TVariant& value);
// The variant as plain text, for messages: nothing for null, true/false, numbers as written,
// the text itself, documents as JSON.
std::string VariantToUtf8(const TVariant& value);

// The variant's saved form for dynamic-array blocks: a type byte and its value (texts and
// documents as a variable-length size and their UTF-8 or JSON bytes).
void VariantSave(std::string& out, const TVariant& value);
bool VariantLoad(const uint8_t*& p, const uint8_t* end, TVariant& value);

}  // namespace support
