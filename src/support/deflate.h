// Deflate compression into a stream, in the zlib format a PDF FlateDecode filter reads.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "support/streams.h"

namespace support {

// Compresses length bytes into dest through a 64 KB buffer and returns the compressed size.
// level 0..9; zlibFormat false gives raw deflate data. Raises EZipException when zlib refuses
// the parameters or fails (the destination then holds what was flushed before), std::bad_alloc
// when zlib runs out of memory; the zlib state is always ended.
uint64_t CompressToStream(const void* source, uint32_t length, TStream& dest, int level = 7, bool zlibFormat = true);

bool StartDeflate(z_stream& stream, int level, bool zlibFormat);
// Returns code when it is one of accepted; raises otherwise.
int CheckZipCode(int code, std::initializer_list<int> accepted);
void ClearZStream(z_stream& stream);

voidpf ZlibAlloc(voidpf opaque, uInt items, uInt size);
void ZlibFree(voidpf opaque, voidpf block);

}  // namespace support
