#include "platform/spreadsheet_reader.h"

#include <freexl.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <pugixml.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/master_data/master_data.h"
#include "core/base/number_text.h"
#include "core/files/program_home.h"
#include "support/text.h"

namespace platform {

namespace {

// Excel's own bounds; a reference beyond them names no cell Excel could show.
constexpr int kMaxRows = kSpreadsheetMaxRows;
constexpr int kMaxColumns = kSpreadsheetMaxColumns;

enum class Refusal {
  Empty,
  Unknown,
  Encrypted,
  Broken,
  TooBig,
  TooBigTogether,
  NoSheet,
  Unreadable,
  // Too large: a sound file may be refused so, never called broken.
  TooManyCells,
  TooMuchText,
  TooMuchMarkup,
  OutOfMemory,
};

struct Refused {
  Refusal kind;
  std::string detail;
};

[[noreturn]] void Refuse(Refusal kind, std::string detail = {}) { throw Refused{kind, std::move(detail)}; }

// What the cells of one read have taken so far. Each format asks before it
// keeps a cell, and before it copies the text in: a 1 MB shared string used by
// a thousand cells is refused at the 65th, not after a gigabyte of copies.
class CellBudget {
 public:
  void Take(std::size_t textBytes) {
    if (++cells_ > kSpreadsheetCellLimit) Refuse(Refusal::TooManyCells);
    if (textBytes > kSpreadsheetTextLimit - text_) Refuse(Refusal::TooMuchText);
    text_ += textBytes;
  }

 private:
  std::size_t cells_ = 0;
  std::size_t text_ = 0;
};

// Every tag and every attribute becomes a node of the parser's tree, each
// larger than the bytes that spell it: "<c/>" is four bytes and a 64-byte node
// of the XML parser, "<td>1" five bytes and two nodes of 120 bytes of the HTML
// one. Counting "<" and "=" before parsing bounds both, cheaply, and refuses
// the file before the tree is built. The HTML parser also compares each
// attribute of a tag with every one before it, so one tag may not hold
// thousands of them.
void CheckMarkup(std::string_view text, const std::string& part, std::size_t limit,
                 std::size_t attributesPerTag = std::numeric_limits<std::size_t>::max()) {
  const std::string where = part.empty() ? std::string() : part + " bölümündeki ";
  std::size_t pieces = 0;
  std::size_t attributes = 0;
  bool inTag = false;
  for (char c : text) {
    if (c == '<') {
      inTag = true;
      attributes = 0;
    } else if (c == '>') {
      inTag = false;
      continue;
    } else if (c != '=') {
      continue;
    } else if (inTag && ++attributes > attributesPerTag) {
      Refuse(Refusal::TooMuchMarkup,
             where + "bir etiketin öznitelik sayısı " + std::to_string(attributesPerTag) + " sınırını aşıyor");
    }
    if (++pieces > limit)
      Refuse(Refusal::TooMuchMarkup, where + "etiket sayısı " + std::to_string(limit) + " sınırını aşıyor");
  }
}

// The system says what went wrong in English; the clerk reads it in Turkish.
std::string SystemReason(int number) {
  return core::FolderFailureReason(std::error_code(number, std::generic_category()));
}

std::string ReasonText(const std::string& name, const Refused& r) {
  switch (r.kind) {
    case Refusal::Empty: return name + " dosyası boş, okunamaz";
    case Refusal::Unknown:
      return name + " dosyası bir Excel çalışma kitabı değil (xls, xlsx, HTML veya XML tablosu olmalı), okunamaz";
    case Refusal::Encrypted:
      return name + " dosyası parola ile korunuyor (şifreli), okunamaz. Parolasız kaydedip yeniden deneyin";
    case Refusal::Broken: return name + " dosyası bozuk, okunamaz" + (r.detail.empty() ? "" : " (" + r.detail + ")");
    case Refusal::TooBig:
      return name + " dosyasının " + (r.detail.empty() ? "" : r.detail + " ") + "bölümü 100 MB'tan büyük, okunamaz";
    case Refusal::TooBigTogether: return name + " dosyasının açılmış bölümleri toplam 100 MB'tan büyük, okunamaz";
    case Refusal::NoSheet: return name + " dosyasında çalışma sayfası yok";
    case Refusal::Unreadable: return name + " dosyası açılamadı" + (r.detail.empty() ? "" : " (" + r.detail + ")");
    case Refusal::TooManyCells:
      return name + " dosyası çok büyük, okunamaz (dolu hücre sayısı " + std::to_string(kSpreadsheetCellLimit) +
             " sınırını aşıyor)";
    case Refusal::TooMuchText:
      return name + " dosyası çok büyük, okunamaz (hücrelerdeki metin toplamı " +
             std::to_string(kSpreadsheetTextLimit / (1024 * 1024)) + " MB sınırını aşıyor)";
    case Refusal::TooMuchMarkup: return name + " dosyası çok büyük, okunamaz (" + r.detail + ")";
    case Refusal::OutOfMemory: return name + " dosyası çok büyük, okunamaz (okumaya bellek yetmedi)";
  }
  return name + " dosyası okunamaz";
}

// ---------------------------------------------------------------------------
// Shared small pieces

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::optional<unsigned> HexQuad(std::string_view s) {
  unsigned v = 0;
  for (char c : s) {
    v <<= 4;
    if (c >= '0' && c <= '9')
      v |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      v |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      v |= static_cast<unsigned>(c - 'A' + 10);
    else
      return std::nullopt;
  }
  return v;
}

// Office writes characters XML cannot carry as "_xHHHH_" (and a literal
// "_x" sequence as "_x005F_x..."), so decoding left to right gives the text back.
std::string DecodeOfficeEscapes(std::string_view text) {
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '_' && i + 7 <= text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
      if (auto unit = HexQuad(text.substr(i + 2, 4))) {
        char32_t c = *unit;
        std::size_t used = 7;
        if (c >= 0xD800 && c <= 0xDBFF && i + 14 <= text.size() && text[i + 7] == '_' && text[i + 8] == 'x' &&
            text[i + 13] == '_') {
          if (auto low = HexQuad(text.substr(i + 9, 4)); low && *low >= 0xDC00 && *low <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (*low - 0xDC00);
            used = 14;
          }
        }
        AppendUtf8(out, c);
        i += used;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

// Whether an element or attribute has the local name given. Most parts carry
// no prefix, so the plain comparison comes first and the prefix is looked for
// only when it fails.
bool Named(const char* name, std::string_view local) {
  std::size_t i = 0;
  while (i < local.size() && name[i] == local[i]) ++i;
  if (i == local.size() && name[i] == '\0') return true;
  const char* colon = std::strrchr(name, ':');
  return colon != nullptr && std::string_view(colon + 1) == local;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// XML text may carry line breaks around a value; the number reader trims them
// as it trims blanks.
std::optional<double> ReadDouble(std::string_view text) { return core::ReadDouble(text); }

std::optional<long> ReadWhole(std::string_view text) {
  auto n = core::ReadInteger(text);
  if (!n) return std::nullopt;
  return static_cast<long>(*n);
}

// "dd.mm.yyyy" from "yyyy-mm-dd", with " hh:mm:ss" when a time of day follows
// ("yyyy-mm-dd hh:mm:ss" or ISO "yyyy-mm-ddThh:mm:ss.fff"); anything else unchanged.
std::string IsoDateText(std::string_view iso) {
  iso = support::TrimBlanks(iso);
  auto digits = [&](std::size_t from, std::size_t count) {
    if (from + count > iso.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
      if (iso[i] < '0' || iso[i] > '9') return false;
    return true;
  };
  if (!digits(0, 4) || iso.size() < 10 || iso[4] != '-' || !digits(5, 2) || iso[7] != '-' || !digits(8, 2))
    return std::string(iso);
  std::string out =
      std::string(iso.substr(8, 2)) + "." + std::string(iso.substr(5, 2)) + "." + std::string(iso.substr(0, 4));
  if (iso.size() >= 19 && (iso[10] == ' ' || iso[10] == 'T') && digits(11, 2) && iso[13] == ':' && digits(14, 2) &&
      iso[16] == ':' && digits(17, 2)) {
    std::string_view time = iso.substr(11, 8);
    if (time != "00:00:00") out += " " + std::string(time);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Number formats: which styles make a number a date

bool IsDateFormatCode(std::string_view code) {
  bool date = false, time = false, month = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c == ';') break;  // the first section decides, as for a positive serial
    if (c == '"') {
      auto close = code.find('"', i + 1);
      if (close == std::string_view::npos) break;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == '[') {
      auto close = code.find(']', i + 1);
      if (close == std::string_view::npos) break;
      std::string_view inner = code.substr(i + 1, close - i - 1);
      if (!inner.empty() && (inner[0] == 'h' || inner[0] == 'H' || inner[0] == 'm' || inner[0] == 'M' ||
                             inner[0] == 's' || inner[0] == 'S'))
        time = true;  // elapsed hours, minutes or seconds
      i = close;
    } else if (c == 'd' || c == 'D' || c == 'y' || c == 'Y') {
      date = true;
    } else if (c == 'h' || c == 'H' || c == 's' || c == 'S') {
      time = true;
    } else if (c == 'm' || c == 'M') {
      month = true;
    }
  }
  return date || time || month;
}

bool IsBuiltInDateFormat(long id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// ---------------------------------------------------------------------------
// .xlsx

class ZipArchive {
 public:
  explicit ZipArchive(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    source_ = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source_ != nullptr) zip_ = zip_open_from_source(source_, ZIP_RDONLY, &error);
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (zip_ == nullptr) {
      if (source_ != nullptr) zip_source_free(source_);
      source_ = nullptr;
      if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
        Refuse(Refusal::Encrypted);
      if (code == ZIP_ER_MEMORY) Refuse(Refusal::OutOfMemory);
      Refuse(Refusal::Broken, "zip arşivi açılamadı");
    }
  }
  ~ZipArchive() {
    if (zip_ != nullptr) zip_discard(zip_);
  }
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Part names are case-blind in a package.
  std::optional<std::string> ReadPart(const std::string& name) {
    zip_int64_t index = zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0) Refuse(Refusal::Broken, name);
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) Refuse(Refusal::Encrypted);
    if ((st.valid & ZIP_STAT_SIZE) && st.size > kSpreadsheetPartLimit) Refuse(Refusal::TooBig, name);
    zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
      int code = zip_error_code_zip(zip_get_error(zip_));
      if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
        Refuse(Refusal::Encrypted);
      if (code == ZIP_ER_MEMORY) Refuse(Refusal::OutOfMemory);
      Refuse(Refusal::Broken, name);
    }
    // The stated size may lie; the read itself is held to the limit.
    std::string data;
    data.resize(std::min<zip_uint64_t>((st.valid & ZIP_STAT_SIZE) ? st.size : 0, kSpreadsheetPartLimit) + 1);
    std::size_t used = 0;
    bool failed = false;
    for (;;) {
      if (used == data.size()) {
        if (data.size() > kSpreadsheetPartLimit) break;
        data.resize(std::min<std::size_t>(data.size() * 2 + 4096, kSpreadsheetPartLimit + 1));
      }
      zip_int64_t n = zip_fread(file, data.data() + used, data.size() - used);
      if (n < 0) {
        failed = true;
        break;
      }
      if (n == 0) break;
      used += static_cast<std::size_t>(n);
    }
    const bool outOfMemory = failed && zip_error_code_zip(zip_file_get_error(file)) == ZIP_ER_MEMORY;
    zip_fclose(file);
    if (outOfMemory) Refuse(Refusal::OutOfMemory);
    if (failed) Refuse(Refusal::Broken, name);
    if (used > kSpreadsheetPartLimit) Refuse(Refusal::TooBig, name);
    // Parts that are each within the limit may not be so together.
    if (used > kSpreadsheetPartLimit - unpacked_) Refuse(Refusal::TooBigTogether);
    data.resize(used);
    unpacked_ += used;
    return data;
  }

 private:
  zip_source_t* source_ = nullptr;
  zip_t* zip_ = nullptr;
  std::size_t unpacked_ = 0;  // bytes of the parts read so far
};

// One XML part parsed in place: the document lives as long as its text.
struct XmlPart {
  std::string text;
  pugi::xml_document doc;
};

void ParseXml(XmlPart& part, const std::string& name) {
  CheckMarkup(part.text, name, kSpreadsheetXmlMarkupLimit);
  // A cell of blanks only is a value; other whitespace between elements is not.
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
  auto result = part.doc.load_buffer_inplace(part.text.data(), part.text.size(), options, pugi::encoding_auto);
  if (result.status == pugi::status_out_of_memory) Refuse(Refusal::OutOfMemory);
  if (!result) Refuse(Refusal::Broken, name + " XML hatalı");
}

std::unique_ptr<XmlPart> LoadPart(ZipArchive& zip, const std::string& name) {
  auto text = zip.ReadPart(name);
  if (!text) return nullptr;
  auto part = std::make_unique<XmlPart>();
  part->text = std::move(*text);
  ParseXml(*part, name);
  return part;
}

pugi::xml_node Child(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && Named(c.name(), local)) return c;
  }
  return {};
}

pugi::xml_node RootElement(const pugi::xml_document& doc) {
  for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) return c;
  }
  return {};
}

// An attribute by its name without prefix ("r:id" is found as "id", but only
// with a prefix when prefixed is asked, so a sheet's own "id" is never taken).
const char* Attribute(pugi::xml_node node, std::string_view local, bool prefixed = false) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    if (!Named(a.name(), local)) continue;
    if (prefixed && std::strchr(a.name(), ':') == nullptr) continue;
    return a.value();
  }
  return nullptr;
}

// Text of every run of a string item; phonetic guides are not part of the value.
void CollectText(pugi::xml_node node, std::string& out) {
  std::vector<pugi::xml_node> stack;
  for (pugi::xml_node c = node.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
  while (!stack.empty()) {
    pugi::xml_node n = stack.back();
    stack.pop_back();
    if (n.type() != pugi::node_element) continue;
    if (Named(n.name(), "rPh") || Named(n.name(), "phoneticPr")) continue;
    if (Named(n.name(), "t")) {
      for (pugi::xml_node t = n.first_child(); t; t = t.next_sibling()) {
        if (t.type() == pugi::node_pcdata || t.type() == pugi::node_cdata) out += t.value();
      }
      continue;
    }
    for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
  }
}

std::string StringItemText(pugi::xml_node item) {
  std::string raw;
  CollectText(item, raw);
  return DecodeOfficeEscapes(raw);
}

std::string NodeText(pugi::xml_node node) {
  std::string out;
  for (pugi::xml_node t = node.first_child(); t; t = t.next_sibling()) {
    if (t.type() == pugi::node_pcdata || t.type() == pugi::node_cdata) out += t.value();
  }
  return out;
}

struct Relationship {
  std::string type;
  std::string target;  // resolved part name
};

std::string PartFolder(const std::string& part) {
  auto slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string ResolveTarget(const std::string& folder, std::string_view target) {
  std::string joined =
      !target.empty() && target.front() == '/' ? std::string(target.substr(1)) : folder + std::string(target);
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= joined.size()) {
    auto slash = joined.find('/', start);
    if (slash == std::string::npos) slash = joined.size();
    std::string segment = joined.substr(start, slash - start);
    if (segment == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!segment.empty() && segment != ".") {
      parts.push_back(segment);
    }
    start = slash + 1;
  }
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

std::string RelsName(const std::string& part) {
  auto slash = part.rfind('/');
  if (slash == std::string::npos) return "_rels/" + part + ".rels";
  return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

std::unordered_map<std::string, Relationship> ReadRelationships(ZipArchive& zip, const std::string& part) {
  std::unordered_map<std::string, Relationship> rels;
  std::string name = RelsName(part);
  auto doc = LoadPart(zip, name);
  if (!doc) return rels;
  const std::string folder = PartFolder(part);
  for (pugi::xml_node r = RootElement(doc->doc).first_child(); r; r = r.next_sibling()) {
    if (r.type() != pugi::node_element || !Named(r.name(), "Relationship")) continue;
    const char* mode = Attribute(r, "TargetMode");
    if (mode != nullptr && EqualsNoCase(mode, "External")) continue;
    const char* id = Attribute(r, "Id");
    const char* type = Attribute(r, "Type");
    const char* target = Attribute(r, "Target");
    if (id == nullptr || type == nullptr || target == nullptr) continue;
    rels.emplace(id, Relationship{type, ResolveTarget(folder, target)});
  }
  return rels;
}

std::optional<std::string> TargetOfType(const std::unordered_map<std::string, Relationship>& rels,
                                        std::string_view typeTail) {
  const Relationship* best = nullptr;
  for (const auto& [id, rel] : rels) {
    // Transitional and strict packages spell the type's folder differently;
    // its last part is the same.
    if (EndsWith(rel.type, typeTail) && (best == nullptr || rel.target < best->target)) best = &rel;
  }
  if (best == nullptr) return std::nullopt;
  return best->target;
}

// Row and column (0-based) of a reference such as "AB12"; nullopt when it is
// not one Excel could show.
std::optional<std::pair<int, int>> ParseReference(std::string_view ref) {
  std::size_t i = 0;
  long column = 0;
  while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
    char c = ref[i] >= 'a' ? static_cast<char>(ref[i] - 'a' + 'A') : ref[i];
    column = column * 26 + (c - 'A' + 1);
    if (column > kMaxColumns) return std::nullopt;
    ++i;
  }
  if (i == 0 || i == ref.size()) return std::nullopt;
  const auto row = core::ReadDigits(ref.substr(i), 9, core::Blanks::Refused);
  if (!row || *row < 1 || *row > kMaxRows) return std::nullopt;
  return std::make_pair(*row - 1, static_cast<int>(column - 1));
}

struct Styles {
  std::vector<bool> dateStyle;  // by cell style index
};

Styles ReadStyles(ZipArchive& zip, const std::optional<std::string>& part) {
  Styles styles;
  if (!part) return styles;
  auto doc = LoadPart(zip, *part);
  if (!doc) return styles;
  pugi::xml_node root = RootElement(doc->doc);
  std::map<long, bool> custom;
  for (pugi::xml_node f = Child(Child(root, "numFmts"), "numFmt"); f; f = f.next_sibling()) {
    if (f.type() != pugi::node_element || !Named(f.name(), "numFmt")) continue;
    const char* id = Attribute(f, "numFmtId");
    const char* code = Attribute(f, "formatCode");
    if (id == nullptr || code == nullptr) continue;
    if (auto n = ReadWhole(id)) custom[*n] = IsDateFormatCode(code);
  }
  for (pugi::xml_node xf = Child(root, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
    if (xf.type() != pugi::node_element || !Named(xf.name(), "xf")) continue;
    bool isDate = false;
    if (const char* id = Attribute(xf, "numFmtId")) {
      if (auto n = ReadWhole(id)) {
        auto it = custom.find(*n);
        isDate = it != custom.end() ? it->second : IsBuiltInDateFormat(*n);
      }
    }
    styles.dateStyle.push_back(isDate);
  }
  return styles;
}

std::vector<std::string> ReadSharedStrings(ZipArchive& zip, const std::optional<std::string>& part) {
  std::vector<std::string> strings;
  if (!part) return strings;
  auto doc = LoadPart(zip, *part);
  if (!doc) return strings;
  for (pugi::xml_node si = RootElement(doc->doc).first_child(); si; si = si.next_sibling()) {
    if (si.type() == pugi::node_element && Named(si.name(), "si")) strings.push_back(StringItemText(si));
  }
  return strings;
}

std::string NumberCellText(std::string_view raw, bool dateStyle, bool date1904) {
  auto value = ReadDouble(raw);
  if (!value) return std::string(support::TrimBlanks(raw));
  if (dateStyle) {
    std::string date = SpreadsheetDateText(*value, date1904);
    if (!date.empty()) return date;
  }
  return SpreadsheetNumberText(*value);
}

core::TextGrid ReadWorksheetCells(pugi::xml_node worksheet, const std::vector<std::string>& shared,
                                  const Styles& styles, bool date1904) {
  core::TextGridBuilder cells;
  CellBudget budget;
  int row = -1;
  for (pugi::xml_node r = Child(worksheet, "sheetData").first_child(); r; r = r.next_sibling()) {
    if (r.type() != pugi::node_element || !Named(r.name(), "row")) continue;
    // A row without its number follows the one before it; so does a cell.
    const char* rowRef = Attribute(r, "r");
    std::optional<long> rowNumber = rowRef != nullptr ? ReadWhole(rowRef) : std::nullopt;
    row = rowNumber && *rowNumber >= 1 && *rowNumber <= kMaxRows ? static_cast<int>(*rowNumber - 1) : row + 1;
    int column = -1;
    for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || !Named(c.name(), "c")) continue;
      int cellRow = row;
      const char* ref = Attribute(c, "r");
      auto place = ref != nullptr ? ParseReference(ref) : std::nullopt;
      if (place) {
        cellRow = place->first;
        column = place->second;
      } else {
        ++column;
      }
      if (cellRow >= kMaxRows || column >= kMaxColumns) continue;
      const char* typeAttr = Attribute(c, "t");
      std::string_view type = typeAttr != nullptr ? typeAttr : "n";
      std::string text;
      if (type == "inlineStr") {
        text = StringItemText(Child(c, "is"));
      } else {
        pugi::xml_node v = Child(c, "v");
        if (!v) continue;
        std::string raw = NodeText(v);
        if (type == "s") {
          auto index = ReadWhole(raw);
          if (index && *index >= 0 && static_cast<std::size_t>(*index) < shared.size()) {
            const std::string& item = shared[static_cast<std::size_t>(*index)];
            budget.Take(item.size());  // before the copy: the copies are what add up
            cells.Add(cellRow, column, item);
            continue;
          }
        } else if (type == "str") {
          text = DecodeOfficeEscapes(raw);
        } else if (type == "b") {
          text = support::TrimBlanks(raw) == "1" ? "True" : "False";
        } else if (type == "e") {
          text = std::string(support::TrimBlanks(raw));
        } else if (type == "d") {
          text = IsoDateText(raw);
        } else {
          bool dateStyle = false;
          if (const char* s = Attribute(c, "s")) {
            auto index = ReadWhole(s);
            dateStyle = index && *index >= 0 && static_cast<std::size_t>(*index) < styles.dateStyle.size() &&
                        styles.dateStyle[static_cast<std::size_t>(*index)];
          }
          text = NumberCellText(raw, dateStyle, date1904);
        }
      }
      budget.Take(text.size());
      cells.Add(cellRow, column, text);
    }
  }
  return cells.Finish();
}

core::TextGrid ReadXlsx(std::string_view bytes) {
  ZipArchive zip(bytes);
  auto packageRels = ReadRelationships(zip, "");
  std::string workbookPart = TargetOfType(packageRels, "/officeDocument").value_or("xl/workbook.xml");
  auto workbook = LoadPart(zip, workbookPart);
  if (!workbook) Refuse(Refusal::Broken, "çalışma kitabı bölümü yok");
  pugi::xml_node root = RootElement(workbook->doc);
  if (!Named(root.name(), "workbook")) Refuse(Refusal::Broken, "çalışma kitabı bölümü yok");

  bool date1904 = false;
  if (const char* d = Attribute(Child(root, "workbookPr"), "date1904")) {
    date1904 = std::string_view(d) == "1" || EqualsNoCase(d, "true");
  }
  auto rels = ReadRelationships(zip, workbookPart);

  // The first worksheet in tab order, hidden or not; chart, dialog and macro
  // sheets are not worksheets.
  for (pugi::xml_node s = Child(root, "sheets").first_child(); s; s = s.next_sibling()) {
    if (s.type() != pugi::node_element || !Named(s.name(), "sheet")) continue;
    const char* id = Attribute(s, "id", true);
    if (id == nullptr) continue;
    auto rel = rels.find(id);
    if (rel == rels.end() || !EndsWith(rel->second.type, "/worksheet")) continue;
    auto sheet = LoadPart(zip, rel->second.target);
    if (!sheet) Refuse(Refusal::Broken, rel->second.target + " yok");
    pugi::xml_node sheetRoot = RootElement(sheet->doc);
    if (!Named(sheetRoot.name(), "worksheet")) continue;
    std::vector<std::string> shared = ReadSharedStrings(zip, TargetOfType(rels, "/sharedStrings"));
    Styles styles = ReadStyles(zip, TargetOfType(rels, "/styles"));
    return ReadWorksheetCells(sheetRoot, shared, styles, date1904);
  }
  Refuse(Refusal::NoSheet);
}

// ---------------------------------------------------------------------------
// SpreadsheetML 2003

const char* AttributeLocal(pugi::xml_node node, std::string_view local) { return Attribute(node, local); }

std::string DescendantText(pugi::xml_node node) {
  std::string out;
  std::vector<pugi::xml_node> stack;
  for (pugi::xml_node c = node.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
  while (!stack.empty()) {
    pugi::xml_node n = stack.back();
    stack.pop_back();
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      out += n.value();
    } else if (n.type() == pugi::node_element) {
      for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
    }
  }
  return out;
}

core::TextGrid ReadSpreadsheetMl(pugi::xml_node workbook) {
  pugi::xml_node sheet = Child(workbook, "Worksheet");
  if (!sheet) Refuse(Refusal::NoSheet);
  core::TextGridBuilder cells;
  CellBudget budget;
  int row = -1;
  for (pugi::xml_node r = Child(sheet, "Table").first_child(); r; r = r.next_sibling()) {
    if (r.type() != pugi::node_element || !Named(r.name(), "Row")) continue;
    const char* index = AttributeLocal(r, "Index");
    auto n = index != nullptr ? ReadWhole(index) : std::nullopt;
    row = n && *n >= 1 && *n <= kMaxRows ? static_cast<int>(*n - 1) : row + 1;
    if (row >= kMaxRows) break;
    int column = -1;
    for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || !Named(c.name(), "Cell")) continue;
      const char* cellIndex = AttributeLocal(c, "Index");
      auto ci = cellIndex != nullptr ? ReadWhole(cellIndex) : std::nullopt;
      column = ci && *ci >= 1 && *ci <= kMaxColumns ? static_cast<int>(*ci - 1) : column + 1;
      const int at = column;
      // A merged cell covers the columns to its right; the next cell comes after them.
      if (const char* across = AttributeLocal(c, "MergeAcross")) {
        if (auto m = ReadWhole(across); m && *m > 0)
          column = static_cast<int>(std::min<long>(column + *m, kMaxColumns));
      }
      if (at >= kMaxColumns) continue;
      pugi::xml_node data = Child(c, "Data");
      if (!data) continue;
      std::string text = DescendantText(data);
      const char* typeAttr = AttributeLocal(data, "Type");
      std::string_view type = typeAttr != nullptr ? typeAttr : "String";
      if (type == "Number") {
        if (auto v = ReadDouble(text)) text = SpreadsheetNumberText(*v);
      } else if (type == "DateTime") {
        text = IsoDateText(text);
      } else if (type == "Boolean") {
        text = support::TrimBlanks(text) == "1" ? "True" : "False";
      }
      budget.Take(text.size());
      cells.Add(row, at, text);
    }
  }
  return cells.Finish();
}

// ---------------------------------------------------------------------------
// HTML tables

bool IsElement(xmlNode* n, const char* name) {
  return n != nullptr && n->type == XML_ELEMENT_NODE && n->name != nullptr &&
         EqualsNoCase(reinterpret_cast<const char*>(n->name), name);
}

// Text as a browser lays it out in a cell: runs of white space (a no-break
// space too) become one blank, and none at either end.
std::string CellText(xmlNode* cell) {
  std::string raw;
  std::vector<xmlNode*> stack;
  for (xmlNode* c = cell->last; c != nullptr; c = c->prev) stack.push_back(c);
  while (!stack.empty()) {
    xmlNode* n = stack.back();
    stack.pop_back();
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      if (n->content != nullptr) raw += reinterpret_cast<const char*>(n->content);
    } else if (n->type == XML_ELEMENT_NODE) {
      if (IsElement(n, "br")) raw += ' ';
      if (IsElement(n, "script") || IsElement(n, "style")) continue;
      for (xmlNode* c = n->last; c != nullptr; c = c->prev) stack.push_back(c);
    }
  }
  std::string out;
  bool blank = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
    if (c == 0xC2 && i + 1 < raw.size() && static_cast<unsigned char>(raw[i + 1]) == 0xA0) {
      space = true;
      ++i;
    }
    if (space) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += static_cast<char>(c);
  }
  return out;
}

long SpanOf(xmlNode* cell, const char* attr, long limit) {
  xmlChar* v = xmlGetProp(cell, reinterpret_cast<const xmlChar*>(attr));
  if (v == nullptr) return 1;
  auto n = ReadWhole(reinterpret_cast<const char*>(v));
  xmlFree(v);
  if (!n || *n < 1) return 1;
  return std::min(*n, limit);
}

// The rows of one table, its own rows only: a table inside a cell is that
// cell's text.
void CollectTableRows(xmlNode* table, std::vector<xmlNode*>& rows) {
  std::vector<xmlNode*> stack;
  for (xmlNode* c = table->last; c != nullptr; c = c->prev) stack.push_back(c);
  while (!stack.empty()) {
    xmlNode* n = stack.back();
    stack.pop_back();
    if (n->type != XML_ELEMENT_NODE) continue;
    if (IsElement(n, "tr")) {
      rows.push_back(n);
    } else if (!IsElement(n, "table")) {
      for (xmlNode* c = n->last; c != nullptr; c = c->prev) stack.push_back(c);
    }
  }
}

core::TextGrid ReadHtml(std::string_view bytes) {
  CheckMarkup(bytes, {}, kSpreadsheetHtmlMarkupLimit, kSpreadsheetHtmlAttributeLimit);
  // Without a declared character set the text is UTF-8 when it reads as
  // UTF-8, otherwise the Turkish Windows code page the older exports used.
  const char* encoding = nullptr;
  std::string_view head = bytes.substr(0, 4096);
  bool declared = false;
  for (std::size_t i = 0; i + 7 <= head.size(); ++i) {
    if (EqualsNoCase(head.substr(i, 7), "charset")) {
      declared = true;
      break;
    }
  }
  const bool utf16 = bytes.size() >= 2 &&
                     ((static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) ||
                      (static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF));
  if (!declared && !utf16) {
    bool valid = true;
    for (std::size_t i = 0; i < bytes.size() && valid;) {
      unsigned char c = static_cast<unsigned char>(bytes[i]);
      std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
      if (len == 0 || i + len > bytes.size()) {
        valid = false;
        break;
      }
      for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) valid = false;
      i += len;
    }
    encoding = valid ? "UTF-8" : "windows-1254";
  }
  xmlResetLastError();
  htmlDocPtr doc = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding,
                                  HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  struct DocGuard {
    htmlDocPtr d;
    ~DocGuard() {
      if (d != nullptr) xmlFreeDoc(d);
    }
  } guard{doc};
  // Recovering, the parser may stop where memory ran out and hand back the
  // part it had: a sound page would lose its lines without a word.
  if (const xmlError* last = xmlGetLastError(); last != nullptr && last->code == XML_ERR_NO_MEMORY)
    Refuse(Refusal::OutOfMemory);
  if (doc == nullptr) Refuse(Refusal::Broken, "HTML okunamadı");

  // Excel lays every table of the page one under the other.
  std::vector<xmlNode*> rows;
  bool anyTable = false;
  std::vector<xmlNode*> stack;
  if (xmlNode* root = xmlDocGetRootElement(doc)) stack.push_back(root);
  while (!stack.empty()) {
    xmlNode* n = stack.back();
    stack.pop_back();
    if (n->type != XML_ELEMENT_NODE) continue;
    if (IsElement(n, "table")) {
      anyTable = true;
      CollectTableRows(n, rows);
      continue;
    }
    for (xmlNode* c = n->last; c != nullptr; c = c->prev) stack.push_back(c);
  }
  if (!anyTable) Refuse(Refusal::Unknown);

  core::TextGridBuilder cells;
  CellBudget budget;
  std::map<int, long> coveredUntil;  // column -> last row a cell above still covers
  int row = 0;
  for (xmlNode* tr : rows) {
    if (row >= kMaxRows) break;
    int column = 0;
    for (xmlNode* td = tr->children; td != nullptr; td = td->next) {
      if (!IsElement(td, "td") && !IsElement(td, "th")) continue;
      for (auto it = coveredUntil.find(column); it != coveredUntil.end() && it->second >= row;
           it = coveredUntil.find(column))
        ++column;
      if (column >= kMaxColumns) break;
      long colspan = SpanOf(td, "colspan", kMaxColumns - column);
      long rowspan = SpanOf(td, "rowspan", kMaxRows - row);
      std::string text = CellText(td);
      budget.Take(text.size());
      cells.Add(row, column, text);
      if (rowspan > 1) {
        // Each column it covers counts as a cell: a short page of wide, tall
        // merges must not keep the reader marking columns for minutes.
        for (long k = 0; k < colspan; ++k) {
          if (k > 0) budget.Take(0);
          coveredUntil[column + static_cast<int>(k)] = row + rowspan - 1;
        }
      }
      column += static_cast<int>(colspan);
    }
    ++row;
  }
  return cells.Finish();
}

// Whether the first bytes name a "Workbook" element, in UTF-8 or UTF-16:
// SpreadsheetML opens with it after a line or two of prolog.
bool NamesWorkbookEarly(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, 4096);
  static constexpr std::string_view kName = "Workbook";
  if (head.find(kName) != std::string_view::npos) return true;
  std::string le, be;
  for (char c : kName) {
    le += c;
    le += '\0';
    be += '\0';
    be += c;
  }
  return head.find(le) != std::string_view::npos || head.find(be) != std::string_view::npos;
}

core::TextGrid ReadMarkup(std::string_view bytes) {
  CheckMarkup(bytes, {}, kSpreadsheetXmlMarkupLimit);
  // SpreadsheetML is well-formed XML with a Workbook root; anything else
  // beginning "<" is taken as a page with tables. A page is not parsed as XML
  // first (its unclosed cells would all become nodes before the parser gave
  // up), and the XML tree is gone before a page is parsed.
  if (NamesWorkbookEarly(bytes)) {
    XmlPart part;
    part.text.assign(bytes);
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    auto result = part.doc.load_buffer_inplace(part.text.data(), part.text.size(), options, pugi::encoding_auto);
    if (result.status == pugi::status_out_of_memory) Refuse(Refusal::OutOfMemory);
    if (result) {
      pugi::xml_node root = RootElement(part.doc);
      if (root && Named(root.name(), "Workbook")) return ReadSpreadsheetMl(root);
    }
  }
  return ReadHtml(bytes);
}

// ---------------------------------------------------------------------------
// .xls

bool HoldsUtf16Name(std::string_view bytes, std::string_view name) {
  std::string wide;
  for (char c : name) {
    wide += c;
    wide += '\0';
  }
  return bytes.find(wide) != std::string_view::npos;
}

// The workbook's first record, the globals' BOF of BIFF8, followed at once by
// FILEPASS: the mark of a workbook saved with a password. The stream begins a
// sector, so the two records lie side by side in the file as well.
bool HoldsProtectedGlobals(std::string_view bytes) {
  static constexpr std::string_view bof("\x09\x08\x10\x00\x00\x06\x05\x00", 8);
  for (std::size_t at = bytes.find(bof); at != std::string_view::npos; at = bytes.find(bof, at + 1)) {
    const std::size_t next = at + 4 + 16;
    if (next + 2 <= bytes.size() && bytes[next] == '\x2F' && bytes[next + 1] == '\0') return true;
  }
  return false;
}

class FreexlHandle {
 public:
  ~FreexlHandle() {
    if (handle_ != nullptr) freexl_close(handle_);
  }
  const void* handle_ = nullptr;
};

core::TextGrid ReadXlsAt(const std::string& path, std::string_view bytes) {
  FreexlHandle xls;
  int rc = freexl_open(path.c_str(), &xls.handle_);
  // The library answers a protected workbook without a handle.
  if (rc != FREEXL_OK || xls.handle_ == nullptr) {
    // A protected .xlsx is a compound file too, holding the package encrypted.
    if (HoldsUtf16Name(bytes, "EncryptedPackage") || HoldsUtf16Name(bytes, "EncryptionInfo") ||
        HoldsProtectedGlobals(bytes))
      Refuse(Refusal::Encrypted);
    if (rc == FREEXL_INSUFFICIENT_MEMORY) Refuse(Refusal::OutOfMemory);
    Refuse(Refusal::Broken, "xls yapısı okunamadı");
  }
  unsigned int info = 0;
  if (freexl_get_info(xls.handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
    Refuse(Refusal::Encrypted);
  unsigned int sheets = 0;
  if (freexl_get_info(xls.handle_, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
    Refuse(Refusal::NoSheet);
  // The library makes room for the whole sheet its header claims.
  rc = freexl_select_active_worksheet(xls.handle_, 0);
  if (rc == FREEXL_INSUFFICIENT_MEMORY) Refuse(Refusal::OutOfMemory);
  if (rc != FREEXL_OK) Refuse(Refusal::NoSheet);
  unsigned int rows = 0;
  unsigned short columns = 0;
  // Only the bounds of the walk: the extent comes from the values found.
  if (freexl_worksheet_dimensions(xls.handle_, &rows, &columns) != FREEXL_OK) Refuse(Refusal::Broken);
  rows = std::min<unsigned>(rows, kMaxRows);
  core::TextGridBuilder cells;
  CellBudget budget;
  for (unsigned r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue value;
      if (freexl_get_cell_value(xls.handle_, r, c, &value) != FREEXL_OK) continue;
      std::string text;
      switch (value.type) {
        case FREEXL_CELL_INT: text = std::to_string(value.value.int_value); break;
        case FREEXL_CELL_DOUBLE: text = SpreadsheetNumberText(value.value.double_value); break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
          // A shared string is counted at every use, before it is copied.
          if (value.value.text_value != nullptr) {
            const std::string_view shared(value.value.text_value);
            if (shared.empty()) continue;
            budget.Take(shared.size());
            cells.Add(static_cast<int>(r), static_cast<int>(c), shared);
          }
          continue;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          if (value.value.text_value != nullptr) text = IsoDateText(value.value.text_value);
          break;
        default: break;
      }
      if (text.empty()) continue;
      budget.Take(text.size());
      cells.Add(static_cast<int>(r), static_cast<int>(c), text);
    }
  }
  return cells.Finish();
}

// The library reads only from a file name; bytes in memory are given one
// without touching the disk.
core::TextGrid ReadXlsBytes(std::string_view bytes) {
  int fd = memfd_create("borvek-xls", MFD_CLOEXEC);
  if (fd < 0) Refuse(Refusal::Unreadable, SystemReason(errno));
  struct FdGuard {
    int fd;
    ~FdGuard() { ::close(fd); }
  } guard{fd};
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) Refuse(Refusal::Unreadable, SystemReason(errno));
    written += static_cast<std::size_t>(n);
  }
  return ReadXlsAt("/proc/self/fd/" + std::to_string(fd), bytes);
}

std::string_view SkipMarkAndBlanks(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  while (!bytes.empty() &&
         (bytes.front() == ' ' || bytes.front() == '\t' || bytes.front() == '\r' || bytes.front() == '\n'))
    bytes.remove_prefix(1);
  return bytes;
}

bool StartsUtf16Markup(std::string_view bytes) {
  // A byte-order mark of UTF-16, then blanks, then "<".
  if (bytes.size() < 4) return false;
  const bool le = static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE;
  const bool be = static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF;
  if (!le && !be) return false;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    char c = le ? bytes[i] : bytes[i + 1];
    char other = le ? bytes[i + 1] : bytes[i];
    if (other != 0) return false;
    if (c == '<') return true;
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return false;
}

SpreadsheetRead Answer(const std::string& name, const std::function<core::TextGrid()>& read) {
  SpreadsheetRead out;
  try {
    out.grid = read();
  } catch (const Refused& r) {
    out.grid = {};
    out.reason = ReasonText(name, r);
  } catch (const std::bad_alloc&) {
    // A sound file the memory could not hold is too large, not broken.
    out.grid = {};
    out.reason = ReasonText(name, Refused{Refusal::OutOfMemory, {}});
  }
  return out;
}

core::TextGrid ReadByFormat(std::string_view bytes, const std::string* xlsPath) {
  if (bytes.empty()) Refuse(Refusal::Empty);
  if (bytes.size() > kSpreadsheetPartLimit) Refuse(Refusal::TooBig);
  switch (DetectSpreadsheetFormat(bytes)) {
    case SpreadsheetFormat::Xls: return xlsPath != nullptr ? ReadXlsAt(*xlsPath, bytes) : ReadXlsBytes(bytes);
    case SpreadsheetFormat::Xlsx: return ReadXlsx(bytes);
    case SpreadsheetFormat::Markup: return ReadMarkup(bytes);
    case SpreadsheetFormat::Unknown: break;
  }
  Refuse(Refusal::Unknown);
}

}  // namespace

SpreadsheetFormat DetectSpreadsheetFormat(std::string_view bytes) {
  if (bytes.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return SpreadsheetFormat::Xls;
  if (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4)) return SpreadsheetFormat::Xlsx;
  std::string_view text = SkipMarkAndBlanks(bytes);
  if (!text.empty() && text.front() == '<') return SpreadsheetFormat::Markup;
  if (StartsUtf16Markup(bytes)) return SpreadsheetFormat::Markup;
  return SpreadsheetFormat::Unknown;
}

std::string SpreadsheetNumberText(double value) {
  if (!std::isfinite(value)) return {};
  // Staff numbers, identity numbers and hours are whole: the common case
  // needs no rounding to significant digits.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
    if (ec == std::errc()) return std::string(buf, end);
  }
  return core::FixedSignificant15(static_cast<long double>(value));
}

std::string SpreadsheetDateText(double serial, bool date1904) {
  if (!std::isfinite(serial) || serial < 0) return {};
  double whole = std::floor(serial);
  long seconds = std::lround((serial - whole) * 86400.0);
  if (seconds >= 86400) {
    whole += 1;
    seconds -= 86400;
  }
  if (whole > 2958465) return {};
  using namespace std::chrono;
  const auto dayCount = static_cast<long>(whole);
  auto two = [](long v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
  };
  std::string time = two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
  std::string date;
  if (!date1904 && dayCount == 0) return time;
  if (!date1904 && dayCount == 60) {
    date = "29.02.1900";  // the leap day Excel keeps from Lotus 1-2-3
  } else {
    sys_days base = date1904 ? sys_days{1904y / January / 1} : sys_days{1899y / December / 30};
    if (!date1904 && dayCount < 60) base += days{1};
    year_month_day ymd{base + days{dayCount}};
    date = two(static_cast<long>(static_cast<unsigned>(ymd.day()))) + "." +
           two(static_cast<long>(static_cast<unsigned>(ymd.month()))) + "." +
           std::to_string(static_cast<int>(ymd.year()));
  }
  return seconds == 0 ? date : date + " " + time;
}

SpreadsheetRead ReadSpreadsheetBytes(std::string_view bytes, const std::string& name) {
  return Answer(name, [&] { return ReadByFormat(bytes, nullptr); });
}

SpreadsheetRead ReadSpreadsheetFile(const std::string& path) {
  return Answer(path, [&]() -> core::TextGrid {
    std::ifstream in(path, std::ios::binary);
    if (!in) Refuse(Refusal::Unreadable, SystemReason(errno));
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(in.tellg());
    if (size < 0) Refuse(Refusal::Unreadable);
    if (static_cast<std::uintmax_t>(size) > kSpreadsheetPartLimit) Refuse(Refusal::TooBig);
    in.seekg(0);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), size)) Refuse(Refusal::Unreadable);
    return ReadByFormat(bytes, &path);
  });
}

}  // namespace platform
