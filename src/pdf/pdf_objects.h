// The values a PDF file is made of. Each writes itself through a TPdfWrite; indirect objects are
// numbered and owned by the cross-reference table, everything else by its container.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf.h"
#include "pdf/pdf_write.h"
#include "support/streams.h"

namespace pdf {

enum class TPdfObjectType : uint8_t { otDirectObject = 0, otIndirectObject = 1, otVirtualObject = 2 };

class TPdfObject {
 public:
  TPdfObject() = default;
  TPdfObject(const TPdfObject&) = delete;
  TPdfObject& operator=(const TPdfObject&) = delete;
  virtual ~TPdfObject() = default;

  // Writes the value itself (after "n g obj" for an indirect object).
  virtual void WriteOwnValue(TPdfWrite& w);
  // True when the value begins with its own delimiter, so no blank is needed before it.
  virtual bool OmitsLeadingSpace() const { return false; }

  // "n g obj" LF value LF "endobj" LF; only for an indirect object.
  void WriteValueTo(TPdfWrite& w);
  // A reference "n g R" for a numbered object, else the value.
  void WriteAsValue(TPdfWrite& w);

  TPdfObjectType ObjectType() const { return type_; }
  int ObjectNumber() const { return number_; }
  int Generation() const { return generation_; }
  void SetNumber(int number, int generation = 0);
  // Pages, page trees and the image list wait for the end of the file when pages are flushed
  // early.
  bool saveAtTheEnd = false;

 protected:
  TPdfObjectType type_ = TPdfObjectType::otDirectObject;
  int number_ = -1;
  int generation_ = 0;
};

// A reference to an indirect object.
class TPdfVirtualObject : public TPdfObject {
 public:
  TPdfVirtualObject(int number, int generation);
};

class TPdfNull : public TPdfObject {
 public:
  void WriteOwnValue(TPdfWrite& w) override;
};

class TPdfBoolean : public TPdfObject {
 public:
  explicit TPdfBoolean(bool value) : value(value) {}
  void WriteOwnValue(TPdfWrite& w) override;
  bool value;
};

class TPdfNumber : public TPdfObject {
 public:
  explicit TPdfNumber(int32_t value) : value(value) {}
  void WriteOwnValue(TPdfWrite& w) override;
  int32_t value;
};

class TPdfReal : public TPdfObject {
 public:
  explicit TPdfReal(double value) : value(value) {}
  void WriteOwnValue(TPdfWrite& w) override;
  double value;
};

// A text string, held as UTF-8: written as a literal string when every character reads the same
// in PDFDocEncoding, else as UTF-16 with a byte-order mark.
class TPdfText : public TPdfObject {
 public:
  explicit TPdfText(std::string_view utf8) : value(utf8) {}
  void WriteOwnValue(TPdfWrite& w) override;
  bool OmitsLeadingSpace() const override { return true; }
  std::string value;
};

class TPdfTextUTF8 : public TPdfText {
 public:
  using TPdfText::TPdfText;
};

// Built from system-code-page (Windows-1254) bytes.
class TPdfTextString : public TPdfTextUTF8 {
 public:
  static std::unique_ptr<TPdfTextString> FromSystemCodePage(std::string_view bytes);
  using TPdfTextUTF8::TPdfTextUTF8;
};

// Written exactly as it stands (arrays built as text, hex strings, dictionaries).
class TPdfRawText : public TPdfText {
 public:
  using TPdfText::TPdfText;
  void WriteOwnValue(TPdfWrite& w) override;
  bool OmitsLeadingSpace() const override { return false; }
};

class TPdfName : public TPdfText {
 public:
  using TPdfText::TPdfText;
  void WriteOwnValue(TPdfWrite& w) override;
};

class TPdfArray : public TPdfObject {
 public:
  explicit TPdfArray(TPdfXref* xref = nullptr) : xref_(xref) {}
  static std::unique_ptr<TPdfArray> OfIntegers(std::initializer_list<int> values);
  static std::unique_ptr<TPdfArray> OfNames(std::initializer_list<std::string_view> names);
  static std::unique_ptr<TPdfArray> OfReals(std::initializer_list<double> values);
  void WriteOwnValue(TPdfWrite& w) override;
  bool OmitsLeadingSpace() const override { return true; }

  // Takes a direct object (owned) or an indirect one (stored as a reference); an item already
  // in the array gives its index back.
  int AddItem(TPdfObject* item);
  int AddItem(std::unique_ptr<TPdfObject> item) { return AddItem(item.release()); }
  int ItemCount() const { return static_cast<int>(items_.size()); }
  TPdfObject* Item(int index) const;
  // The item, references resolved.
  TPdfObject* ResolvedItem(int index) const;
  void Clear() {
    items_.clear();
    originals_.clear();
  }

 private:
  TPdfXref* xref_;
  std::vector<std::unique_ptr<TPdfObject>> items_;
  std::vector<TPdfObject*> originals_;  // the direct object each item was added as; null for a reference
};

class TPdfDictionaryElement {
 public:
  std::string key;
  std::unique_ptr<TPdfObject> value;
  bool isInternal = false;
};

class TPdfDictionary : public TPdfObject {
 public:
  explicit TPdfDictionary(TPdfXref* xref = nullptr) : xref_(xref) {}
  void WriteOwnValue(TPdfWrite& w) override;
  bool OmitsLeadingSpace() const override { return true; }

  // Replaces an element with the same key (which then moves to the end).
  void AddItem(std::string_view key, TPdfObject* value, bool isInternal = false);
  void AddItem(std::string_view key, std::unique_ptr<TPdfObject> value, bool isInternal = false) {
    AddItem(key, value.release(), isInternal);
  }
  void AddItemName(std::string_view key, std::string_view name);
  void AddItemInteger(std::string_view key, int32_t value);
  void AddItemReal(std::string_view key, double value);
  void AddItemText(std::string_view key, std::string_view utf8);
  void AddItemTextString(std::string_view key, std::string_view systemCodePageBytes);
  void AddItemRawText(std::string_view key, std::string_view raw);
  void RemoveItem(std::string_view key);
  // The value, a reference resolved through the cross-reference table; null when missing.
  TPdfObject* ValueByName(std::string_view key) const;
  TPdfDictionary* DictionaryByName(std::string_view key) const;
  TPdfArray* ArrayByName(std::string_view key) const;
  TPdfNumber* NumberByName(std::string_view key) const;
  std::string NameByName(std::string_view key) const;
  std::string TypeOf() const { return NameByName("Type"); }
  int ItemCount() const { return static_cast<int>(elements_.size()); }
  const TPdfDictionaryElement& Element(int index) const { return elements_[index]; }
  TPdfXref* Xref() const { return xref_; }
  // Written after this dictionary's own elements (streams only).
  TPdfDictionary* secondary = nullptr;

 protected:
  void WriteElements(TPdfWrite& w) const;
  TPdfXref* xref_;
  std::vector<TPdfDictionaryElement> elements_;
};

class TPdfStream : public TPdfObject {
 public:
  // Registers itself as an indirect object unless told not to.
  explicit TPdfStream(TPdfDocument* document, bool dontRegister = false);
  ~TPdfStream() override;
  void WriteOwnValue(TPdfWrite& w) override;

  TPdfDictionary& Attributes() { return *attributes_; }
  TPdfWrite& Writer();
  // Compresses what was written so far and frees the raw bytes (a finished page's content),
  // so that a long document keeps one page's worth of raw content in memory.
  void CompressNow();
  // Bytes written so far (before any compression).
  int64_t DataLength() const;
  std::string filter;  // "FlateDecode" or empty
  bool noEncryption = false;

 protected:
  TPdfDocument* document_;
  std::unique_ptr<TPdfDictionary> attributes_;
  std::unique_ptr<support::THeapMemoryStream> data_;
  std::unique_ptr<TPdfWrite> writer_;
  std::string compressed_;  // set by CompressNow
  bool isCompressed_ = false;
  int64_t rawLength_ = 0;
};

class TPdfXObject : public TPdfStream {
 public:
  using TPdfStream::TPdfStream;
};

class TPdfXrefEntry {
 public:
  char type = 'n';  // 'n' in use, 'f' free
  int64_t byteOffset = -1;
  int generation = 0;
  int objectStreamIndex = -1;
  int objectStreamNumber = 0;
  std::unique_ptr<TPdfObject> value;
  void WriteLine(TPdfWrite& w) const;
};

class TPdfXref {
 public:
  TPdfXref();
  // Numbers a direct object and takes it over; EPdfInvalidOperation "AddObject" otherwise.
  int AddObject(TPdfObject* object);
  // Null for a number outside the table, or of an object released.
  TPdfObject* GetObject(int number) const;
  // Frees a written object: only its number and offset stay, for the table.
  void Release(int number);
  int ItemCount() const { return static_cast<int>(entries_.size()); }
  TPdfXrefEntry& Entry(int number) { return *entries_[number]; }
  void WriteTo(TPdfWrite& w) const;

 private:
  std::vector<std::unique_ptr<TPdfXrefEntry>> entries_;
};

class TPdfTrailer {
 public:
  explicit TPdfTrailer(TPdfXref* xref);
  TPdfDictionary& Attributes() { return attributes_; }
  void WriteTo(TPdfWrite& w);
  int64_t xrefAddress = 0;

 private:
  TPdfDictionary attributes_;
};

// Wraps a dictionary the document builds itself (catalog, information, fonts, outlines).
class TPdfDictionaryWrapper {
 public:
  virtual ~TPdfDictionaryWrapper() = default;
  TPdfDictionary* Data() const { return data_; }
  // Marks the dictionary to be written at the end.
  void SetData(TPdfDictionary* data);

 protected:
  TPdfDictionary* data_ = nullptr;
};

// True when the text can be written as a literal string that readers (who take it as
// PDFDocEncoding) read back unchanged; latin1 then receives its bytes.
bool FitsPdfDocEncoding(std::string_view utf8, std::string* latin1);

}  // namespace pdf
