/*
 * Compresses a memory block with zlib into a TStream, passing the output through a 64 KB buffer
 * that is written to the destination after every deflate call. InitDeflate installs malloc/free
 * allocators and uses the sign of the window bits to choose between the zlib wrapper and raw
 * deflate data. CompressToStream then calls deflate with Z_FINISH until it reports Z_STREAM_END,
 * and ends the zlib state on both the normal path and the exception path. CheckZipCode turns any
 * zlib code outside an accepted set into EZipException, and a memory error into std::bad_alloc.
 */
#include "support/deflate.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "support/exception.h"

namespace support {
namespace {

constexpr uInt kBufferSize = 65536;

void FlushDeflateBuffer(z_stream& stream, Bytef* buffer, TStream& dest) {
  // The bytes deflate produced are the buffer size minus the space still free. When nothing was
  // produced, next_out and avail_out are left as they are.
  const uInt n = kBufferSize - stream.avail_out;
  if (n > 0) {
    dest.WriteBuffer(buffer, n);
    stream.next_out = buffer;
    stream.avail_out = kBufferSize;
  }
}

[[noreturn]] void RaiseZipError(int code) {
  throw EZipException("Error " + std::to_string(code) + " during zip/deflate process");
}

}  // namespace

// The product is computed in size_t so that, where size_t is wider than uInt, a large
// items-by-size request does not wrap around at uInt width.
voidpf ZlibAlloc(voidpf, uInt items, uInt size) { return std::malloc(static_cast<size_t>(items) * size); }

void ZlibFree(voidpf, voidpf block) { std::free(block); }

void ClearZStream(z_stream& stream) { std::memset(&stream, 0, sizeof stream); }

namespace {

int InitDeflate(z_stream& stream, int level, bool zlibFormat) {
  stream.zalloc = ZlibAlloc;
  stream.zfree = ZlibFree;
  // A negative window-bits value makes zlib write raw deflate data with no header or checksum. The
  // memory level is 8.
  return deflateInit2(&stream, level, Z_DEFLATED, zlibFormat ? MAX_WBITS : -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
}

}  // namespace

bool StartDeflate(z_stream& stream, int level, bool zlibFormat) { return InitDeflate(stream, level, zlibFormat) >= 0; }

int CheckZipCode(int code, std::initializer_list<int> accepted) {
  if (code == Z_MEM_ERROR) throw std::bad_alloc();
  for (int ok : accepted)
    if (code == ok) return code;
  RaiseZipError(code);
}

uint64_t CompressToStream(const void* source, uint32_t length, TStream& dest, int level, bool zlibFormat) {
  z_stream stream;
  ClearZStream(stream);
  auto buffer = std::make_unique<Bytef[]>(kBufferSize);
  stream.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(source));
  // A null source is handed to zlib as zero input bytes, whatever length says, so the result is an
  // empty finished stream.
  stream.avail_in = source ? length : 0;
  stream.next_out = buffer.get();
  stream.avail_out = kBufferSize;
  const int init = InitDeflate(stream, level, zlibFormat);
  // A refused start is a failure, not "0 bytes compressed": the caller would store an empty stream.
  if (init != Z_OK) {
    if (init == Z_MEM_ERROR) throw std::bad_alloc();
    RaiseZipError(init);
  }
  try {
    int code;
    do {
      // Z_BUF_ERROR is accepted because it only means deflate could not make progress; the flush
      // after it frees the buffer and the next call goes on.
      code = CheckZipCode(deflate(&stream, Z_FINISH), {Z_OK, Z_STREAM_END, Z_BUF_ERROR});
      FlushDeflateBuffer(stream, buffer.get(), dest);
    } while (code != Z_STREAM_END);
    FlushDeflateBuffer(stream, buffer.get(), dest);
  } catch (...) {
    deflateEnd(&stream);
    throw;
  }
  const uint64_t total = stream.total_out;
  deflateEnd(&stream);
  return total;
}

}  // namespace support
