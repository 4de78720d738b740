/*
 * Reads staff numbers with their tax bases from a text file on a USB stick and writes those bases
 * into the open table. ImportTaxBases drives the run: it finds the stick, refuses links, missing
 * files and oversized files, and asks twice for consent. ReadTaxBases then gathers the bytes under
 * kTaxBaseFileLimit, and ParseTaxBaseText turns them into one TaxBaseLine per staff number or
 * stops at the first fault. Only a fault-free read reaches WriteTaxBases, which sets every row's
 * `Matrahi` to its read base or to "0.00". Failures are shown in message boxes, and the outcome
 * goes back in the report.
 */
#include "core/lists/tax_base_import.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "core/files/file_routines.h"
#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/files/removable_disk.h"
#include "core/base/table_walk.h"
#include "core/base/text_routines.h"
#include "store/file_names.h"
#include "store/table.h"
#include "support/codepage.h"
#include "support/text.h"

namespace core {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A line in a message is shown this far, so that two of them and the path
// still fit in the message box.
constexpr std::size_t kShownLineLength = 50;

// Digits with at most one ".", and at least one digit.
bool PlainDecimal(std::string_view text) {
  // Empty text and "." both end with digit false and fail; a second "." falls to the else branch.
  bool digit = false;
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// "0012.5" -> "12.5", ".5" -> "0.5": the base as the clerk would write it.
std::string WithoutLeadingZeros(std::string_view text) {
  // A zero is dropped only while another character follows and that character is not ".": "0.5"
  // drops none and "000" keeps its last zero. A text then starting with "." gets a "0" in front.
  std::size_t first = 0;
  while (first + 1 < text.size() && text[first] == '0' && text[first + 1] != '.') ++first;
  text.remove_prefix(first);
  std::string written;
  written.reserve(text.size() + 1);
  if (!text.empty() && text.front() == '.') written.push_back('0');
  written.append(text);
  return written;
}

constexpr std::string_view kNotCompleted = "Hata oluştu, MATRAH okuma tamamlanamadı\r\r";

// The line number, then the line cut to kShownLineLength characters.
std::string Shown(int line, const std::string& text) {
  return std::to_string(line) + ". satır: " + CutText(text, kShownLineLength);
}

}  // namespace

// The plain-decimal test comes first, then leading zeros go and TruncateTo2Decimals shapes the
// amount. A result longer than 12 characters and an AmountTextError both give nothing, so callers
// see one failure form.
std::optional<std::string> PlainDecimalAmount(std::string_view text) {
  if (!PlainDecimal(text)) return std::nullopt;
  try {
    std::string amount = TruncateTo2Decimals(WithoutLeadingZeros(text));
    if (TextLength(amount) > 12) return std::nullopt;
    return amount;
  } catch (const AmountTextError&) {
    return std::nullopt;
  }
}

TaxBaseRead ParseTaxBaseText(std::string_view bytes) {
  TaxBaseRead read;
  std::string text;
  // Text opening with kByteOrderMark is taken after the mark as it stands; any other text goes
  // through Cp1254ToUtf8 before the lines are split.
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text = std::string(bytes.substr(kByteOrderMark.size()));
  } else {
    text = support::Cp1254ToUtf8(bytes);
  }
  std::unordered_map<std::string, std::size_t> byStaffNumber;
  // number counts every line, blank ones too, so a fault names the line as it stands in the file.
  int number = 0;
  for (const std::string_view raw : LineFeedLines(text)) {
    ++number;
    const std::string line = CutText(raw, kBoundedTextLength);
    // Blanks are removed before the split, so "12345 1500.75" becomes "123451500.75": the first
    // five characters, "12345", are the staff number, and characters six to twenty-five,
    // "1500.75", are the base.
    const std::string compact = RemoveBlanks(line);
    if (compact.empty()) continue;
    const std::string staff = support::TrimUtf8(CutText(compact, 5));
    const std::string base = support::TrimUtf8(CutText(compact, 25).substr(CutText(compact, 5).size()));
    const auto amount = PlainDecimalAmount(base);
    // The first line whose staff number is not five characters long, or whose base does not read,
    // stops the parse with BadLine; the bases gathered so far are returned alongside the fault.
    if (TextLength(staff) != 5 || !amount) {
      read.fault = TaxBaseFault{TaxBaseFault::Kind::BadLine, number, line, 0, {}};
      return read;
    }
    // The map keeps the index of each staff number's first line. A repeat with the same amount
    // text is skipped, while a differing amount stops with TwoBases naming both lines.
    auto [it, added] = byStaffNumber.emplace(staff, read.bases.size());
    if (!added) {
      const TaxBaseLine& earlier = read.bases[it->second];
      if (earlier.Matrahi != *amount) {
        read.fault = TaxBaseFault{TaxBaseFault::Kind::TwoBases, number, line, earlier.line, earlier.text};
        return read;
      }
      continue;
    }
    read.bases.push_back({number, line, staff, *amount});
  }
  return read;
}

TaxBaseRead ReadTaxBases(std::istream& in) {
  std::string bytes;
  // Bytes are read in 64 KiB chunks and the size is checked after each one, so at most one chunk
  // past kTaxBaseFileLimit is held before TooLarge.
  char buffer[1 << 16];
  try {
    while (in) {
      in.read(buffer, sizeof buffer);
      bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
      if (bytes.size() > kTaxBaseFileLimit) {
        TaxBaseRead read;
        read.fault = TaxBaseFault{TaxBaseFault::Kind::TooLarge, 0, {}, 0, {}};
        return read;
      }
    }
  } catch (const std::exception&) {
    // An exception from the stream is folded into badbit so it becomes Unreadable; reaching the
    // end sets only eof and fail, which ends the loop without a fault.
    in.setstate(std::ios::badbit);
  }
  if (in.bad()) {
    TaxBaseRead read;
    read.fault = TaxBaseFault{TaxBaseFault::Kind::Unreadable, 0, {}, 0, {}};
    return read;
  }
  return ParseTaxBaseText(bytes);
}

std::string TaxBaseFailureMessage(const std::string& path, const TaxBaseFault& fault) {
  // Every failure message opens with kNotCompleted and the stick-or-file sentence. Unreadable adds
  // nothing, TooLarge adds the size limit, BadLine adds the bad line, and TwoBases adds both
  // conflicting lines with the earlier one first.
  std::string message = std::string(kNotCompleted) + "USB bellek takılı değil veya " + path + " dosyası bozuk";
  switch (fault.kind) {
    case TaxBaseFault::Kind::Unreadable: break;
    case TaxBaseFault::Kind::TooLarge: message += "\r\rDosya 16 MB den büyük"; break;
    case TaxBaseFault::Kind::BadLine: message += "\r\r" + Shown(fault.line, fault.text); break;
    case TaxBaseFault::Kind::TwoBases:
      message += "\r\rAynı sicile iki farklı matrah verilmiş:\r" + Shown(fault.otherLine, fault.otherText) + "\r" +
                 Shown(fault.line, fault.text);
      break;
  }
  return message;
}

int WriteTaxBases(store::Table& table, const std::vector<TaxBaseLine>& bases, const RecalculationProgress& progress) {
  // emplace keeps the first line for each staff number; the parse has already refused differing
  // repeats.
  std::unordered_map<std::string, const TaxBaseLine*> byStaffNumber;
  for (const auto& base : bases) byStaffNumber.emplace(base.Sicilno, &base);
  std::unordered_set<std::string> read;
  WalkAllRows(table, progress, [&](int) {
    const auto it = byStaffNumber.find(table.Text("Sicilno"));
    // A row whose staff number the file lacks gets "0.00", which is how every other base is
    // zeroed; a row is edited and posted only when its text differs.
    const std::string matrahi = it == byStaffNumber.end() ? "0.00" : it->second->Matrahi;
    // read gathers the distinct staff numbers matched in the table, so file lines with no row are
    // not counted.
    if (it != byStaffNumber.end()) read.insert(it->first);
    if (table.Text("Matrahi") != matrahi) {
      table.Edit();
      table.SetText("Matrahi", matrahi);
      table.Post();
    }
    return false;
  });
  // The cursor is left on the first row.
  table.First();
  return static_cast<int>(read.size());
}

TaxBaseImportReport ImportTaxBases(store::Table& table, VolumeProvider& volumes, const TaxBaseImportHooks& hooks) {
  TaxBaseImportReport report;
  std::string drive, label;
  // The label is stored in SharedValues and passed to the hook after each look for the disk,
  // whether or not one was found.
  auto showLabel = [&] {
    SharedValues().UsbVolumeLabel = label;
    if (hooks.showLabel) hooks.showLabel(label);
  };
  // A missing stick gets one prompt and one more look; a second miss returns the report as first
  // built, with no path read.
  if (FindUsbDisk(drive, label, volumes) < 0) {
    showLabel();
    TurkishMessageBox("USB bellek takılı değil, takın ve Tamam tıklayın", "UYARI:", "TamamUyarı1");
    if (FindUsbDisk(drive, label, volumes) < 0) {
      showLabel();
      return report;
    }
  }
  showLabel();
  SharedValues().UsbDriveRoot = drive;

  report.path = store::ResolveCaseBlind((std::filesystem::path(drive) / kTaxBaseFileName).string());
  // A link on the stick may lead to any file of the clerk's: it is not read.
  if (const std::string refusal = NotAPlainFileReason(report.path); !refusal.empty()) {
    report.outcome = TaxBaseImportOutcome::Failed;
    TurkishMessageBox(refusal, "HATA:", "TamamHata1");
    return report;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(report.path, ec)) {
    report.outcome = TaxBaseImportOutcome::NoFile;
    TurkishMessageBox("USB bellekte " + report.path + " dosyası bulunamadı", "HATA:", "TamamHata1");
    return report;
  }
  // A file no rectorate writes is refused before the clerk is asked to zero
  // every base for it.
  if (const auto size = std::filesystem::file_size(report.path, ec); !ec && size > kTaxBaseFileLimit) {
    report.outcome = TaxBaseImportOutcome::Failed;
    TurkishMessageBox(TaxBaseFailureMessage(report.path, TaxBaseFault{TaxBaseFault::Kind::TooLarge, 0, {}, 0, {}}),
                      "HATA:", "TamamHata1");
    return report;
  }
  const std::string fileName = std::filesystem::path(report.path).filename().string();
  // Declined is set before the two questions so that either refusal returns it.
  report.outcome = TaxBaseImportOutcome::Declined;
  if (TurkishMessageBox("1-Listedeki Matrahlar SIFIRlanacak\r2-Matrahlar USB bellekteki " + fileName +
                            " dosyasından OKUnacak\r\r"
                            "Bu dosyada rektörlükten gelen son MATRAHlar olduğundan emin olmalısınız.\r\r"
                            "Devam edeyim mi?",
                        "SORU:", "EvetHayırSoru2") != "E") {
    return report;
  }
  // The second consent needs exactly the typed text "OKU"; no value or any other text declines.
  if (TurkishInputBox("SON UYARI:", "OKU yazarak onaylayınız") != std::optional<std::string>("OKU")) return report;

  if (hooks.busy) hooks.busy(true);
  // The destructor turns busy off on every return and exception after this point.
  struct NotBusy {
    const TaxBaseImportHooks& h;
    ~NotBusy() {
      if (h.busy) h.busy(false);
    }
  } notBusy{hooks};

  std::unique_ptr<std::istream> in;
  // A hook can supply the stream; otherwise the file is opened in binary so its bytes reach the
  // mark test unchanged.
  if (hooks.open) {
    in = hooks.open(report.path);
  } else {
    in = std::make_unique<std::ifstream>(report.path, std::ios::binary);
  }
  // A null or failed stream gets a default-constructed fault and is reported like any other
  // failure.
  const TaxBaseRead read = in && *in ? ReadTaxBases(*in) : TaxBaseRead{{}, TaxBaseFault{}};
  if (read.fault) {
    report.outcome = TaxBaseImportOutcome::Failed;
    TurkishMessageBox(TaxBaseFailureMessage(report.path, *read.fault), "HATA:", "TamamHata1");
    return report;
  }
  try {
    // Any exception from the write becomes Failed, with the store's error text shown.
    report.count = WriteTaxBases(table, read.bases, hooks.progress);
  } catch (const std::exception& failure) {
    report.outcome = TaxBaseImportOutcome::Failed;
    // The file was read whole: the working file failed (full, locked), not
    // the stick, and its one transaction gave every base back.
    TurkishMessageBox(std::string(kNotCompleted) + store::ErrorText(failure) + "\r\rMatrahlar değiştirilmedi.",
                      "HATA:", "TamamHata1");
    return report;
  }
  report.outcome = TaxBaseImportOutcome::Read;
  TurkishMessageBox(
      "Tüm MATRAHlar sıfırlandı\r\r" + std::to_string(report.count) + " kişinin MATRAHı USB bellekten okundu",
      "BİLGİ:", "Tamamİnformasyon1");
  return report;
}

}  // namespace core
