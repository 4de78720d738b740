#include "support/text_list.h"

#include "support/text.h"

namespace support {

TRawUTF8List::TRawUTF8List(bool ownsObjects) : ownsObjects_(ownsObjects) {}

TRawUTF8List::~TRawUTF8List()
{
    OnChange = nullptr;
    Clear();
}

void TRawUTF8List::Changed()
{
    if (OnChange) OnChange(*this);
}

void TRawUTF8List::SetCaseSensitive(bool value)
{
    caseSensitive_ = value;
}

int TRawUTF8List::AddWithObject(std::string_view text, TObject* object)
{
    if (count_ == Capacity()) {
        const size_t capacity = texts_.size() + static_cast<size_t>(count_ / 8) + 256;
        texts_.resize(capacity);
        if (!objects_.empty() || object) objects_.resize(capacity, nullptr);
    } else if (object && objects_.empty()) {
        objects_.resize(texts_.size(), nullptr);
    }
    texts_[static_cast<size_t>(count_)] = std::string(text);
    if (object) objects_[static_cast<size_t>(count_)] = object;
    const int index = count_++;
    Changed();
    return index;
}

int TRawUTF8List::AddIfMissing(std::string_view text, TObject* object, bool* added)
{
    const int found = IndexOf(text);
    if (found >= 0) {
        if (added) *added = false;
        return found;
    }
    if (added) *added = true;
    return AddWithObject(text, object);
}

int TRawUTF8List::IndexOf(std::string_view text) const
{
    const std::string wanted(text);
    for (int i = 0; i < count_; ++i) {
        const std::string& entry = texts_[static_cast<size_t>(i)];
        if (caseSensitive_ ? entry == wanted : CompareUtf8NoCase(entry.c_str(), wanted.c_str()) == 0) return i;
    }
    return -1;
}

std::string TRawUTF8List::GetText(int index) const
{
    if (index < 0 || index >= count_) return {};
    return texts_[static_cast<size_t>(index)];
}

TObject* TRawUTF8List::GetObject(int index) const
{
    if (index < 0 || index >= count_ || objects_.empty()) return nullptr;
    return objects_[static_cast<size_t>(index)];
}

void TRawUTF8List::Delete(int index)
{
    if (index < 0 || index >= count_) return;
    const auto i = static_cast<size_t>(index);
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

void TRawUTF8List::Clear()
{
    if (ownsObjects_)
        for (int i = 0; i < count_ && i < static_cast<int>(objects_.size()); ++i) delete objects_[static_cast<size_t>(i)];
    objects_.clear();
    for (int i = 0; i < count_; ++i) texts_[static_cast<size_t>(i)].clear();
    count_ = 0;
    Changed();
}

}  // namespace support
