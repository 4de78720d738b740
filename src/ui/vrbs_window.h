// The initial-load import window `TVRBS`: the information system's workbook
// shown as it was read, and "Oku", which fills the empty initial-load list
// with the weekly hours of every registered lecturer of the term, reporting
// into the initial-loads window's problem list.
#pragma once

#include "ui/initial_load_import.h"
#include "ui/vrubs_window.h"

namespace ui {

class TVRBS : public ExcelImportWindow {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "VRÜBS-Excel dosyasından öğretim elemanlarının ilk yüklerini oku";

  explicit TVRBS(QWidget* parent = nullptr);
  ~TVRBS() override;
  // The one made at start.
  static TVRBS* Instance();

  // Shows the window modally over owner, reading the workbook the
  // initial-loads window found and filling its list.
  int Open(InitialLoadImportTarget& target, QWidget* owner);

  void BitBtn1Click() override;

 private:
  InitialLoadImportTarget* target_ = nullptr;
};

}  // namespace ui
