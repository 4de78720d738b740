// Streams: a growing memory stream, a stream over a byte string and a counting stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace support {

enum class SeekOrigin { Beginning, Current, End };

// Read, write, seek and size, as the stream users of the library expect them.
class TStream {
 public:
  virtual ~TStream() = default;
  virtual int64_t GetSize();
  virtual void SetSize(int64_t newSize) = 0;
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;

  int64_t GetPosition() { return Seek(0, SeekOrigin::Current); }
  void SetPosition(int64_t position) { Seek(position, SeekOrigin::Beginning); }
  // Writes all of buffer or raises EStreamError.
  void WriteBuffer(const void* buffer, int64_t count);
};

// A stream in one block of memory that grows as it is written; Realloc decides the capacity.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;
  ~TMemoryStream() override;

  int64_t GetSize() override { return size_; }
  void SetSize(int64_t newSize) override;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void Clear();

  void* Memory() const { return memory_; }
  int64_t Capacity() const { return capacity_; }

 protected:
  // Returns the block for newCapacity (which it may raise); the stream's bytes are kept.
  virtual void* Realloc(int64_t& newCapacity);
  void SetCapacity(int64_t newCapacity);

  void* memory_ = nullptr;
  int64_t size_ = 0;
  int64_t position_ = 0;
  int64_t capacity_ = 0;
};

// Grows in 32 KB steps and never shrinks (except to nothing), so that many small writes cost
// few reallocations.
class THeapMemoryStream : public TMemoryStream {
 public:
  THeapMemoryStream() = default;

 protected:
  void* Realloc(int64_t& newCapacity) override;
};

// Reads and writes a byte string.
class TRawByteStringStream : public TStream {
 public:
  explicit TRawByteStringStream(std::string data = {}) : data_(std::move(data)) {}
  int64_t GetSize() override { return static_cast<int64_t>(data_.size()); }
  void SetSize(int64_t newSize) override;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  // From the end, the offset counts back from the end (as the stream contract does: 0 or below).
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  const std::string& DataString() const { return data_; }

 private:
  std::string data_;
  int64_t position_ = 0;
};

// Touches no memory: measures what a writer would produce.
class TFakeWriterStream : public TStream {
 public:
  void SetSize(int64_t) override {}
  int64_t Read(void*, int64_t count) override { return count; }
  int64_t Write(const void*, int64_t count) override { return count; }
  int64_t Seek(int64_t offset, SeekOrigin) override { return offset; }
};

}  // namespace support
