/*
 * Builds the object graph of one PDF document and writes it out, either to a stream or through a
 * temporary file that is committed at the end. StartNewDocument creates the catalog, the Info
 * dictionary and the page tree, and on request the outlines, optional content, the PDF/A-1 output
 * intent and metadata, and the file ID. Pages, images, outlines, bookmarks and links then attach
 * to the canvas's current page. Numbered objects live in xref_ entries: an entry's byteOffset
 * becomes non-negative once its object is written, and saveAtTheEnd holds an object back until the
 * final step. Saving runs in order: SaveToStreamDirectBegin writes the header and creates saving_,
 * AddPage or SaveToStreamDirectPageFlush write finished pages, and SaveToStreamDirectEnd settles
 * dates, metadata and fonts and finishes with a cross-reference table or stream; saved_ then
 * refuses a second save until StartNewDocument.
 */
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>

#include "pdf/image_codecs.h"
#include "pdf/pdf_canvas.h"
#include "pdf/pdf_fonts.h"
#include "pdf/pdf_images.h"
#include "pdf/pdf_outlines.h"
#include "support/binary_text.h"
#include "support/codepage.h"
#include "support/exception.h"
#include "support/md5.h"
#include "support/temporary_file.h"
#include "support/text.h"

namespace pdf {
namespace {

constexpr const char* kProducer = "Dadeviv PDF engine 1.18.1417";

// The stream that saving writes through into its temporary file; a short write is an error.
class TTemporaryFileStream : public support::TStream {
 public:
  // Holds only a reference, so the temporary file must outlive the stream; TSaveFile declares the
  // file before the stream for this reason.
  explicit TTemporaryFileStream(support::TTemporaryFile& file) : file_(file) {}
  // Resizing is ignored and reading yields 0 bytes: the stream is only written to.
  void SetSize(int64_t) override {}
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* buffer, int64_t count) override {
    // The file's Write returns 0 on success or an error number; a nonzero number is kept in error,
    // where TSaveFile::Fail picks it up, and strerror turns it into the exception's text.
    if (const int number = file_.Write(buffer, static_cast<size_t>(count)); number != 0) {
      error = number;
      throw support::EStreamError(std::strerror(error));
    }
    // The counter only advances after a whole write succeeded, so it counts the bytes that reached
    // the file.
    position_ += count;
    return count;
  }
  int64_t Seek(int64_t offset, support::SeekOrigin origin) override {
    // A query for the current position is answered from the counter, without a system call.
    if (origin == support::SeekOrigin::Current && offset == 0) return position_;
    const off_t at = ::lseek(file_.Descriptor(), offset,
                             origin == support::SeekOrigin::Beginning ? SEEK_SET
                             : origin == support::SeekOrigin::Current ? SEEK_CUR
                                                                      : SEEK_END);
    // A failed lseek returns -1, and the counted position is then left as it was.
    if (at >= 0) position_ = at;
    return position_;
  }
  // Error number of the failed write, 0 while no write has failed.
  int error = 0;

 private:
  support::TTemporaryFile& file_;
  int64_t position_ = 0;
};

// Appends v as four bytes, most significant first: 0x00010000 gives 00 01 00 00.
void PutBig32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

// Signed 15.16 fixed point, v times 65536 rounded: 1.0 becomes 0x00010000 and 0.5 becomes
// 0x00008000; going through int32_t keeps negative values in two's complement.
uint32_t S15Fixed16(double v) { return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536))); }

// An ICC version 2.1 RGB display profile with the Adobe RGB (1998) colorants (D50-adapted) and
// gamma 563/256, which PDF/A-1 files name as the colour of their output.
std::string IccProfile() {
  // One tag: its four-letter signature and its encoded bytes, which begin with their own type
  // signature.
  struct Tag {
    const char* signature;
    std::string data;
  };
  // Builds an XYZType body: type signature, four reserved zero bytes, then X, Y and Z as 15.16
  // numbers, 20 bytes in all.
  auto xyz = [](double x, double y, double z) {
    std::string d = "XYZ ";
    PutBig32(d, 0);
    PutBig32(d, S15Fixed16(x));
    PutBig32(d, S15Fixed16(y));
    PutBig32(d, S15Fixed16(z));
    return d;
  };
  // textDescriptionType: signature, reserved word, the ASCII length including the terminating NUL
  // (17 for this 16-character name), the name, then empty Unicode and ScriptCode parts.
  std::string desc = "desc";
  PutBig32(desc, 0);
  const std::string name = "Adobe RGB (1998)";
  PutBig32(desc, static_cast<uint32_t>(name.size() + 1));
  desc += name;
  desc.push_back('\0');
  PutBig32(desc, 0);  // Unicode language
  PutBig32(desc, 0);  // Unicode count
  // The ScriptCode part: a two-byte code, a one-byte count and a 67-byte field, all zero.
  desc.append(2 + 1 + 67, '\0');
  std::string text = "text";
  PutBig32(text, 0);
  text += "No copyright, use freely";
  text.push_back('\0');
  // curveType with a count of 1, so the two bytes that follow are a single gamma value in 8.8
  // fixed point rather than a table.
  std::string curve = "curv";
  PutBig32(curve, 0);
  PutBig32(curve, 1);
  curve.push_back(0x02);
  curve.push_back(0x33);
  const Tag tags[] = {{"desc", desc},
                      {"cprt", text},
                      {"wtpt", xyz(0.9642, 1.0, 0.8249)},
                      {"rXYZ", xyz(0.60974, 0.31111, 0.01947)},
                      {"gXYZ", xyz(0.20528, 0.62567, 0.06087)},
                      {"bXYZ", xyz(0.14919, 0.06322, 0.74457)},
                      {"rTRC", curve},
                      {"gTRC", curve},
                      {"bTRC", curve}};
  const size_t count = std::size(tags);
  std::string table, data;
  // Tag data starts after the 128-byte header, the 4-byte tag count and 12 bytes per table entry;
  // with these 9 tags the first tag's data lies at 128 + 4 + 108 = 240.
  size_t offset = 128 + 4 + 12 * count;
  for (const Tag& tag : tags) {
    table.append(tag.signature, 4);
    // The offset uses the length of data before this tag is appended, so it is absolute within the
    // profile; the size recorded is the unpadded one.
    PutBig32(table, static_cast<uint32_t>(offset + data.size()));
    PutBig32(table, static_cast<uint32_t>(tag.data.size()));
    // The zero padding that follows keeps every later tag's offset a multiple of 4.
    data += tag.data;
    while (data.size() % 4) data.push_back('\0');
  }
  std::string header;
  // The size field covers header, tag count, table and padded data, exactly the string returned at
  // the end.
  PutBig32(header, static_cast<uint32_t>(128 + 4 + table.size() + data.size()));
  PutBig32(header, 0);
  PutBig32(header, 0x02100000);
  // Device class, colour space and connection space, four bytes each.
  header += "mntrRGB XYZ ";
  const uint16_t date[6] = {2000, 1, 1, 0, 0, 0};
  for (uint16_t v : date) {
    header.push_back(static_cast<char>(v >> 8));
    header.push_back(static_cast<char>(v & 0xFF));
  }
  header += "acsp";
  header.append(4 * 4 + 8 + 4, '\0');  // platform, flags, manufacturer, model, attributes, intent
  // Rendering illuminant, the same white point as the wtpt tag.
  PutBig32(header, S15Fixed16(0.9642));
  PutBig32(header, S15Fixed16(1.0));
  PutBig32(header, S15Fixed16(0.8249));
  header.append(4 + 44, '\0');  // creator, reserved
  // The fixed appends above bring the header to exactly 128 bytes, which the table offsets assume.
  std::string profile = header;
  PutBig32(profile, static_cast<uint32_t>(count));
  return profile + table + data;
}

// Escapes the characters that would break XML element content or a double-quoted attribute; every
// other byte, UTF-8 sequences included, passes through unchanged.
std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// ISO text with a 'T' between date and time and a trailing Z.
std::string IsoDate(double dateTime) { return support::DateTimeToIsoText(true, 'T', dateTime) + "Z"; }

}  // namespace

// ---------------------------------------------------------------------------------------------

// The temporary file a save writes, beside the file it becomes.
struct TPdfDocument::TSaveFile {
  // The file is built before the stream, which keeps a reference to it, matching the member order
  // below.
  explicit TSaveFile(const std::string& target) : file(target), stream(file) {}
  // A write failed: nothing more goes into the file, and SaveToFile says why.
  void Fail(const std::exception& e) {
    // failed makes later page writes and the completion step skip writing; errorNumber stays 0
    // when the exception did not come from a failed write.
    failed = true;
    errorNumber = stream.error;
    failure = e.what();
  }
  // The program's one writer of files beside their targets: the new file
  // gets what the umask allows, a replaced one hands on its permissions.
  support::TTemporaryFile file;
  TTemporaryFileStream stream;
  bool failed = false;
  int errorNumber = 0;
  std::string failure;
};

TPdfDocument::TPdfDocument(bool useOutlines, uint32_t codePage, bool pdfA1, std::unique_ptr<TPdfEncryption> encryption)
    : useOutlines_(useOutlines), pdfA1_(pdfA1), encryption_(std::move(encryption)) {
  // A code page of 0 means the system's code page.
  codePage_ = codePage ? codePage : support::SystemCodePage;
  charSet_ = support::CharSetForCodePage(codePage_);
  // Sets the default page size before any page exists; pages added later take it.
  SetDefaultPaperSize(TPdfPaperSize::psA4);
  canvas_ = std::make_unique<TPdfCanvas>(this);
  // The clock must be set before StartNewDocument, whose Info dictionary stamps its creation date
  // with Now().
  clock_ = NowLocal;
  StartNewDocument();
}

TPdfDocument::~TPdfDocument() {
  // A save still open at destruction is closed as failed, so its temporary file is not committed.
  if (file_) CloseSaveFile(false);
  FreeDocumentObjects();
}

void TPdfDocument::FreeDocumentObjects() {
  // The canvas lets go of its page first, so it keeps no pointer into the objects freed below.
  if (canvas_) canvas_->SetPage(nullptr);
  wrappers_.clear();
  destinations_.clear();
  fonts_.clear();
  trueTypeFonts_.clear();
  images_.clear();
  lastPage_ = nullptr;
  pageCount_ = 0;
  bookmarks_.clear();
  pendingLinks_.clear();
  catalog_ = nullptr;
  info_ = nullptr;
  rootPages_ = nullptr;
  outlineRoot_ = nullptr;
  lastOutline_ = nullptr;
  outputIntents_ = nullptr;
  metadata_ = nullptr;
  ocProperties_ = nullptr;
  xrefStream_ = nullptr;
  // The cross-reference entries hold the numbered objects, so the raw pointers above are cleared
  // before the table goes.
  trailer_.reset();
  xref_.reset();
}

// The document owns the wrapper from here until FreeDocumentObjects clears wrappers_.
void TPdfDocument::OwnWrapper(TPdfDictionaryWrapper* wrapper) { wrappers_.emplace_back(wrapper); }

void TPdfDocument::SetClock(std::function<double()> clock) {
  // A null clock restores the local-time default; the creation date is stamped again so it follows
  // the new clock.
  clock_ = clock ? std::move(clock) : std::function<double()>(NowLocal);
  if (info_) info_->SetCreationDate(Now());
}

double TPdfDocument::Now() const { return clock_(); }

void TPdfDocument::StartNewDocument() {
  // Everything of a previous document is dropped, and saved_ is cleared so the new one may be
  // saved once.
  FreeDocumentObjects();
  saved_ = false;
  xref_ = std::make_unique<TPdfXref>();
  trailer_ = std::make_unique<TPdfTrailer>(xref_.get());

  auto* catalog = new TPdfDictionary(xref_.get());
  xref_->AddObject(catalog);
  catalog->AddItemName("Type", "Catalog");
  trailer_->Attributes().AddItem("Root", catalog);
  // The catalog is numbered and set as the trailer's Root before the page tree, because
  // CreatePageTree with no parent hands its tree to catalog_.
  catalog_ = new TPdfCatalog;
  catalog_->SetData(catalog);
  wrappers_.emplace_back(catalog_);
  catalog_->SetPageLayout("SinglePage");

  if (useOutlines_) {
    outlineRoot_ = new TPdfOutlineRoot(this);
    wrappers_.emplace_back(outlineRoot_);
    catalog->AddItem("Outlines", outlineRoot_->Data());
  }
  CreateInfoDictionary();
  rootPages_ = CreatePageTree(nullptr);

  bool needFileId = false;
  // Optional content is rebuilt on a restart: the flag is cleared first because
  // SetUseOptionalContent returns early on an unchanged state, and FreeDocumentObjects already
  // dropped the old dictionary.
  if (useOptionalContent_) {
    useOptionalContent_ = false;
    SetUseOptionalContent(true);
  }
  if (encryption_) needFileId = true;
  if (pdfA1_) {
    // PDF/A-1 needs at least version 1.4; a higher chosen version is kept.
    if (pdfVersion_ < TPdfVersion::pdf14) pdfVersion_ = TPdfVersion::pdf14;
    if (encryption_) throw EPdfInvalidOperation("PDF/A-1 not allowed when encryption is enabled");
    useFontFallback_ = true;
    // The output intent names the profile from IccProfile as its destination profile, with 3
    // colour components.
    outputIntents_ = new TPdfArray(xref_.get());
    auto* intent = new TPdfDictionary(xref_.get());
    intent->AddItemName("Type", "OutputIntent");
    intent->AddItemName("S", "GTS_PDFA1");
    intent->AddItemText("OutputConditionIdentifier", "sRGB");
    intent->AddItemText("RegistryName", "http://www.color.org");
    auto* profile = new TPdfStream(this);
    profile->Attributes().AddItemInteger("N", 3);
    profile->Writer().Add(IccProfile());
    intent->AddItem("DestOutputProfile", profile);
    outputIntents_->AddItem(intent);
    catalog->AddItem("OutputIntents", outputIntents_);
    // The metadata stream is unfiltered and deferred; WriteXmpMetadata fills it during
    // SaveToStreamDirectEnd.
    metadata_ = new TPdfStream(this);
    metadata_->Attributes().AddItemName("Subtype", "XML");
    metadata_->Attributes().AddItemName("Type", "Metadata");
    metadata_->filter.clear();
    metadata_->saveAtTheEnd = true;  // the packet is written when the file is completed
    catalog->AddItemRawText("MarkInfo", "<</Marked true>>");
    catalog->AddItem("Metadata", metadata_);
    needFileId = true;
  }
  if (needFileId) {
    // The file ID is an MD5 over four random 31-bit words with the steady clock's count added to
    // the first, so IDs differ between documents even if the random device repeats.
    std::random_device random;
    uint32_t seed[4];
    for (uint32_t& v : seed) v = random() & 0x7FFFFFFF;
    seed[0] += static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const support::TMD5Digest digest = support::MD5Buf(seed, sizeof seed);
    // fileId_ keeps the raw 16 bytes; the trailer's ID array holds the same digest twice as a hex
    // string, as both the permanent and the changing identifier.
    std::memcpy(fileId_, digest.data(), 16);
    const std::string hex =
        "<" + support::BytesToHex(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size())) + ">";
    auto id = std::make_unique<TPdfArray>();
    id->AddItem(std::make_unique<TPdfRawText>(hex));
    id->AddItem(std::make_unique<TPdfRawText>(hex));
    trailer_->Attributes().AddItem("ID", std::move(id));
  }
  // Encryption is prepared last, once the trailer's ID is in place.
  if (encryption_) encryption_->Prepare(*this);
}

void TPdfDocument::CreateInfoDictionary() {
  auto* info = new TPdfDictionary(xref_.get());
  xref_->AddObject(info);
  info->AddItemText("Producer", kProducer);
  // The Info dictionary is linked from the trailer; its Producer is fixed, and the other entries
  // come through SetInfoText.
  trailer_->Attributes().AddItem("Info", info);
  info_ = new TPdfInfo;
  info_->SetData(info);
  wrappers_.emplace_back(info_);
  info_->SetCreationDate(Now());
}

TPdfDictionary* TPdfDocument::CreatePageTree(TPdfDictionary* parent) {
  auto* tree = new TPdfDictionary(xref_.get());
  xref_->AddObject(tree);
  // Deferred to the end of the save, so Kids and Count are written with their final values once
  // all pages are in.
  tree->saveAtTheEnd = true;
  tree->AddItemName("Type", "Pages");
  tree->AddItem("Kids", std::make_unique<TPdfArray>(xref_.get()));
  tree->AddItemInteger("Count", 0);
  if (parent && parent->TypeOf() == "Pages") {
    TPdfArray* kids = parent->ArrayByName("Kids");
    kids->AddItem(tree);
    // Count is set to the number of direct kids of the parent.
    parent->NumberByName("Count")->value = kids->ItemCount();
  } else {
    catalog_->SetPages(tree);
  }
  return tree;
}

void TPdfDocument::SetUseOptionalContent(bool on) {
  // Setting the current state again does nothing.
  if (on == useOptionalContent_) return;
  useOptionalContent_ = on;
  TPdfDictionary* catalog = catalog_->Data();
  if (!on) {
    catalog->RemoveItem("OCProperties");
    ocProperties_ = nullptr;
    return;
  }
  // Optional content needs version 1.5, so a lower version is raised; turning it off does not
  // lower it again.
  if (pdfVersion_ < TPdfVersion::pdf15) pdfVersion_ = TPdfVersion::pdf15;
  // An empty default configuration: base state ON, and no groups yet in OFF, Order, RBGroups or
  // OCGs.
  auto properties = std::make_unique<TPdfDictionary>(xref_.get());
  auto d = std::make_unique<TPdfDictionary>(xref_.get());
  d->AddItemName("BaseState", "ON");
  d->AddItem("OFF", std::make_unique<TPdfArray>(xref_.get()));
  d->AddItem("Order", std::make_unique<TPdfArray>(xref_.get()));
  d->AddItemName("ListMode", "AllPages");
  d->AddItem("RBGroups", std::make_unique<TPdfArray>(xref_.get()));
  properties->AddItem("D", std::move(d));
  properties->AddItem("OCGs", std::make_unique<TPdfArray>(xref_.get()));
  // The raw pointer is taken before ownership moves into the catalog.
  ocProperties_ = properties.get();
  catalog->AddItem("OCProperties", std::move(properties));
}

void TPdfDocument::SetPdfVersion(TPdfVersion version) { pdfVersion_ = version; }

void TPdfDocument::SetDefaultPageWidth(int points) {
  defaultPageWidth_ = points;
  // Any explicit width marks the paper as user defined, even one matching a listed size.
  defaultPaperSize_ = TPdfPaperSize::psUserDefined;
}

void TPdfDocument::SetDefaultPageHeight(int points) {
  defaultPageHeight_ = points;
  // Any explicit height marks the paper as user defined, even one matching a listed size.
  defaultPaperSize_ = TPdfPaperSize::psUserDefined;
}

void TPdfDocument::SetDefaultPaperSize(TPdfPaperSize paper) {
  // Width and height in points, one row per paper kind in enum order.
  static const int sizes[5][2] = {{595, 842}, {419, 595}, {842, 1190}, {612, 792}, {612, 1008}};
  defaultPaperSize_ = paper;
  const int index = static_cast<int>(paper);
  // Kinds from index 5 on only change defaultPaperSize_; the previous width and height stay.
  if (index < 5) {
    defaultPageWidth_ = sizes[index][0];
    defaultPageHeight_ = sizes[index][1];
  }
}

void TPdfDocument::SetPrinterResolution(int x, int y) {
  printerPpiX_ = x;
  printerPpiY_ = y;
}

void TPdfDocument::GetDefaultPrinterResolution(int& x, int& y) const {
  // A resolution of 0 or below counts as unset and reads as 300 per inch.
  x = printerPpiX_ > 0 ? printerPpiX_ : 300;
  y = printerPpiY_ > 0 ? printerPpiY_ : 300;
}

void TPdfDocument::SetInfoText(std::string_view key, std::string_view utf8) { info_->SetText(key, utf8); }

std::string TPdfDocument::InfoText(std::string_view key) const { return info_->Text(key); }

double TPdfDocument::CreationDate() const { return info_->CreationDate(); }

double TPdfDocument::ModificationDate() const { return info_->ModDate(); }

std::string TPdfDocument::RegisterFont(TPdfFont* font) {
  // Resource names count the fonts already registered: the first font gets F0, the third F2.
  std::string name("F");
  name += std::to_string(fonts_.size());
  font->resourceName = std::move(name);
  fonts_.push_back(font);
  // The document owns the font from here, through wrappers_.
  wrappers_.emplace_back(font);
  return font->resourceName;
}

TPdfFontTrueType* TPdfDocument::TrueTypeFont(const std::shared_ptr<const TFontFace>& face, int style,
                                             const TLogFont& logFont, int charSet) {
  // Only bold and italic select a separate font object; other style bits share the cached one for
  // the same face and character set.
  const auto key = std::make_tuple(face.get(), style & (fsBold | fsItalic), charSet);
  auto it = trueTypeFonts_.find(key);
  if (it != trueTypeFonts_.end()) return it->second;
  auto* font = new TPdfFontTrueType(this, nullptr, logFont, style, face);
  // Stored one above the family index FindFamily gives.
  font->trueTypeFontsIndex = TFontSystem::Instance().FindFamily(face->family) + 1;
  trueTypeFonts_[key] = font;
  return font;
}

// ---------------------------------------------------------------------------------------------
// Pages

TPdfPage* TPdfDocument::AddPage() {
  // Pages can only be added while a page tree exists; StartNewDocument creates it.
  if (!rootPages_) throw EPdfInvalidOperation("AddPage");
  // The page before is finished. While saving it goes into the file now and leaves memory;
  // otherwise its content is packed, so a long report keeps one page's raw drawing.
  TPdfPage* finished = lastPage_;
  if (finished && saving_)
    WriteFinishedPage(finished);
  else if (finished && finished->contents)
    finished->contents->CompressNow();
  auto* page = new TPdfPage(this);
  xref_->AddObject(page);
  page->saveAtTheEnd = true;
  // The new page is deferred until the next AddPage writes it or the save ends.
  lastPage_ = page;
  ++pageCount_;
  TPdfArray* kids = rootPages_->ArrayByName("Kids");
  kids->AddItem(page);
  // Count follows the number of kids in this single-level tree.
  rootPages_->NumberByName("Count")->value = kids->ItemCount();
  page->AddItemName("Type", "Page");
  page->AddItem("Parent", rootPages_);
  // Each page starts with its own empty Font and XObject dictionaries.
  auto resources = std::make_unique<TPdfDictionary>(xref_.get());
  resources->AddItem("Font", std::make_unique<TPdfDictionary>(xref_.get()));
  resources->AddItem("XObject", std::make_unique<TPdfDictionary>(xref_.get()));
  resources->AddItem("ProcSet", TPdfArray::OfNames({"PDF", "Text", "ImageC"}));
  page->AddItem("Resources", std::move(resources));
  page->contents = new TPdfStream(this);
  page->contents->saveAtTheEnd = true;  // drawn into until the page is finished
  page->AddItem("Contents", page->contents);
  // The canvas moves to the new page before the finished one is released below, so it holds no
  // pointer to a released page.
  canvas_->SetPage(page);
  if (finished && saving_) {
    // Written: only the numbers and offsets stay, for the cross-reference table.
    if (finished->contents) xref_->Release(finished->contents->ObjectNumber());
    xref_->Release(finished->ObjectNumber());
  }
  return page;
}

void TPdfDocument::WriteFinishedPage(TPdfPage* page) {
  // Clearing saveAtTheEnd on the page and its contents lets WriteObjectsWithoutOffset(true) write
  // them now, together with the other unwritten objects that are not deferred.
  page->saveAtTheEnd = false;
  if (page->contents) page->contents->saveAtTheEnd = false;
  if (file_ && file_->failed) {
    // The file is lost already; the page waits, packed, for the document to be freed.
    if (page->contents) page->contents->CompressNow();
    return;
  }
  try {
    WriteObjectsWithoutOffset(true);
    saving_->Flush();
  } catch (const std::exception& e) {
    // Without a save file the caller wrote to a stream directly and gets the exception; with one
    // the failure is recorded and reported when SaveToFile closes the file.
    if (!file_) throw;
    file_->Fail(e);
  }
}

// ---------------------------------------------------------------------------------------------
// Saving

bool TPdfDocument::SaveToFile(const std::string& fileName) {
  // Another file name while a direct save is open is refused, and the open save is left untouched.
  if (file_ && file_->file.Target() != fileName) {
    lastErrorNumber_ = 0;
    lastError_ = fileName + ": the document is being saved into " + file_->file.Target();
    return false;
  }
  if (!file_) {
    // A document without a page is refused before any file is made.
    try {
      canvas_->GetPage();
    } catch (const std::exception& e) {
      lastErrorNumber_ = 0;
      lastError_ = fileName + ": " + e.what();
      return false;
    }
    // Opens the temporary file and writes the header; on failure lastError_ already holds the
    // reason.
    if (!SaveToFileDirectBegin(fileName)) return false;
  }
  lastError_.clear();
  lastErrorNumber_ = 0;
  // From here the call also completes a save opened earlier by SaveToFileDirectBegin under this
  // name.
  TSaveFile& file = *file_;
  if (!file.failed) {
    // The file is flushed to the disk as it is committed.
    try {
      // The page check is repeated because a direct save may have begun on a document that still
      // has no page; the error then fails the save.
      canvas_->GetPage();
      SaveToStreamDirectEnd();
    } catch (const std::exception& e) {
      file.Fail(e);
    }
  }
  // The temporary file is committed only when no write or completion step failed.
  return CloseSaveFile(!file.failed);
}

bool TPdfDocument::SaveToFileDirectBegin(const std::string& fileName) {
  lastError_.clear();
  lastErrorNumber_ = 0;
  // Records an error number and its strerror text against the file name.
  const auto failed = [&](int number) {
    lastErrorNumber_ = number;
    lastError_ = fileName + ": " + std::strerror(number);
  };
  if (file_ || saving_) {
    lastError_ = fileName + ": SaveToStreamDirectBegin called twice";
    return false;
  }
  auto file = std::make_unique<TSaveFile>(fileName);
  // A nonzero Error means the temporary file could not be created, and nothing is kept.
  if (file->file.Error() != 0) {
    failed(file->file.Error());
    return false;
  }
  // file_ is set before the header is written so that a failure can be closed through
  // CloseSaveFile, which takes the file from file_.
  file_ = std::move(file);
  try {
    SaveToStreamDirectBegin(file_->stream, 0);
  } catch (const std::exception& e) {
    file_->Fail(e);
    CloseSaveFile(false);
    return false;
  }
  return true;
}

bool TPdfDocument::CloseSaveFile(bool ok) {
  // The writer writes into this file's stream: it goes with it.
  saving_.reset();
  // file_ is emptied before anything can fail, so a new save may begin after this returns.
  const std::unique_ptr<TSaveFile> file = std::move(file_);
  if (!ok) {
    // Reports the failure TSaveFile::Fail recorded.
    lastErrorNumber_ = file->errorNumber;
    lastError_ = file->file.Target() + ": " + file->failure;
    return false;  // the temporary goes with the file
  }
  // A nonzero Commit result is an error number and the save fails.
  if (const int error = file->file.Commit(); error != 0) {
    lastErrorNumber_ = error;
    lastError_ = file->file.Target() + ": " + std::strerror(error);
    return false;
  }
  return true;
}

void TPdfDocument::SaveToStream(support::TStream& stream, double modificationDate) {
  // Refuses a document without a page before anything is written, and any save after the first.
  canvas_->GetPage();
  if (saved_) throw EPdfInvalidOperation("SaveToStream: the document was saved already");
  SaveToStreamDirectBegin(stream, modificationDate);
  SaveToStreamDirectEnd();
}

void TPdfDocument::SaveToStreamDirectBegin(support::TStream& stream, double modificationDate) {
  if (saving_) throw EPdfInvalidOperation("SaveToStreamDirectBegin called twice");
  if (saved_) throw EPdfInvalidOperation("SaveToStream: the document was saved already");
  // The dates, the open action and the metadata packet are settled when the file is
  // completed: pages, titles and outlines may still come after a direct begin.
  saveModificationDate_ = modificationDate;
  // The writer lives in saving_ until SaveToStreamDirectEnd or CloseSaveFile, and all later writes
  // go through it.
  saving_ = std::make_unique<TPdfWrite>(this, stream);
  // The header line follows the chosen version; 1.4 and later add a second comment line.
  switch (pdfVersion_) {
    case TPdfVersion::pdf13: saving_->Add("%PDF-1.3\n"); break;
    case TPdfVersion::pdf14: saving_->Add("%PDF-1.4\n%\xE4\xE5\xE6\xF0\n"); break;
    case TPdfVersion::pdf15: saving_->Add("%PDF-1.5\n%\xF1\xF2\xF3\xF4\n"); break;
    case TPdfVersion::pdf16: saving_->Add("%PDF-1.6\n%\xF5\xF6\xF7\xF8\n"); break;
  }
}

void TPdfDocument::WriteObjectsWithoutOffset(bool skipWriteAtEnd) {
  TPdfWrite& w = *saving_;
  // Entry 0 is the head of the free list and is skipped.
  for (int n = 1; n < xref_->ItemCount(); ++n) {
    TPdfXrefEntry& entry = xref_->Entry(n);
    // Skips objects already written (offset set), released entries with no value, and the
    // cross-reference stream, which WriteCrossReferenceStream writes last.
    if (entry.byteOffset >= 0 || !entry.value || entry.value.get() == xrefStream_) continue;
    if (skipWriteAtEnd && entry.value->saveAtTheEnd) continue;
    // The offset is taken before writing so the cross-reference points at the object's start; it
    // also marks the entry as written.
    entry.byteOffset = w.Position();
    entry.value->WriteValueTo(w);
  }
}

void TPdfDocument::SaveToStreamDirectPageFlush(bool flushCurrentPage) {
  // Needs an open direct save and a current page.
  if (!saving_ || !canvas_->HasPage()) throw EPdfInvalidOperation("SaveToStreamDirectPageFlush");
  if (flushCurrentPage) {
    // Marking the current page as not deferred writes it and its contents in this flush; without
    // the flag only the other pending objects go out.
    TPdfPage* page = canvas_->GetPage();
    page->saveAtTheEnd = false;
    if (page->contents) page->contents->saveAtTheEnd = false;
  }
  WriteObjectsWithoutOffset(true);
  // What was written leaves memory now: that is what flushing pages is for.
  saving_->Flush();
}

void TPdfDocument::SaveToStreamDirectEnd() {
  if (!saving_) throw EPdfInvalidOperation("SaveToStreamDirectEnd");
  try {
    // A modification date of 0 given to the begin call means the clock's current time.
    info_->SetModDate(saveModificationDate_ != 0 ? saveModificationDate_ : Now());
    catalog_->PrepareSave();
    // The packet is built after the modification date is set, since it reads both dates from the
    // Info dictionary.
    if (pdfA1_) WriteXmpMetadata();
    if (outlineRoot_) outlineRoot_->Save();
    // Loops over a copy, so the loop is unaffected should fonts_ grow while font objects are
    // written.
    for (TPdfFont* font : std::vector<TPdfFont*>(fonts_))
      if (auto* trueType = dynamic_cast<TPdfFontTrueType*>(font)) trueType->WriteFontObjectsAtSave();
    const bool streams = pdfVersion_ >= TPdfVersion::pdf15;
    // From version 1.5 the remaining plain objects are packed into an object stream and the
    // cross-reference becomes a stream too.
    if (streams) PrepareObjectStreams();
    // Writes all remaining objects, deferred ones included.
    WriteObjectsWithoutOffset(false);
    TPdfWrite& w = *saving_;
    if (streams) {
      WriteCrossReferenceStream();
    } else {
      // The table's offset goes into the trailer for startxref, and Size is the entry count
      // including entry 0.
      trailer_->xrefAddress = w.Position();
      xref_->WriteTo(w);
      trailer_->Attributes().NumberByName("Size")->value = xref_->ItemCount();
      trailer_->WriteTo(w);
    }
    w.Flush();
  } catch (...) {
    // Success or failure, the writer is dropped and the document counts as saved, so it cannot be
    // saved a second time.
    saving_.reset();
    saved_ = true;
    throw;
  }
  saving_.reset();
  saved_ = true;
}

void TPdfDocument::PrepareObjectStreams() {
  // Every numbered object that is not a stream goes into one object stream; the streams and
  // the object stream itself stay as they are.
  std::vector<int> members;
  for (int n = 1; n < xref_->ItemCount(); ++n) {
    TPdfXrefEntry& entry = xref_->Entry(n);
    // Members are unwritten, live, generation-0 objects that are not streams, since a stream
    // cannot sit inside an object stream.
    if (entry.byteOffset < 0 && entry.value && entry.generation == 0 && !dynamic_cast<TPdfStream*>(entry.value.get()))
      members.push_back(n);
  }
  // With no members no object stream is made, but the cross-reference stream still is.
  if (!members.empty()) {
    auto* objects = new TPdfStream(this);
    support::THeapMemoryStream body;
    TPdfWrite bodyWriter(this, body);
    std::string table;
    // The table pairs each object number with its offset in the body: members 3 and 5 at body
    // offsets 0 and 42 give "3 0 5 42 " and a First of 9.
    for (size_t i = 0; i < members.size(); ++i) {
      TPdfXrefEntry& entry = xref_->Entry(members[i]);
      table += std::to_string(members[i]);
      table += ' ';
      table += std::to_string(bodyWriter.Position());
      table += ' ';
      entry.value->WriteOwnValue(bodyWriter);
      bodyWriter.Add('\n');
      // The entry now points into the object stream by its number and its index within it.
      entry.objectStreamNumber = objects->ObjectNumber();
      entry.objectStreamIndex = static_cast<int>(i);
      entry.byteOffset = 0;  // written: inside the object stream
    }
    const std::string content = bodyWriter.ToString();
    objects->Attributes().AddItemName("Type", "ObjStm");
    objects->Attributes().AddItemInteger("N", static_cast<int32_t>(members.size()));
    // First is the table's length, so body offsets count from just after the table.
    objects->Attributes().AddItemInteger("First", static_cast<int32_t>(table.size()));
    objects->Writer().Add(table).Add(content);
  }
  // Made last, so WriteObjectsWithoutOffset can skip it and WriteCrossReferenceStream can write it
  // once all other offsets are known.
  xrefStream_ = new TPdfStream(this);
  // Left unencrypted, as a cross-reference stream must be readable before anything is decrypted.
  xrefStream_->noEncryption = true;
}

void TPdfDocument::WriteCrossReferenceStream() {
  TPdfWrite& w = *saving_;
  // Its own offset is set first so it counts among the offsets that size the fields.
  TPdfXrefEntry& own = xref_->Entry(xrefStream_->ObjectNumber());
  own.byteOffset = w.Position();
  const int count = xref_->ItemCount();
  // Field widths from the largest value each field must hold.
  int64_t largest2 = 0, largest3 = 0;
  for (int n = 1; n < count; ++n) {
    const TPdfXrefEntry& e = xref_->Entry(n);
    // Field 2 holds the object stream number for packed objects and otherwise the byte offset;
    // field 3 the index within the object stream and otherwise the generation.
    largest2 = std::max<int64_t>(largest2, e.objectStreamIndex >= 0 ? e.objectStreamNumber : e.byteOffset);
    largest3 = std::max<int64_t>(largest3, e.objectStreamIndex >= 0 ? e.objectStreamIndex : e.generation);
  }
  // Bytes needed for a value: 255 needs 1, 70000 needs 3, and values from 2^24 up get 4.
  auto bytesFor = [](int64_t v) { return v < 0x100 ? 1 : v < 0x10000 ? 2 : v < 0x1000000 ? 3 : 4; };
  // Field 2 is at least two bytes wide.
  const int f2 = std::max(2, bytesFor(largest2));
  const int f3 = bytesFor(largest3);
  TPdfWrite& data = xrefStream_->Writer();
  for (int n = 0; n < count; ++n) {
    const TPdfXrefEntry& e = xref_->Entry(n);
    // Entry 0 is a type 0 row of zeros; packed objects get type 2 rows, the others type 1 rows
    // with their byte offsets.
    if (n == 0)
      data.AddBigEndian(0, 1).AddBigEndian(0, f2).AddBigEndian(0, f3);
    else if (e.objectStreamIndex >= 0)
      data.AddBigEndian(2, 1)
          .AddBigEndian(static_cast<uint32_t>(e.objectStreamNumber), f2)
          .AddBigEndian(static_cast<uint32_t>(e.objectStreamIndex), f3);
    else
      data.AddBigEndian(1, 1)
          .AddBigEndian(static_cast<uint32_t>(e.byteOffset), f2)
          .AddBigEndian(static_cast<uint32_t>(e.generation), f3);
  }
  TPdfDictionary& a = xrefStream_->Attributes();
  a.AddItemName("Type", "XRef");
  a.AddItemInteger("Size", count);
  a.AddItem("W", TPdfArray::OfIntegers({1, f2, f3}));
  TPdfDictionary& trailer = trailer_->Attributes();
  // Root, Info and ID move from the trailer into the stream's dictionary, which takes the
  // trailer's place in this form.
  for (const char* key : {"Root", "Info", "ID"})
    if (TPdfObject* value = trailer.ValueByName(key)) {
      // Numbered objects are referenced; the ID array is rebuilt element by element because its
      // elements belong to the trailer's array.
      if (value->ObjectType() == TPdfObjectType::otIndirectObject)
        a.AddItem(key, value);
      else if (auto* array = dynamic_cast<TPdfArray*>(value)) {
        auto copy = std::make_unique<TPdfArray>();
        for (int i = 0; i < array->ItemCount(); ++i)
          copy->AddItem(std::make_unique<TPdfRawText>(static_cast<TPdfRawText*>(array->Item(i))->value));
        a.AddItem(key, std::move(copy));
      }
    }
  xrefStream_->WriteValueTo(w);
  // The startxref offset is the stream's own, set at the top of this method.
  w.Add("startxref\n").AddInteger(own.byteOffset).Add("\n%%EOF\n");
}

void TPdfDocument::WriteXmpMetadata() {
  // Both dates come from the Info dictionary; the modification date was set by
  // SaveToStreamDirectEnd just before.
  const double created = info_->CreationDate();
  const double modified = info_->ModDate();
  std::string x;
  x += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n";
  x += "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Dadeviv PDF engine\">\n";
  x += "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
  x += "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
  // Appends opening tag, value and closing tag; Info texts are escaped before they get here, the
  // producer constant is not.
  auto element = [&x](std::string_view open, const std::string& value, std::string_view close) {
    x.append(open).append(value).append(close);
  };
  element("<xmp:CreateDate>", IsoDate(created), "</xmp:CreateDate>\n");
  element("<xmp:ModifyDate>", IsoDate(modified), "</xmp:ModifyDate>\n");
  element("<xmp:CreatorTool>", XmlEscaped(info_->Text("Creator")), "</xmp:CreatorTool>\n");
  x += "</rdf:Description>\n";
  x += "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n";
  element("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">", XmlEscaped(info_->Text("Title")),
          "</rdf:li></rdf:Alt></dc:title>\n");
  element("<dc:creator><rdf:Seq><rdf:li>", XmlEscaped(info_->Text("Author")), "</rdf:li></rdf:Seq></dc:creator>\n");
  element("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">", XmlEscaped(info_->Text("Subject")),
          "</rdf:li></rdf:Alt></dc:description>\n");
  x += "</rdf:Description>\n";
  x += "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n";
  element("<pdf:Keywords>", XmlEscaped(info_->Text("Keywords")), "</pdf:Keywords>\n");
  element("<pdf:Producer>", kProducer, "</pdf:Producer>\n");
  x += "</rdf:Description>\n";
  x += "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n";
  x += "<pdfaid:part>1</pdfaid:part>\n<pdfaid:conformance>A</pdfaid:conformance>\n";
  x += "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
  // The packet is filled during the completing step; the stream was deferred at creation, so this
  // is the text written for it.
  metadata_->Writer().Add(x);
}

// ---------------------------------------------------------------------------------------------
// Images

namespace {

// Image names count the registered images: with three images, the next one is Img3.
std::string ImageName(size_t index) {
  std::string name("Img");
  name += std::to_string(index);
  return name;
}

}  // namespace

int TPdfDocument::RegisterXObject(TPdfObject* object, std::string_view name) {
  if (!object) throw EPdfInvalidValue("RegisterXObject: no AObject");
  auto* stream = dynamic_cast<TPdfStream*>(object);
  // Only XObject streams are accepted; a direct object is numbered first so it can be referenced.
  if (!stream || stream->Attributes().TypeOf() != "XObject") throw EPdfInvalidValue("RegisterXObject: no XObject");
  if (object->ObjectType() == TPdfObjectType::otDirectObject) xref_->AddObject(object);
  // An object that already has a Name is left as it is and -1 returned; otherwise the name must be
  // new among the registered images.
  if (!stream->Attributes().ValueByName("Name")) {
    if (FindXObject(name)) throw EPdfInvalidValue(support::FormatPercentText("RegisterXObject: dup name %", {name}));
    auto* image = dynamic_cast<TPdfImage*>(object);
    // Only TPdfImage objects enter images_, so FindXObject and image reuse only see those.
    if (image) images_.push_back(image);
    stream->Attributes().AddItemName("Name", name);
    return static_cast<int>(images_.size()) - 1;
  }
  return -1;
}

void TPdfDocument::AddXObject(std::string_view name, TPdfImage* image) {
  if (FindXObject(name)) throw EPdfInvalidValue(support::FormatPercentText("AddXObject: dup name %", {name}));
  // AddXObject also requires a Subtype, which RegisterXObject does not check.
  if (!image || image->Attributes().TypeOf() != "XObject" || !image->Attributes().ValueByName("Subtype"))
    throw EPdfInvalidValue(support::FormatPercentText("AddXObject: invalid TPdfImage %", {name}));
  RegisterXObject(image, name);
}

TPdfImage* TPdfDocument::FindXObject(std::string_view name) const {
  // A linear search comparing each registered image's Name.
  for (TPdfImage* image : images_)
    if (image->Attributes().NameByName("Name") == name) return image;
  return nullptr;
}

void TPdfDocument::DrawImage(const std::string& name, const TPdfBox* destination, const TPdfBox* clip) {
  // With no destination nothing is drawn, though the image stays registered for later use by name.
  if (!destination) return;
  if (clip)
    canvas_->DrawXObject(name, destination->left, destination->top, destination->width, destination->height, clip->left,
                         clip->top, clip->width, clip->height);
  else
    canvas_->DrawXObject(name, destination->left, destination->top, destination->width, destination->height);
}

std::string TPdfDocument::CreateOrGetImage(const TPdfBitmap& bitmap, const TPdfBox* destination, const TPdfBox* clip) {
  // Only 8 and 24 bits per pixel are accepted.
  const int bytesPerPixel = bitmap.bitsPerPixel == 8 ? 1 : bitmap.bitsPerPixel == 24 ? 3 : 0;
  // The pixels must fill width × height × bytes per pixel exactly: a 10 by 4 image at 24 bits
  // needs 120 bytes.
  if (bitmap.width <= 0 || bitmap.height <= 0 || bytesPerPixel == 0 || bitmap.palette.size() > 256 ||
      bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * bitmap.height * bytesPerPixel)
    throw EPdfInvalidValue("TPdfImage");
  std::string name;
  std::array<uint8_t, 16> digest{};
  std::string content;
  // Reuse needs equal digest, size and full content, so a digest match alone does not share an
  // image.
  if (!noBitmapReuse_) {
    digest = BitmapDigest(bitmap);
    content = BitmapContent(bitmap);
    for (TPdfImage* image : images_)
      if (image->digest == digest && image->width == bitmap.width && image->height == bitmap.height &&
          image->content == content) {
        name = image->Attributes().NameByName("Name");
        break;
      }
  }
  if (name.empty()) {
    name = ImageName(images_.size());
    TPdfImage* image;
    // With a JPEG quality set, the bitmap is encoded as a three-component JPEG and registered
    // directly; otherwise it goes through AddXObject and its checks.
    if (jpegQuality_ > 0) {
      TPdfJpeg jpeg;
      jpeg.width = bitmap.width;
      jpeg.height = bitmap.height;
      jpeg.components = 3;
      jpeg.data = EncodeJpeg(bitmap, jpegQuality_);
      image = new TPdfImage(this, jpeg, false);
      RegisterXObject(image, name);
    } else {
      image = new TPdfImage(this, bitmap, true);
      AddXObject(name, image);
    }
    // Digest and content stay on the image so later calls can find it.
    image->digest = digest;
    image->content = std::move(content);
  }
  DrawImage(name, destination, clip);
  return name;
}

std::string TPdfDocument::CreateOrGetJpeg(const TPdfJpeg& jpeg, const TPdfBox* destination, const TPdfBox* clip) {
  if (jpeg.width <= 0 || jpeg.height <= 0 || jpeg.data.empty()) throw EPdfInvalidValue("TPdfImage");
  std::string name;
  // JPEG data is matched by its MD5 first and then compared byte for byte.
  const support::TMD5Digest md5 = support::MD5Buf(jpeg.data.data(), jpeg.data.size());
  std::array<uint8_t, 16> digest;
  std::memcpy(digest.data(), md5.data(), 16);
  if (!noBitmapReuse_)
    for (TPdfImage* image : images_)
      if (image->digest == digest && image->content == jpeg.data) {
        name = image->Attributes().NameByName("Name");
        break;
      }
  if (name.empty()) {
    name = ImageName(images_.size());
    auto* image = new TPdfImage(this, jpeg, true);
    AddXObject(name, image);
    image->digest = digest;
    // The image keeps a copy of the data for later comparisons.
    image->content = jpeg.data;
  }
  DrawImage(name, destination, clip);
  return name;
}

// ---------------------------------------------------------------------------------------------
// Outlines, bookmarks and links

namespace {

// Outline entries and bookmarks lead to a height on a page; the reader keeps its own left edge
// (a null left) and zoom (0).
std::unique_ptr<TPdfDestination> LeadTo(TPdfDocument* document, TPdfPage* page, double top) {
  auto destination = std::make_unique<TPdfDestination>(document, page, 0);
  destination->left = -101;
  destination->top = top;
  destination->zoom = 0;
  return destination;
}

}  // namespace

TPdfOutlineEntry* TPdfDocument::CreateOutline(std::string_view title, int level, double top) {
  // Returns null when the document was made without outlines.
  if (!outlineRoot_) return nullptr;
  TPdfOutlineEntry* parent = lastOutline_;
  while (parent && parent->level >= level) parent = parent->parent;
  if (!parent) parent = outlineRoot_;
  // GetPage throws when no page exists, and no entry is made then.
  auto destination = LeadTo(this, canvas_->GetPage(), top);
  TPdfOutlineEntry* entry = parent->AddChild(title, level, destination.get());
  // The document owns the destination; the entry only keeps a pointer to it.
  destinations_.push_back(std::move(destination));
  OwnWrapper(entry);
  lastOutline_ = entry;
  return entry;
}

void TPdfDocument::CreateBookMark(std::string_view name, double top) {
  // Duplicate names are checked before the empty name.
  for (const auto& [existing, destination] : bookmarks_)
    if (existing == name)
      throw EPdfInvalidValue(support::FormatPercentText("Duplicated or void bookmark name \"%\"", {name}));
  if (name.empty()) throw EPdfInvalidValue("Duplicated or void bookmark name \"\"");
  auto destination = LeadTo(this, canvas_->GetPage(), top);
  bookmarks_.emplace_back(std::string(name), destination.get());
  // Links made earlier to this name get their Dest now and leave the pending list.
  for (auto it = pendingLinks_.begin(); it != pendingLinks_.end();) {
    if (it->first == name) {
      it->second->AddItem("Dest", destination->Value());
      it = pendingLinks_.erase(it);
    } else {
      ++it;
    }
  }
  // Moved only after its pointer was stored and used above.
  destinations_.push_back(std::move(destination));
}

void TPdfDocument::CreateLink(const TPdfBox& rect, std::string_view bookmarkName) {
  TPdfPage* page = canvas_->GetPage();
  auto* annotation = new TPdfDictionary(xref_.get());
  xref_->AddObject(annotation);
  annotation->saveAtTheEnd = true;  // its bookmark may come on a later page
  annotation->AddItemName("Type", "Annot");
  annotation->AddItemName("Subtype", "Link");
  annotation->AddItemInteger("F", 4);
  // Rect as given: left and top, then left + width and top + height.
  annotation->AddItem("Rect",
                      TPdfArray::OfReals({rect.left, rect.top, rect.left + rect.width, rect.top + rect.height}));
  // The Annots array is created on the page's first link.
  TPdfArray* annotations = page->ArrayByName("Annots");
  if (!annotations) {
    page->AddItem("Annots", std::make_unique<TPdfArray>(xref_.get()));
    annotations = page->ArrayByName("Annots");
  }
  annotations->AddItem(annotation);
  // A known bookmark gives the Dest at once; otherwise the link waits in pendingLinks_ until
  // CreateBookMark makes that name, and keeps no Dest if it never comes.
  for (const auto& [name, destination] : bookmarks_)
    if (name == bookmarkName) {
      annotation->AddItem("Dest", destination->Value());
      return;
    }
  pendingLinks_.emplace_back(std::string(bookmarkName), annotation);
}

}  // namespace pdf
