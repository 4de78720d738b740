// A list of texts, each with an optional object that the list may own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace support {

class THashIndex;

// Base of the objects a TRawUTF8List can own.
class TObject {
 public:
  virtual ~TObject() = default;
};

class TRawUTF8List {
 public:
  explicit TRawUTF8List(bool ownsObjects = false);
  TRawUTF8List(const TRawUTF8List&) = delete;
  TRawUTF8List& operator=(const TRawUTF8List&) = delete;
  virtual ~TRawUTF8List();

  virtual void Changed();
  virtual void SetCaseSensitive(bool value);
  // Index of the equal entry, or of the new one (added tells which).
  virtual int AddIfMissing(std::string_view text, TObject* object = nullptr, bool* added = nullptr);
  // Ignored for an index outside the list.
  virtual void Delete(int index);
  virtual void Clear();
  virtual int IndexOf(std::string_view text) const;

  int AddWithObject(std::string_view text, TObject* object = nullptr);
  std::string GetText(int index) const;
  TObject* GetObject(int index) const;
  int GetCount() const { return count_; }
  int Capacity() const { return static_cast<int>(texts_.size()); }
  bool CaseSensitive() const { return caseSensitive_; }
  char NameValueSeparator() const { return nameValueSeparator_; }

  std::function<void(TRawUTF8List&)> OnChange;

 protected:
  // The stored text itself (index inside 0..count-1).
  const std::string& TextAt(int index) const { return texts_[static_cast<size_t>(index)]; }
  // Whether a stored text equals the wanted one under the list's case mode.
  bool SameText(const std::string& entry, const std::string& wanted) const;

 private:
  int count_ = 0;
  std::vector<std::string> texts_;
  std::vector<TObject*> objects_;  // empty until an object is first stored
  bool ownsObjects_;
  char nameValueSeparator_ = '=';
  bool caseSensitive_ = true;
};

// A TRawUTF8List with a hash index over its texts: IndexOf and AddIfMissing find a text in
// constant time and answer exactly as the linear scan does, in both case modes.
class TRawUTF8ListHashed : public TRawUTF8List {
 public:
  explicit TRawUTF8ListHashed(bool ownsObjects = false);
  ~TRawUTF8ListHashed() override;

  void Changed() override;
  void SetCaseSensitive(bool value) override;
  int AddIfMissing(std::string_view text, TObject* object = nullptr, bool* added = nullptr) override;
  int IndexOf(std::string_view text) const override;

 private:
  uint32_t HashOf(std::string_view text) const;
  int Find(std::string_view text, uint32_t hash) const;

  std::unique_ptr<THashIndex> index_;
  mutable bool dirty_ = true;
  bool adding_ = false;
};

}  // namespace support
