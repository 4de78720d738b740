/*
 * Ties the initial-load import window to an InitialLoadImportTarget for a single modal run. Open
 * points the shared Excel window at the folder of the workbook the target found and at the master
 * data's budget year. It runs the window over owner, then drops the target again. "Oku" checks the
 * grid and empties the target's problems before importing. It then reloads the target and feeds
 * the result lines into the problem list, which is shown only when errors or warnings were
 * counted.
 */
#include "ui/vrbs_window.h"

#include <filesystem>

#include "core/base/message_box.h"
#include "core/lists/vrubs_import.h"

namespace ui {

namespace {
// Set by the first window constructed and cleared only by that same window's destructor, so
// Instance answers the first one still alive, or null.
TVRBS* gInstance = nullptr;
}

TVRBS::TVRBS(QWidget* parent)
    : ExcelImportWindow(
          kCaption,
          {"UYARI:", "1-Borvek2000 de tanımlı öğretim elemanlarının ilk yükleri Excel dosyasından okunacak",
           "2-Excel dosyası bu öğretim dönemine ait olmalı"},
          "Yükü okunan kişi sayısı:", parent) {
  setObjectName(QStringLiteral("VRBS"));
  if (!gInstance) gInstance = this;
}

TVRBS::~TVRBS() {
  if (gInstance == this) gInstance = nullptr;
}

TVRBS* TVRBS::Instance() { return gInstance; }

int TVRBS::Open(InitialLoadImportTarget& target, QWidget* owner) {
  target_ = &target;
  // The initial-loads window found the workbook; the window looks in its folder again for its date.
  SetSource(
      {std::filesystem::path(target.WorkbookPath()).parent_path().string(), target.MasterData().Get("Butceyili")});
  const int answer = ExecOver(owner);
  target_ = nullptr;
  return answer;
}

void TVRBS::BitBtn1Click() {
  // target_ is set only while Open's modal run lasts, and an empty grid means FormShow found no
  // file or refused it, so a click outside either case does nothing.
  if (target_ == nullptr || Grid().Empty()) return;
  if (auto refused = core::CheckVrubsGrid(Grid(), WorkbookPath())) {
    core::TurkishMessageBox(*refused, "UYARI:", "TamamUyarı1");
    return;
  }
  target_->ClearProblems();
  const core::InitialLoadImportResult result =
      core::ImportInitialLoads(Grid(), target_->InitialLoads(), target_->Register(), target_->MasterData(), Progress());
  target_->Reload();
  SetResultCount(result.count);
  if (!result.failure.empty()) {
    core::TurkishMessageBox(result.failure, "HATA:", "TamamHata1");
    return;
  }
  for (const auto& line : result.lines) target_->AddProblem(line.key, line.message);
  if (result.counts.errors + result.counts.warnings == 0) return;
  target_->ShowProblems();
  core::TurkishMessageBox(core::kInitialLoadImportProblems, "HATA:", "TamamHata1");
}

}  // namespace ui
