// Dynamic arrays (std::vector) saved to and loaded from byte blocks, sorted, searched, and
// found by hash.
//
// Block format (all integers as variable-length numbers): the element size; one byte, the
// element kind (0 when the elements hold no managed values); the count, and when it is not 0:
// a 32-bit hash (SumHash32 of everything after it) and the elements: texts as a length and
// their bytes, variants in their saved form, records of managed fields field by field, nested
// arrays in this same format, anything else as the raw memory of all elements at once.
//
// A record with managed fields names them for the block:
//     struct Row { std::string name; int32_t age;
//                  static constexpr auto DynArrayFields() { return std::tuple(&Row::name, &Row::age); } };
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "support/binary_text.h"
#include "support/doc_variant.h"
#include "support/exception.h"
#include "support/hash.h"

namespace support {

// Element kinds written in the block (the type kinds of the original runtime).
inline constexpr uint8_t dakRaw = 0;
inline constexpr uint8_t dakText = 10;
inline constexpr uint8_t dakWideText = 11;
inline constexpr uint8_t dakVariant = 12;
inline constexpr uint8_t dakRecord = 14;
inline constexpr uint8_t dakDynArray = 17;

template <class T>
concept HasDynArrayFields = requires {
  T::DynArrayFields();
};

namespace dyn_array_detail {

template <class T>
struct IsVector : std::false_type {};
template <class U>
struct IsVector<std::vector<U>> : std::true_type {};

template <class T>
constexpr uint8_t KindOf() {
  if constexpr (std::is_same_v<T, std::string>)
    return dakText;
  else if constexpr (std::is_same_v<T, std::u16string>)
    return dakWideText;
  else if constexpr (std::is_same_v<T, TVariant>)
    return dakVariant;
  else if constexpr (IsVector<T>::value)
    return dakDynArray;
  else if constexpr (HasDynArrayFields<T>)
    return dakRecord;
  else {
    static_assert(std::is_trivially_copyable_v<T>, "a managed element type needs DynArrayFields()");
    return dakRaw;
  }
}

// One element's bytes (managed kinds).
template <class T>
void SaveOne(std::string& out, const T& value);
template <class T>
bool LoadOne(const uint8_t*& p, const uint8_t* end, T& value);

template <class T>
void SaveBlock(std::string& out, const T* items, size_t count) {
  AppendVarUInt32(out, static_cast<uint32_t>(sizeof(T)));
  out += static_cast<char>(KindOf<T>());
  AppendVarUInt32(out, static_cast<uint32_t>(count));
  if (count == 0) return;
  const size_t hashAt = out.size();
  out.append(4, '\0');
  const size_t dataAt = out.size();
  if constexpr (KindOf<T>() == dakRaw) {
    out.append(reinterpret_cast<const char*>(items), count * sizeof(T));
  } else {
    for (size_t i = 0; i < count; ++i) SaveOne(out, items[i]);
  }
  const uint32_t hash = SumHash32(out.data() + dataAt, out.size() - dataAt);
  for (int i = 0; i < 4; ++i) out[hashAt + static_cast<size_t>(i)] = static_cast<char>(hash >> (8 * i));
}

// Reads one block into items (replaced only when the whole block is sound).
template <class T>
bool LoadBlock(const uint8_t*& p, const uint8_t* end, std::vector<T>& items) {
  const uint8_t* q = p;
  uint32_t elementSize = 0, count = 0;
  if (!ReadVarUInt32(q, end, elementSize) || elementSize != sizeof(T)) return false;
  if (q >= end || *q++ != KindOf<T>()) return false;
  if (!ReadVarUInt32(q, end, count)) return false;
  std::vector<T> loaded;
  if (count > 0) {
    if (end - q < 4) return false;
    const uint32_t hash = static_cast<uint32_t>(q[0]) | static_cast<uint32_t>(q[1]) << 8 |
                          static_cast<uint32_t>(q[2]) << 16 | static_cast<uint32_t>(q[3]) << 24;
    q += 4;
    if constexpr (KindOf<T>() == dakRaw) {
      if (static_cast<uint64_t>(count) * sizeof(T) > static_cast<uint64_t>(end - q)) return false;
      if (SumHash32(q, static_cast<size_t>(count) * sizeof(T)) != hash) return false;
      loaded.resize(count);
      std::memcpy(loaded.data(), q, static_cast<size_t>(count) * sizeof(T));
      q += static_cast<size_t>(count) * sizeof(T);
    } else {
      // Every managed element takes at least one byte: a count beyond the bytes left is a lie.
      if (count > static_cast<uint64_t>(end - q)) return false;
      const uint8_t* data = q;
      loaded.resize(count);
      for (uint32_t i = 0; i < count; ++i)
        if (!LoadOne(q, end, loaded[i])) return false;
      if (SumHash32(data, static_cast<size_t>(q - data)) != hash) return false;
    }
  }
  items = std::move(loaded);
  p = q;
  return true;
}

template <class T>
void SaveOne(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    AppendVarUInt32(out, static_cast<uint32_t>(value.size()));
    out += value;
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    AppendVarUInt32(out, static_cast<uint32_t>(value.size()));
    for (char16_t c : value) {
      out += static_cast<char>(c);
      out += static_cast<char>(c >> 8);
    }
  } else if constexpr (std::is_same_v<T, TVariant>) {
    VariantSave(out, value);
  } else if constexpr (IsVector<T>::value) {
    SaveBlock(out, value.data(), value.size());
  } else if constexpr (HasDynArrayFields<T>) {
    std::apply([&](auto... member) { (SaveOne(out, value.*member), ...); }, T::DynArrayFields());
  } else {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
  }
}

template <class T>
bool LoadOne(const uint8_t*& p, const uint8_t* end, T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    uint32_t length = 0;
    if (!ReadVarUInt32(p, end, length) || length > static_cast<uint64_t>(end - p)) return false;
    value.assign(reinterpret_cast<const char*>(p), length);
    p += length;
    return true;
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    uint32_t units = 0;
    if (!ReadVarUInt32(p, end, units) || static_cast<uint64_t>(units) * 2 > static_cast<uint64_t>(end - p))
      return false;
    value.resize(units);
    for (uint32_t i = 0; i < units; ++i) value[i] = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
    p += static_cast<size_t>(units) * 2;
    return true;
  } else if constexpr (std::is_same_v<T, TVariant>) {
    return VariantLoad(p, end, value);
  } else if constexpr (IsVector<T>::value) {
    return LoadBlock(p, end, value);
  } else if constexpr (HasDynArrayFields<T>) {
    return std::apply([&](auto... member) { return (LoadOne(p, end, value.*member) && ...); }, T::DynArrayFields());
  } else {
    if (static_cast<size_t>(end - p) < sizeof(T)) return false;
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
    return true;
  }
}

}  // namespace dyn_array_detail

// A table of (hash, index) pairs over some elements, found by open addressing. The table has
// the smallest power of two of slots that is at least 256 and at least count + count / 8 + 64;
// a hash of 0 counts as 1 (0 marks an empty slot); probing starts at (hash - 1) and moves one
// slot at a time.
class THashIndex {
 public:
  using HashAt = std::function<uint32_t(int index)>;
  using SameAt = std::function<bool(int index)>;

  void Rebuild(int count, const HashAt& hashAt);
  // The index of the element equal to the value, or -(slot + 1) for the slot a new one takes.
  // Raises "HashFind fatal collision" when the table has no empty slot left.
  int Find(uint32_t hash, const SameAt& sameAt) const;
  // Records index at the slot Find gave; grows and rebuilds when the table gets too full.
  void Insert(int negativeSlot, uint32_t hash, int index, int count, const HashAt& hashAt);
  size_t Slots() const { return table_.size(); }

  static uint32_t Normalise(uint32_t hash) { return hash ? hash : 1; }

 private:
  static size_t SizeFor(int count);
  struct Slot {
    uint32_t hash = 0;
    int index = 0;
  };
  std::vector<Slot> table_;
  int stored_ = 0;
};

// Hashes and equality of element kinds.
uint32_t HashBytes(const void* data, size_t length);
uint32_t HashTextNoCase(std::string_view text);  // a-z folded to A-Z
bool SameTextNoCase(std::string_view a, std::string_view b);

template <class T>
class TDynArray {
 public:
  // Wraps values; with externalCount, only its first *externalCount elements count (the
  // rest is capacity).
  explicit TDynArray(std::vector<T>& values, int* externalCount = nullptr) : values_(values), count_(externalCount) {}
  virtual ~TDynArray() = default;

  int Count() const { return count_ ? *count_ : static_cast<int>(values_.size()); }
  void SetCount(int count) {
    if (count < 0) count = 0;
    if (count_) {
      if (static_cast<size_t>(count) > values_.size())
        values_.resize(static_cast<size_t>(count) + static_cast<size_t>(count) / 8 + 16);
      for (size_t i = static_cast<size_t>(count); i < static_cast<size_t>(*count_) && i < values_.size(); ++i)
        values_[i] = T{};
      *count_ = count;
    } else {
      values_.resize(static_cast<size_t>(count));
    }
    Changed();
  }
  T& operator[](int index) { return values_[static_cast<size_t>(index)]; }
  const T& operator[](int index) const { return values_[static_cast<size_t>(index)]; }

  int Add(const T& value) {
    const int index = Count();
    SetCount(index + 1);
    values_[static_cast<size_t>(index)] = value;
    Changed();
    return index;
  }
  bool Delete(int index) {
    if (index < 0 || index >= Count()) return false;
    values_.erase(values_.begin() + index);
    if (count_) {
      --*count_;
      values_.emplace_back();
    }
    Changed();
    return true;
  }
  void Clear() { SetCount(0); }

  // Raises "TDynArray.SaveTo(%) is a T*ObjArray" for arrays of pointers: their targets
  // cannot go into a block.
  std::string SaveTo() const {
    if constexpr (std::is_pointer_v<T>) {
      throw ESupportException::CreateFormatted("TDynArray.SaveTo(%) is a T*ObjArray", {"pointer array"});
    } else {
      std::string out;
      dyn_array_detail::SaveBlock(out, values_.data(), static_cast<size_t>(Count()));
      return out;
    }
  }
  // False (and the array unchanged) when the element size, the kind, a count, a length, a
  // variable-length number or the hash does not match, or the block ends early.
  bool LoadFrom(const void* data, size_t size) {
    if constexpr (std::is_pointer_v<T>) {
      return false;
    } else {
      const auto* p = static_cast<const uint8_t*>(data);
      std::vector<T> loaded;
      if (!p || !dyn_array_detail::LoadBlock(p, p + size, loaded)) return false;
      const int n = static_cast<int>(loaded.size());
      values_ = std::move(loaded);
      if (count_) *count_ = n;
      Changed();
      return true;
    }
  }
  // Bytes LoadFrom took from the block, 0 when it failed: blocks can follow one another.
  static size_t BlockLength(const void* data, size_t size) {
    std::vector<T> scratch;
    const auto* p = static_cast<const uint8_t*>(data);
    const uint8_t* q = p;
    return p && dyn_array_detail::LoadBlock(q, p + size, scratch) ? static_cast<size_t>(q - p) : 0;
  }

  void Sort(const std::function<bool(const T&, const T&)>& less = std::less<T>()) {
    std::stable_sort(values_.begin(), values_.begin() + Count(), less);
    Changed();
  }
  // Linear search; -1 when absent.
  int Find(const T& value) const {
    for (int i = 0; i < Count(); ++i)
      if (values_[static_cast<size_t>(i)] == value) return i;
    return -1;
  }

 protected:
  virtual void Changed() {}
  std::vector<T>& values_;
  int* count_;
};

// TDynArray with a hash index: texts (exact, or ignoring a-z case), integers, floats and
// variants are found in constant time. Call ReHash after changing the array behind its back.
template <class T>
class TDynArrayHashed : public TDynArray<T> {
 public:
  explicit TDynArrayHashed(std::vector<T>& values, bool caseInsensitive = false, int* externalCount = nullptr)
      : TDynArray<T>(values, externalCount), caseInsensitive_(caseInsensitive) {}

  void ReHash() {
    index_.Rebuild(this->Count(), [this](int i) { return HashOf(this->values_[static_cast<size_t>(i)]); });
    dirty_ = false;
    hashedCount_ = this->Count();
  }
  // Index of the equal element, -1 when absent.
  int FindHashed(const T& value) {
    Fresh();
    const int found = index_.Find(HashOf(value), SameAs(value));
    return found >= 0 ? found : -1;
  }
  // Index of the equal element, or of the new one appended for it.
  int FindHashedForAdding(const T& value, bool& wasAdded) {
    Fresh();
    const uint32_t hash = HashOf(value);
    const int found = index_.Find(hash, SameAs(value));
    if (found >= 0) {
      wasAdded = false;
      return found;
    }
    wasAdded = true;
    adding_ = true;
    const int index = this->Add(value);
    adding_ = false;
    index_.Insert(found, hash, index, this->Count(),
                  [this](int i) { return HashOf(this->values_[static_cast<size_t>(i)]); });
    hashedCount_ = this->Count();
    return index;
  }

 protected:
  void Changed() override {
    if (!adding_) dirty_ = true;
  }

 private:
  void Fresh() {
    if (dirty_ || hashedCount_ != this->Count()) ReHash();
  }
  uint32_t HashOf(const T& value) const {
    if constexpr (std::is_same_v<T, std::string>) {
      return THashIndex::Normalise(caseInsensitive_ ? HashTextNoCase(value) : HashBytes(value.data(), value.size()));
    } else if constexpr (std::is_same_v<T, std::u16string>) {
      return THashIndex::Normalise(HashBytes(value.data(), value.size() * 2));
    } else if constexpr (std::is_same_v<T, TVariant>) {
      const std::string json = VariantToJSON(value);
      return THashIndex::Normalise(HashBytes(json.data(), json.size()));
    } else if constexpr (std::is_floating_point_v<T>) {
      const T normal = value == 0 ? T(0) : value;  // -0 equals 0
      return THashIndex::Normalise(HashBytes(&normal, sizeof normal));
    } else {
      static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "no hash for this element kind");
      return THashIndex::Normalise(HashBytes(&value, sizeof value));
    }
  }
  THashIndex::SameAt SameAs(const T& value) const {
    return [this, &value](int i) {
      const T& item = this->values_[static_cast<size_t>(i)];
      if constexpr (std::is_same_v<T, std::string>) {
        return caseInsensitive_ ? SameTextNoCase(item, value) : item == value;
      } else {
        return item == value;
      }
    };
  }

  THashIndex index_;
  bool caseInsensitive_;
  bool dirty_ = true;
  bool adding_ = false;
  int hashedCount_ = -1;
};

}  // namespace support
