/*
 * Backs THashIndex with a power-of-two open-addressing table of (hash, index) slots, and supplies
 * the case-folding text hash and comparison. Rebuild rehashes every element, Find probes from
 * (hash - 1) until it reaches a match or an empty slot, and Insert either fills that slot or
 * rebuilds the table.
 */
#include "support/dyn_array.h"

#include "support/tables.h"

namespace support {

size_t THashIndex::SizeFor(int count) {
  // For example, 1000 elements want 1000 + 125 + 64 = 1189 slots, which gives 2048; 0 elements
  // give the minimum of 256.
  const size_t wanted = static_cast<size_t>(count) + static_cast<size_t>(count) / 8 + 64;
  size_t size = 256;
  while (size < wanted) size <<= 1;
  return size;
}

void THashIndex::Rebuild(int count, const HashAt& hashAt) {
  table_.assign(SizeFor(count), Slot{});
  stored_ = 0;
  const size_t mask = table_.size() - 1;
  for (int i = 0; i < count; ++i) {
    const uint32_t hash = Normalise(hashAt(i));
    size_t slot = (hash - 1) & mask;
    while (table_[slot].hash != 0) slot = (slot + 1) & mask;
    table_[slot] = {hash, i};
    ++stored_;
  }
}

int THashIndex::Find(uint32_t hash, const SameAt& sameAt) const {
  if (table_.empty()) return -1;
  hash = Normalise(hash);
  const size_t mask = table_.size() - 1;
  size_t slot = (hash - 1) & mask;
  for (size_t probes = 0; probes < table_.size(); ++probes) {
    const Slot& s = table_[slot];
    // An empty slot ends the chain and is returned encoded, so slot 5 comes back as -6, which
    // Insert turns back into 5.
    if (s.hash == 0) return -static_cast<int>(slot) - 1;
    if (s.hash == hash && sameAt(s.index)) return s.index;
    slot = (slot + 1) & mask;
  }
  throw ESupportException("HashFind fatal collision");
}

void THashIndex::Insert(int negativeSlot, uint32_t hash, int index, int count, const HashAt& hashAt) {
  const size_t slot = static_cast<size_t>(-(negativeSlot + 1));
  // A rebuild rehashes indices 0 to count - 1 through hashAt, so the new element must already be
  // stored at its index.
  if (table_.empty() || slot >= table_.size() || SizeFor(count) > table_.size()) {
    Rebuild(count, hashAt);
    return;
  }
  table_[slot] = {Normalise(hash), index};
  ++stored_;
}

uint32_t HashBytes(const void* data, size_t length) { return XorMultiplyHash(0x811C9DC5u, data, length); }

uint32_t HashTextNoCase(std::string_view text) {
  uint32_t hash = 0x811C9DC5u;
  for (char c : text) {
    // Each byte is folded through UpperCase7Bit before the same xor-multiply step, so texts that
    // SameTextNoCase calls equal hash alike.
    hash ^= UpperCase7Bit[static_cast<uint8_t>(c)];
    hash *= 16777619u;
  }
  return hash;
}

bool SameTextNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperCase7Bit[static_cast<uint8_t>(a[i])] != UpperCase7Bit[static_cast<uint8_t>(b[i])]) return false;
  return true;
}

}  // namespace support
