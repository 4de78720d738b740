#include "core/master_data/signatory_check.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/base/message_box.h"
#include "core/base/record.h"
#include "core/master_data/signatories.h"
#include "core/base/text_routines.h"
#include "store/file_names.h"
#include "support/text.h"

namespace core {

int CheckHesaplaFiles(const std::string& workFolder, const Record& anaveriler) {
  const std::string written = workFolder + "/" + kSignatoryFileName;
  const std::string path = store::ResolveCaseBlind(written);
  const ClerkTextFile file = ReadClerkTextFile(path);
  if (!file.found) {
    TurkishMessageBox(written + " dosyası bulunamadı", "HATA:", "TamamHata1");
    return 1;
  }
  if (!file.text) {
    TurkishMessageBox(file.refusal, "HATA:", "TamamHata1");
    return 1;
  }
  const std::array<std::string, 3> names = {anaveriler.Get("Itaamiri"), anaveriler.Get("Fakultesekreteri"),
                                            anaveriler.Get("Tahakkuksefi")};
  // An office without a name would match any blank line of the file, and the
  // message below would be built of blanks: the clerk is told which office
  // to fill in instead.
  static constexpr std::array<const char*, 3> kOffices = {"İta amiri", "Fakülte sekreteri", "Tahakkuk şefi"};
  std::string unnamed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!support::TrimUtf8(names[i]).empty()) continue;
    unnamed += std::string(unnamed.empty() ? "" : ", ") + kOffices[i];
  }
  if (!unnamed.empty()) {
    TurkishMessageBox("Ana verilerde " + unnamed + " adı boş.\r\rAna veriler penceresinde yazınız.",
                      "HATA:", "TamamHata1");
    return 1;
  }
  // Each of the three must stand on a line of its own: a name written twice
  // must not stand in for a missing one, and one person holding two of the
  // offices needs one line only.
  std::array<bool, 3> found{};
  for (const std::string_view raw : ClerkTextLines(*file.text)) {
    const std::string line = support::TrimUtf8(std::string(raw));
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (line == names[i]) found[i] = true;
    }
  }
  if (std::all_of(found.begin(), found.end(), [](bool b) { return b; })) return 0;
  TurkishMessageBox(
      names[0] + " veya \r\r" + names[1] + " veya \r\r" + names[2] + "\r\r" + path + " dosyasında bulunamadı",
      "HATA:", "TamamHata1");
  return 1;
}

}  // namespace core
