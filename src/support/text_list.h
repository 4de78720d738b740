// A list of texts, each with an optional object that the list may own.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace support {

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

private:
    int count_ = 0;
    std::vector<std::string> texts_;
    std::vector<TObject*> objects_;  // empty until an object is first stored
    bool ownsObjects_;
    char nameValueSeparator_ = '=';
    bool caseSensitive_ = true;
};

}  // namespace support
