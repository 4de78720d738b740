/*
 * Stores UTF-8 texts in a vector whose size is the capacity, with the first count_ slots live,
 * beside an object vector of the same length that exists only once an object is stored. Every
 * change ends in Changed, which runs OnChange. The hashed subclass also uses Changed to mark its
 * hash index stale, to be rebuilt at the next lookup; only its own AddIfMissing skips that and
 * inserts the new entry into the index itself.
 */
#include "support/text_list.h"

#include "support/codepage.h"
#include "support/dyn_array.h"
#include "support/tables.h"
#include "support/text.h"

namespace support {

TRawUTF8List::TRawUTF8List(bool ownsObjects) : ownsObjects_(ownsObjects) {}

TRawUTF8List::~TRawUTF8List() {
  // Cleared first so that Clear does not run the callback on a list being destroyed.
  OnChange = nullptr;
  Clear();
}

void TRawUTF8List::Changed() {
  if (OnChange) OnChange(*this);
}

void TRawUTF8List::SetCaseSensitive(bool value) { caseSensitive_ = value; }

int TRawUTF8List::AddWithObject(std::string_view text, TObject* object) {
  if (count_ == Capacity()) {
    // Grows by an eighth of the count plus 256 slots: an empty list gets 256, then at 256 entries
    // 256 + 32 + 256 = 544.
    const size_t capacity = texts_.size() + static_cast<size_t>(count_ / 8) + 256;
    texts_.resize(capacity);
    if (!objects_.empty() || object) objects_.resize(capacity, nullptr);
  } else if (object && objects_.empty()) {
    // When the first object is stored while slots remain, the object vector is made as long as the
    // text vector, all null.
    objects_.resize(texts_.size(), nullptr);
  }
  texts_[static_cast<size_t>(count_)] = std::string(text);
  // A null object leaves the slot as it is. Slots past the count are always null: growth fills
  // with null, Delete pushes null and Clear empties the vector.
  if (object) objects_[static_cast<size_t>(count_)] = object;
  const int index = count_++;
  Changed();
  return index;
}

int TRawUTF8List::AddIfMissing(std::string_view text, TObject* object, bool* added) {
  const int found = IndexOf(text);
  if (found >= 0) {
    if (added) *added = false;
    return found;
  }
  if (added) *added = true;
  return AddWithObject(text, object);
}

bool TRawUTF8List::SameText(const std::string& entry, const std::string& wanted) const {
  // Both sides are passed as C strings, so the case-blind compare stops at an embedded zero byte,
  // while == compares every byte.
  return caseSensitive_ ? entry == wanted : CompareUtf8NoCase(entry.c_str(), wanted.c_str()) == 0;
}

int TRawUTF8List::IndexOf(std::string_view text) const {
  const std::string wanted(text);
  for (int i = 0; i < count_; ++i)
    if (SameText(texts_[static_cast<size_t>(i)], wanted)) return i;
  return -1;
}

std::string TRawUTF8List::GetText(int index) const {
  if (index < 0 || index >= count_) return {};
  return texts_[static_cast<size_t>(index)];
}

TObject* TRawUTF8List::GetObject(int index) const {
  if (index < 0 || index >= count_ || objects_.empty()) return nullptr;
  return objects_[static_cast<size_t>(index)];
}

void TRawUTF8List::Delete(int index) {
  if (index < 0 || index >= count_) return;
  const auto i = static_cast<size_t>(index);
  // Erasing and then appending an empty slot keeps the vector at its capacity; the object vector
  // shifts the same way.
  texts_.erase(texts_.begin() + index);
  texts_.emplace_back();
  if (!objects_.empty()) {
    TObject* dropped = objects_[i];
    objects_.erase(objects_.begin() + index);
    objects_.push_back(nullptr);
    if (ownsObjects_) delete dropped;
  }
  --count_;
  Changed();
}

void TRawUTF8List::Clear() {
  if (ownsObjects_)
    for (int i = 0; i < count_ && i < static_cast<int>(objects_.size()); ++i) delete objects_[static_cast<size_t>(i)];
  objects_.clear();
  // Texts are emptied, not removed, so the capacity stays for later adds; objects_ is dropped
  // until an object is stored again.
  for (int i = 0; i < count_; ++i) texts_[static_cast<size_t>(i)].clear();
  count_ = 0;
  Changed();
}

// ---------------------------------------------------------------- TRawUTF8ListHashed

TRawUTF8ListHashed::TRawUTF8ListHashed(bool ownsObjects)
    : TRawUTF8List(ownsObjects), index_(std::make_unique<THashIndex>()) {}

TRawUTF8ListHashed::~TRawUTF8ListHashed() = default;

void TRawUTF8ListHashed::Changed() {
  // Any change other than AddIfMissing's own add leaves the index stale, including Delete, Clear
  // and a plain AddWithObject.
  if (!adding_) dirty_ = true;
  TRawUTF8List::Changed();
}

void TRawUTF8ListHashed::SetCaseSensitive(bool value) {
  // Switching the case mode changes every hash, so the index must be rebuilt.
  if (value != CaseSensitive()) dirty_ = true;
  TRawUTF8List::SetCaseSensitive(value);
}

uint32_t TRawUTF8ListHashed::HashOf(std::string_view text) const {
  if (CaseSensitive()) return THashIndex::Normalise(HashBytes(text.data(), text.size()));
  // The same folding as the case-blind compare of the linear scan: characters decoded up to
  // the first zero byte, malformed bytes as 0, Latin-1 letters folded onto their capitals.
  uint32_t hash = 0x811C9DC5u;
  const char* p = text.data();
  const char* end = p + text.size();
  for (const char* zero = p; zero < end; ++zero)
    if (*zero == 0) {
      end = zero;
      break;
    }
  while (p < end) {
    int32_t c = NextUtf8Char(p, end);
    if (c < 0) c = 0;
    if (c < 256) c = AccentFoldUpper[static_cast<size_t>(c)];
    hash = (hash ^ static_cast<uint32_t>(c)) * 16777619u;
  }
  return THashIndex::Normalise(hash);
}

int TRawUTF8ListHashed::Find(std::string_view text, uint32_t hash) const {
  auto hashAt = [this](int i) { return HashOf(TextAt(i)); };
  // The index is rebuilt lazily here; dirty_ is mutable so that the const lookups can do it.
  if (dirty_) {
    index_->Rebuild(GetCount(), hashAt);
    dirty_ = false;
  }
  const std::string wanted(text);
  return index_->Find(hash, [&](int i) { return SameText(TextAt(i), wanted); });
}

int TRawUTF8ListHashed::IndexOf(std::string_view text) const {
  // Equal texts (added without AddIfMissing) sit in the index in list order along one probe
  // chain, so the first one met is the one the linear scan finds.
  const int found = Find(text, HashOf(text));
  // Any negative result of Find becomes -1, while AddIfMissing hands the raw value on to Insert.
  return found < 0 ? -1 : found;
}

int TRawUTF8ListHashed::AddIfMissing(std::string_view text, TObject* object, bool* added) {
  const uint32_t hash = HashOf(text);
  const int found = Find(text, hash);
  if (found >= 0) {
    if (added) *added = false;
    return found;
  }
  if (added) *added = true;
  // With adding_ set, the Changed run by AddWithObject leaves the index valid. Find above has
  // already rebuilt the index if it was stale, so inserting the one new entry keeps it complete.
  adding_ = true;
  const int index = AddWithObject(text, object);
  adding_ = false;
  index_->Insert(found, hash, index, GetCount(), [this](int i) { return HashOf(TextAt(i)); });
  return index;
}

}  // namespace support
