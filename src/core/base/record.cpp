/*
 * Keeps a row's texts in a vector by position, with the names and their positions in a
 * RecordLayout that rows of tables with the same fields share. RecordLayout::Of hands out those
 * shared layouts from a small per-thread cache. A Record that must add a name first takes its own
 * copy of a layout others still hold. FieldName caches the layout id and position of its last hit,
 * so a walk looks each name up once.
 */
#include "core/base/record.h"

#include <algorithm>

#include "store/table.h"

namespace core {

namespace {

// A FieldName packs the layout id above the low 24 bits and the position into them.
constexpr int kPositionBits = 24;
constexpr std::uint64_t kPositionMask = (std::uint64_t{1} << kPositionBits) - 1;

// Ids start at 1, so a packed value is never 0 once stored, and 0 can mean "not found yet".
std::uint64_t NextLayoutId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

RecordLayout::RecordLayout() : id_(NextLayoutId()) {}

RecordLayout::RecordLayout(const std::vector<std::string>& names) : id_(NextLayoutId()) {
  names_.reserve(names.size());
  positions_.reserve(names.size());
  for (const std::string& name : names) {
    // A repeated name is skipped, so the first of two equal names keeps its position.
    if (Find(name) < 0) Add(name);
  }
}

std::shared_ptr<RecordLayout> RecordLayout::Of(const store::Table& table) {
  // The layouts of the last few tables are kept for their next walks: every
  // row read from tables of the same fields shares one, however the walks of
  // the lecturer rows, the register and the day records take turns.
  constexpr std::size_t kKept = 8;
  // Per thread, so no lock is needed; a layout handed to one thread is never reused from another
  // thread's list.
  thread_local std::vector<std::shared_ptr<RecordLayout>> kept;
  const auto& fields = table.Fields();
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const RecordLayout& layout = *kept[k];
    bool same = layout.names_.size() == fields.size();
    for (std::size_t i = 0; same && i < fields.size(); ++i) same = layout.names_[i] == fields[i].name;
    if (!same) continue;
    const auto at = kept.begin() + static_cast<std::ptrdiff_t>(k);
    // Moves the hit to the front, keeping the list in most-recently-used order.
    std::rotate(kept.begin(), at, at + 1);
    return kept.front();
  }
  std::vector<std::string> names;
  names.reserve(fields.size());
  for (const auto& f : fields) names.push_back(f.name);
  // When full, the least recently used layout is dropped; records that hold it keep it alive.
  if (kept.size() == kKept) kept.pop_back();
  kept.insert(kept.begin(), std::make_shared<RecordLayout>(names));
  return kept.front();
}

int RecordLayout::Find(std::string_view name) const {
  const auto it = positions_.find(name);
  return it == positions_.end() ? -1 : it->second;
}

int RecordLayout::Add(std::string name) {
  const int position = static_cast<int>(names_.size());
  positions_.emplace(name, position);
  names_.push_back(std::move(name));
  return position;
}

Record::Record(std::initializer_list<std::pair<const std::string, std::string>> fields) {
  values_.reserve(fields.size());
  // As a map would have it: the first of two equal names stands.
  for (const auto& [name, value] : fields) {
    if (!Has(name)) Set(name, value);
  }
}

// Copy on write: use_count above 1 means a record or the cache of Of still reads this layout.
RecordLayout& Record::OwnLayout() {
  if (!layout_) {
    layout_ = std::make_shared<RecordLayout>();
  } else if (layout_.use_count() > 1) {
    // Another record (or a walk's cache) reads this layout: adding a name to
    // it would add the field to them too.
    auto copy = std::make_shared<RecordLayout>(*layout_);
    // A fresh id, since a FieldName position cached for a name added to the copy would otherwise
    // be trusted on the old layout and point past the end of its records.
    copy->id_ = NextLayoutId();
    layout_ = std::move(copy);
  }
  return *layout_;
}

int Record::Position(const FieldName& field) const {
  if (!layout_) return -1;
  const std::uint64_t found = field.found_.load(std::memory_order_relaxed);
  // Example: layout id 3 and position 5 pack to 3 << 24 | 5 = 50331653; a record on another layout
  // sees another id and looks the name up again.
  if (found != 0 && (found >> kPositionBits) == layout_->id_) return static_cast<int>(found & kPositionMask);
  const int position = layout_->Find(field.name_);
  // Only a place found is remembered: a name added later is found by name.
  if (position >= 0 && static_cast<std::uint64_t>(position) <= kPositionMask) {
    field.found_.store((layout_->id_ << kPositionBits) | static_cast<std::uint64_t>(position),
                       std::memory_order_relaxed);
  }
  return position;
}

const std::string& Record::Get(std::string_view field) const {
  const int position = layout_ ? layout_->Find(field) : -1;
  // A static empty text, so the returned reference stays valid for a missing field.
  return position < 0 ? EmptyText() : values_[static_cast<std::size_t>(position)];
}

const std::string& Record::Get(const FieldName& field) const {
  const int position = Position(field);
  return position < 0 ? EmptyText() : values_[static_cast<std::size_t>(position)];
}

void Record::Set(std::string_view field, std::string value) {
  int position = layout_ ? layout_->Find(field) : -1;
  if (position < 0) {
    position = OwnLayout().Add(std::string(field));
    // values_ grows with the layout, so every position the layout names has a slot.
    values_.resize(layout_->Size());
  }
  values_[static_cast<std::size_t>(position)] = std::move(value);
}

void Record::Set(const FieldName& field, std::string value) {
  const int position = Position(field);
  // A name the layout lacks is added through the by-name Set, which may copy the layout.
  if (position < 0) return Set(std::string_view(field.name_), std::move(value));
  values_[static_cast<std::size_t>(position)] = std::move(value);
}

bool Record::Has(std::string_view field) const { return layout_ && layout_->Find(field) >= 0; }

Record::FieldList Record::Fields() const {
  FieldList fields;
  fields.reserve(values_.size());
  for (std::size_t i = 0; i < values_.size(); ++i) fields.emplace_back(layout_->Name(i), values_[i]);
  // Sorted by name, not by layout position.
  std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.first < b.first; });
  return fields;
}

Record Record::FromTable(const store::Table& table) { return FromTable(table, RecordLayout::Of(table)); }

Record Record::FromTable(const store::Table& table, const std::shared_ptr<RecordLayout>& layout) {
  Record r;
  r.layout_ = layout;
  // Position i of the layout is the table's field i, so the row's texts fill values_ in field
  // order.
  table.RowTexts(r.values_);
  return r;
}

void Record::WriteTo(store::Table& table) const {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const std::string& name = layout_->Name(i);
    // Names the table does not have, such as those set by hand, are skipped silently.
    if (table.HasField(name)) table.SetText(table.FieldIndex(name), values_[i]);
  }
}

}  // namespace core
