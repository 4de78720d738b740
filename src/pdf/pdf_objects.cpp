/*
 * Models PDF objects (scalars, strings, names, arrays, dictionaries and streams) and writes them
 * in PDF syntax. An indirect object is written in full once by WriteValueTo; a dictionary or array
 * that holds it keeps only a TPdfVirtualObject with its number, resolved through the xref on
 * lookup. Before its content is written each numbered object records its number in the document,
 * so strings and streams can be encrypted with the right key. TPdfXref owns the registered objects
 * and numbers them in order, with entry 0 the free list head; the trailer ends the file with the
 * xref's address.
 */
#include "pdf/pdf_objects.h"

#include <cstring>

#include "support/codepage.h"
#include "support/deflate.h"

namespace pdf {

// ---------------------------------------------------------------------------------------------
// Base, references and scalars

void TPdfObject::WriteOwnValue(TPdfWrite& w) {
  // An encryption handler needs to know whose bytes it is given.
  if (number_ > 0 && w.Document()) {
    // Strings inside this object use these values when they are encrypted.
    w.Document()->currentObjectNumber = number_;
    w.Document()->currentGeneration = generation_;
  }
}

void TPdfObject::SetNumber(int number, int generation) {
  number_ = number;
  generation_ = generation;
  // Numbers of 0 or below leave the object's type as it was.
  if (number >= 1) type_ = TPdfObjectType::otIndirectObject;
}

void TPdfObject::WriteValueTo(TPdfWrite& w) {
  if (type_ != TPdfObjectType::otIndirectObject) throw EPdfInvalidOperation("WriteValueTo");
  // Writes the "n g obj" header.
  w.AddIntegerWithSpace(number_).AddIntegerWithSpace(generation_).Add("obj\n");
  if (w.Document()) {
    w.Document()->currentObjectNumber = number_;
    w.Document()->currentGeneration = generation_;
  }
  WriteOwnValue(w);
  w.Add("\nendobj\n");
}

void TPdfObject::WriteAsValue(TPdfWrite& w) {
  // Indirect and virtual objects are both written as a reference "n g R".
  if (type_ != TPdfObjectType::otDirectObject)
    w.AddIntegerWithSpace(number_).AddIntegerWithSpace(generation_).Add('R');
  else
    WriteOwnValue(w);
}

TPdfVirtualObject::TPdfVirtualObject(int number, int generation) {
  // A virtual object is only a number and generation standing for an indirect object held by the
  // xref.
  type_ = TPdfObjectType::otVirtualObject;
  number_ = number;
  generation_ = generation;
}

void TPdfNull::WriteOwnValue(TPdfWrite& w) { w.Add("null"); }

void TPdfBoolean::WriteOwnValue(TPdfWrite& w) { w.Add(value ? "true" : "false"); }

void TPdfNumber::WriteOwnValue(TPdfWrite& w) { w.AddInteger(value); }

void TPdfReal::WriteOwnValue(TPdfWrite& w) { w.AddReal(value); }

// ---------------------------------------------------------------------------------------------
// Text strings

bool FitsPdfDocEncoding(std::string_view utf8, std::string* latin1) {
  // Readers take a literal string as PDFDocEncoding. It agrees with Windows-1252 on the
  // printable ASCII characters and on 0xA0-0xFF (but 0xAD); everything else, the 0x80-0x9F
  // characters first of all (the euro sign, typographic quotes), needs UTF-16.
  if (latin1) latin1->clear();
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    const int32_t c = support::NextUtf8Char(p, end);
    // Tab, LF and CR are accepted; "€" (U+20AC) fails, so the string goes out as UTF-16.
    const bool fits = (c >= 0x20 && c <= 0x7E) || c == 9 || c == 10 || c == 13 || (c >= 0xA0 && c <= 0xFF && c != 0xAD);
    if (!fits) return false;
    // When false is returned, latin1 holds only the characters before the first one that failed.
    if (latin1) latin1->push_back(static_cast<char>(c));
  }
  return true;
}

namespace {

// UTF-16BE with its byte-order mark; malformed UTF-8 becomes U+FFFD.
std::string Utf16BigEndian(std::string_view utf8) {
  std::string bytes = "\xFE\xFF";
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  auto unit = [&bytes](uint32_t u) {
    bytes.push_back(static_cast<char>(u >> 8));
    bytes.push_back(static_cast<char>(u & 0xFF));
  };
  while (p < end) {
    int32_t c = support::NextUtf8Char(p, end);
    // Negative results and lone surrogate code points become U+FFFD.
    if (c < 0 || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c >= 0x10000) {
      const uint32_t v = static_cast<uint32_t>(c) - 0x10000;
      // U+1F600 gives v = 0xF600 and the pair D83D DE00.
      unit(0xD800 + (v >> 10));
      unit(0xDC00 + (v & 0x3FF));
    } else {
      unit(static_cast<uint32_t>(c));
    }
  }
  return bytes;
}

}  // namespace

void TPdfText::WriteOwnValue(TPdfWrite& w) {
  TPdfObject::WriteOwnValue(w);
  std::string bytes;
  const bool literal = FitsPdfDocEncoding(value, &bytes);
  if (!literal) bytes = Utf16BigEndian(value);
  TPdfDocument* document = w.Document();
  // Encrypted bytes are always written as hex, whether literal or UTF-16; the key comes from the
  // number recorded by the enclosing object.
  if (document && document->Encryption() && !bytes.empty()) {
    document->Encryption()->Encode(document->currentObjectNumber, document->currentGeneration,
                                   reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    w.Add('<').AddHexBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()).Add('>');
    return;
  }
  if (literal)
    w.Add('(').AddEscaped(bytes).Add(')');
  else
    w.Add('<').AddHexBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()).Add('>');
}

std::unique_ptr<TPdfTextString> TPdfTextString::FromSystemCodePage(std::string_view bytes) {
  return std::make_unique<TPdfTextString>(support::AnsiTextToUtf8(bytes));
}

void TPdfRawText::WriteOwnValue(TPdfWrite& w) { w.Add(value); }

void TPdfName::WriteOwnValue(TPdfWrite& w) { w.AddEscapedName(value); }

// ---------------------------------------------------------------------------------------------
// Arrays and dictionaries

std::unique_ptr<TPdfArray> TPdfArray::OfIntegers(std::initializer_list<int> values) {
  auto array = std::make_unique<TPdfArray>();
  for (int v : values) array->AddItem(std::make_unique<TPdfNumber>(v));
  return array;
}

std::unique_ptr<TPdfArray> TPdfArray::OfNames(std::initializer_list<std::string_view> names) {
  auto array = std::make_unique<TPdfArray>();
  for (std::string_view n : names) array->AddItem(std::make_unique<TPdfName>(n));
  return array;
}

std::unique_ptr<TPdfArray> TPdfArray::OfReals(std::initializer_list<double> values) {
  auto array = std::make_unique<TPdfArray>();
  for (double v : values) array->AddItem(std::make_unique<TPdfReal>(v));
  return array;
}

void TPdfArray::WriteOwnValue(TPdfWrite& w) {
  w.Add('[');
  for (size_t i = 0; i < items_.size(); ++i) {
    // No space is written before an item that omits its leading space.
    if (i > 0 && !items_[i]->OmitsLeadingSpace()) w.Add(' ');
    items_[i]->WriteAsValue(w);
  }
  w.Add(']');
}

int TPdfArray::AddItem(TPdfObject* item) {
  // A null item throws.
  if (!item) throw EPdfInvalidValue("AddItem");
  // An indirect object is known by its number: the object itself may leave memory once it is
  // written (a page saved early), and another may later be made at its address.
  const bool indirect = item->ObjectType() == TPdfObjectType::otIndirectObject;
  for (size_t i = 0; i < items_.size(); ++i) {
    const bool same =
        indirect ? !originals_[i] && items_[i]->ObjectNumber() == item->ObjectNumber() : originals_[i] == item;
    if (same) return static_cast<int>(i);
  }
  if (indirect) {
    originals_.push_back(nullptr);
    items_.push_back(std::make_unique<TPdfVirtualObject>(item->ObjectNumber(), item->Generation()));
  } else {
    // The array takes ownership of a direct item; originals_ keeps its address for the duplicate
    // check.
    originals_.push_back(item);
    items_.emplace_back(item);
  }
  return static_cast<int>(items_.size()) - 1;
}

TPdfObject* TPdfArray::Item(int index) const {
  // An index out of range gives nullptr.
  return index >= 0 && index < ItemCount() ? items_[index].get() : nullptr;
}

TPdfObject* TPdfArray::ResolvedItem(int index) const {
  TPdfObject* item = Item(index);
  if (item && item->ObjectType() == TPdfObjectType::otVirtualObject)
    return xref_ ? xref_->GetObject(item->ObjectNumber()) : nullptr;
  return item;
}

void TPdfDictionary::WriteElements(TPdfWrite& w) const {
  for (const TPdfDictionaryElement& e : elements_) {
    // Internal entries stay readable through ValueByName but are never written.
    if (e.isInternal) continue;
    if (!e.value) throw EPdfInvalidValue("TPdfDictionaryElement");
    w.AddEscapedName(e.key);
    // A space is written unless the value is direct and omits its leading space; a reference
    // always needs one after the key.
    if (!e.value->OmitsLeadingSpace() || e.value->ObjectType() != TPdfObjectType::otDirectObject) w.Add(' ');
    e.value->WriteAsValue(w);
  }
}

void TPdfDictionary::WriteOwnValue(TPdfWrite& w) {
  TPdfObject::WriteOwnValue(w);
  w.Add("<<");
  WriteElements(w);
  if (secondary) secondary->WriteElements(w);
  w.Add(">>");
}

void TPdfDictionary::AddItem(std::string_view key, TPdfObject* value, bool isInternal) {
  if (!value) throw EPdfInvalidValue("TPdfDictionaryElement");
  // An existing key is replaced; the new entry goes to the end of the order.
  RemoveItem(key);
  TPdfDictionaryElement e;
  e.key = key;
  // An indirect value is kept only as its number; a direct one is owned by the dictionary.
  if (value->ObjectType() == TPdfObjectType::otIndirectObject)
    e.value = std::make_unique<TPdfVirtualObject>(value->ObjectNumber(), value->Generation());
  else
    e.value.reset(value);
  e.isInternal = isInternal;
  elements_.push_back(std::move(e));
}

void TPdfDictionary::AddItemName(std::string_view key, std::string_view name) {
  AddItem(key, std::make_unique<TPdfName>(name));
}

void TPdfDictionary::AddItemInteger(std::string_view key, int32_t value) {
  AddItem(key, std::make_unique<TPdfNumber>(value));
}

void TPdfDictionary::AddItemReal(std::string_view key, double value) {
  AddItem(key, std::make_unique<TPdfReal>(value));
}

void TPdfDictionary::AddItemText(std::string_view key, std::string_view utf8) {
  AddItem(key, std::make_unique<TPdfText>(utf8));
}

void TPdfDictionary::AddItemTextString(std::string_view key, std::string_view systemCodePageBytes) {
  AddItem(key, TPdfTextString::FromSystemCodePage(systemCodePageBytes));
}

void TPdfDictionary::AddItemRawText(std::string_view key, std::string_view raw) {
  AddItem(key, std::make_unique<TPdfRawText>(raw));
}

// Only the first match is removed; AddItem keeps keys unique.
void TPdfDictionary::RemoveItem(std::string_view key) {
  for (auto it = elements_.begin(); it != elements_.end(); ++it)
    if (it->key == key) {
      elements_.erase(it);
      return;
    }
}

TPdfObject* TPdfDictionary::ValueByName(std::string_view key) const {
  for (const TPdfDictionaryElement& e : elements_)
    if (e.key == key) {
      // References are resolved, as in TPdfArray::ResolvedItem.
      if (e.value->ObjectType() == TPdfObjectType::otVirtualObject)
        return xref_ ? xref_->GetObject(e.value->ObjectNumber()) : nullptr;
      return e.value.get();
    }
  return nullptr;
}

TPdfDictionary* TPdfDictionary::DictionaryByName(std::string_view key) const {
  return dynamic_cast<TPdfDictionary*>(ValueByName(key));
}

TPdfArray* TPdfDictionary::ArrayByName(std::string_view key) const {
  return dynamic_cast<TPdfArray*>(ValueByName(key));
}

TPdfNumber* TPdfDictionary::NumberByName(std::string_view key) const {
  return dynamic_cast<TPdfNumber*>(ValueByName(key));
}

std::string TPdfDictionary::NameByName(std::string_view key) const {
  auto* name = dynamic_cast<TPdfName*>(ValueByName(key));
  return name ? name->value : std::string();
}

// ---------------------------------------------------------------------------------------------
// Streams

TPdfStream::TPdfStream(TPdfDocument* document, bool dontRegister) : document_(document) {
  TPdfXref* xref = document ? document->Xref() : nullptr;
  attributes_ = std::make_unique<TPdfDictionary>(xref);
  // Length is a placeholder, set to the real byte count when the stream is written.
  attributes_->AddItemInteger("Length", 0);
  if (document && document->Compression()) filter = "FlateDecode";
  data_ = std::make_unique<support::THeapMemoryStream>();
  writer_ = std::make_unique<TPdfWrite>(document, *data_);
  // Unless dontRegister is set, the xref numbers the stream and takes ownership of it.
  if (!dontRegister && xref) xref->AddObject(this);
}

TPdfStream::~TPdfStream() = default;

// After CompressNow this is the uncompressed length, not the stored byte count.
int64_t TPdfStream::DataLength() const { return isCompressed_ ? rawLength_ : writer_ ? writer_->Position() : 0; }

void TPdfStream::CompressNow() {
  if (isCompressed_ || filter != "FlateDecode" || !writer_) return;
  writer_->Flush();
  const int64_t length = writer_->Position();
  // Streams under 100 bytes stay raw; WriteOwnValue then drops the filter.
  if (length < 100) return;
  support::TRawByteStringStream packed;
  // Compression level 7.
  support::CompressToStream(data_->Memory(), static_cast<uint32_t>(length), packed, 7, true);
  compressed_ = packed.DataString();
  compressed_.shrink_to_fit();
  rawLength_ = length;
  isCompressed_ = true;
  // Only the compressed bytes stay; a writer is made again should anything follow.
  writer_.reset();
  data_.reset();
}

TPdfWrite& TPdfStream::Writer() {
  // A new writer starts on empty memory, so bytes written after CompressNow or after the stream
  // was written start a fresh buffer.
  if (!writer_) {
    data_ = std::make_unique<support::THeapMemoryStream>();
    writer_ = std::make_unique<TPdfWrite>(document_, *data_);
  }
  return *writer_;
}

void TPdfStream::WriteOwnValue(TPdfWrite& w) {
  TPdfObject::WriteOwnValue(w);
  std::string bytes;
  if (isCompressed_) {
    // The compressed bytes are moved out, so a second write would find them gone.
    bytes = std::move(compressed_);
    compressed_.clear();
  } else {
    Writer().Flush();
    const int64_t length = writer_->Position();
    if (filter == "FlateDecode" && length >= 100) {
      support::TRawByteStringStream packed;
      support::CompressToStream(data_->Memory(), static_cast<uint32_t>(length), packed, 7, true);
      bytes = packed.DataString();
    } else {
      // Short data is written raw, so no Filter key is added.
      if (filter == "FlateDecode") filter.clear();
      bytes.assign(static_cast<const char*>(data_->Memory()), static_cast<size_t>(length));
    }
  }
  attributes_->NumberByName("Length")->value = static_cast<int32_t>(bytes.size());
  if (!filter.empty()) attributes_->AddItemName("Filter", filter);
  // Only the stream's own keys are written; a secondary dictionary is detached first.
  attributes_->secondary = nullptr;
  attributes_->WriteOwnValue(w);
  TPdfDocument* document = w.Document();
  // Encryption uses the stream's own number; noEncryption leaves the data as it stands.
  if (!bytes.empty() && document && document->Encryption() && !noEncryption)
    document->Encryption()->Encode(number_, generation_, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  w.Add("\nstream\n").Add(bytes).Add("\nendstream");
  // The data is written once: the memory goes back now.
  writer_.reset();
  data_.reset();
  isCompressed_ = false;
}

// ---------------------------------------------------------------------------------------------
// Cross-reference table and trailer

void TPdfXrefEntry::WriteLine(TPdfWrite& w) const {
  // Each line is a 10-digit offset, a 5-digit generation, the type and " \n", 20 bytes in all.
  w.AddZeroPadded(byteOffset, 10).AddZeroPadded(generation, 5).Add(type).Add(" \n");
}

TPdfXref::TPdfXref() {
  auto free = std::make_unique<TPdfXrefEntry>();
  free->type = 'f';
  free->byteOffset = 0;
  // Entry 0 is the head of the free list, with generation 65535 as the PDF format requires.
  free->generation = 65535;
  entries_.push_back(std::move(free));
}

int TPdfXref::AddObject(TPdfObject* object) {
  // Only direct objects not yet numbered can be added; anything else throws.
  if (!object || object->ObjectType() != TPdfObjectType::otDirectObject || object->ObjectNumber() >= 0)
    throw EPdfInvalidOperation("AddObject");
  auto entry = std::make_unique<TPdfXrefEntry>();
  entry->generation = object->Generation();
  entry->value.reset(object);
  // The new number is the entry count, so numbering starts at 1 after the free entry.
  const int number = static_cast<int>(entries_.size());
  object->SetNumber(number, entry->generation);
  entries_.push_back(std::move(entry));
  return number;
}

void TPdfXref::Release(int number) {
  // Entry 0 is never released, nor an entry whose byte offset is negative; a released number
  // resolves to nullptr afterwards.
  if (number > 0 && number < ItemCount() && entries_[number]->byteOffset >= 0) entries_[number]->value.reset();
}

TPdfObject* TPdfXref::GetObject(int number) const {
  if (number < 0 || number >= ItemCount()) return nullptr;
  return entries_[number]->value.get();
}

void TPdfXref::WriteTo(TPdfWrite& w) const {
  w.Add("xref\n0 ").AddInteger(ItemCount()).Add('\n');
  for (const auto& entry : entries_) entry->WriteLine(w);
}

// Size is a placeholder to be set before writing.
TPdfTrailer::TPdfTrailer(TPdfXref* xref) : attributes_(xref) { attributes_.AddItemInteger("Size", 0); }

void TPdfTrailer::WriteTo(TPdfWrite& w) {
  w.Add("trailer\n");
  attributes_.WriteAsValue(w);
  w.Add("\nstartxref\n").AddInteger(xrefAddress).Add("\n%%EOF\n");
}

void TPdfDictionaryWrapper::SetData(TPdfDictionary* data) {
  data_ = data;
  // A wrapped dictionary is marked to be written at the end.
  if (data_) data_->saveAtTheEnd = true;
}

}  // namespace pdf
