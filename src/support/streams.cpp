/*
 * Implements the stream classes. TStream gives a size found by seeking, and a WriteBuffer that
 * raises on a short write. TMemoryStream keeps size, position and capacity over one heap block and
 * routes every growth through the virtual Realloc. THeapMemoryStream overrides Realloc to grow in
 * larger steps and keep its capacity. TRawByteStringStream keeps its bytes in a std::string and
 * clamps its position into the string.
 */
#include "support/streams.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "support/exception.h"

namespace support {

// Seeks to the end and back, so the position is unchanged afterwards; subclasses that know their
// size override this.
int64_t TStream::GetSize() {
  const int64_t position = Seek(0, SeekOrigin::Current);
  const int64_t size = Seek(0, SeekOrigin::End);
  Seek(position, SeekOrigin::Beginning);
  return size;
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  // A count of zero or below writes nothing. Any shorter write is reported as EStreamError rather
  // than returned.
  if (count > 0 && Write(buffer, count) != count) throw EStreamError("Stream write error");
}

// ---------------------------------------------------------------- TMemoryStream

TMemoryStream::~TMemoryStream() { std::free(memory_); }

// Capacities other than the current size are rounded up to a multiple of 8192: 10000 becomes
// 16384. A capacity of 0 frees the block.
void* TMemoryStream::Realloc(int64_t& newCapacity) {
  if (newCapacity > 0 && newCapacity != size_) newCapacity = (newCapacity + 8191) & ~int64_t(8191);
  if (newCapacity == capacity_) return memory_;
  if (newCapacity == 0) {
    std::free(memory_);
    return nullptr;
  }
  void* block = std::realloc(memory_, static_cast<size_t>(newCapacity));
  if (!block) throw EStreamError("Out of memory while expanding memory stream");
  return block;
}

// capacity_ takes the value Realloc wrote back through its reference, which may be the rounded
// one.
void TMemoryStream::SetCapacity(int64_t newCapacity) {
  memory_ = Realloc(newCapacity);
  capacity_ = newCapacity;
}

// A negative size is taken as 0, and a position beyond the new end is pulled back to it.
void TMemoryStream::SetSize(int64_t newSize) {
  if (newSize < 0) newSize = 0;
  const int64_t oldPosition = position_;
  SetCapacity(newSize);
  size_ = newSize;
  if (oldPosition > newSize) position_ = newSize;
}

void TMemoryStream::Clear() {
  SetCapacity(0);
  size_ = 0;
  position_ = 0;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  // Reading at or beyond the end gives 0 bytes; otherwise it gives at most what remains after the
  // position.
  if (count <= 0 || position_ >= size_) return 0;
  const int64_t n = std::min(count, size_ - position_);
  std::memcpy(buffer, static_cast<const char*>(memory_) + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  // Writing past the current size extends it, growing the block only when the end passes the
  // capacity.
  if (count <= 0 || position_ < 0) return 0;
  const int64_t end = position_ + count;
  if (end > size_) {
    if (end > capacity_) SetCapacity(end);
    size_ = end;
  }
  std::memcpy(static_cast<char*>(memory_) + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

// The position may be set past the end; only a negative result is raised to 0.
int64_t TMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  switch (origin) {
    case SeekOrigin::Beginning: position_ = offset; break;
    case SeekOrigin::Current: position_ += offset; break;
    case SeekOrigin::End: position_ = size_ + offset; break;
  }
  if (position_ < 0) position_ = 0;
  return position_;
}

// ---------------------------------------------------------------- THeapMemoryStream

void* THeapMemoryStream::Realloc(int64_t& newCapacity) {
  // Growth is in 32 KB steps. A request equal to the size, or to any capacity already held, keeps
  // the block as it is.
  constexpr int64_t kStep = 32768;
  if (newCapacity > 0) {
    if (newCapacity == size_) return memory_;
    newCapacity = (newCapacity + kStep - 1) & ~(kStep - 1);
  }
  if (newCapacity == capacity_) return memory_;
  if (newCapacity == 0) {
    std::free(memory_);
    return nullptr;
  }
  if (!memory_) {
    void* block = std::malloc(static_cast<size_t>(newCapacity));
    if (!block) throw EStreamError("THeapMemoryStream");
    return block;
  }
  // A smaller nonzero request keeps the larger capacity and reports it back, so the block never
  // shrinks except when freed.
  if (newCapacity <= capacity_) {
    newCapacity = capacity_;
    return memory_;
  }
  void* block = std::realloc(memory_, static_cast<size_t>(newCapacity));
  if (!block) throw EStreamError("THeapMemoryStream");
  return block;
}

// ---------------------------------------------------------------- TRawByteStringStream

void TRawByteStringStream::SetSize(int64_t newSize) {
  // A negative size gives an empty string. Growing pads with zero bytes, and the position is
  // clamped into the new length.
  data_.resize(static_cast<size_t>(std::max<int64_t>(newSize, 0)));
  if (position_ > static_cast<int64_t>(data_.size())) position_ = static_cast<int64_t>(data_.size());
}

int64_t TRawByteStringStream::Read(void* buffer, int64_t count) {
  if (count < 1) return 0;
  // Nothing is read when the position is at the end of the string.
  const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(data_.size()) - position_);
  if (n <= 0) return 0;
  std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TRawByteStringStream::Write(const void* buffer, int64_t count) {
  if (count < 1) return 0;
  data_.resize(static_cast<size_t>(position_ + count));
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ += count;
  return count;
}

// Unlike TMemoryStream, the position is clamped to the range from 0 to the string length, so it
// never lies past the end.
int64_t TRawByteStringStream::Seek(int64_t offset, SeekOrigin origin) {
  const auto length = static_cast<int64_t>(data_.size());
  switch (origin) {
    case SeekOrigin::Beginning: position_ = offset; break;
    case SeekOrigin::Current: position_ += offset; break;
    case SeekOrigin::End: position_ = length + offset; break;
  }
  position_ = std::clamp<int64_t>(position_, 0, length);
  return position_;
}

}  // namespace support
