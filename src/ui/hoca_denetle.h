// The check list of lecturers, filled by the register checks and by the
// lecturer import. A click leads to the lecturer in the register table and,
// while the import window shows, to the line of its grid.
#pragma once

#include <functional>
#include <string>

#include "ui/check_list_window.h"

namespace ui {

class TFHocaDenetle : public CheckListWindow {
  Q_OBJECT
 public:
  static constexpr const char* kHeading = "Öğretim elemanları HATA/UYARI:";
  static constexpr int kDashes = 29;

  explicit TFHocaDenetle(QWidget* parent = nullptr);
  ~TFHocaDenetle() override;
  static TFHocaDenetle* Instance();

  // Locates the staff number (partial key) in the register table of the
  // master-data window.
  std::function<void(const std::string& staffNumber)> locateLecturer;
  // The lecturer import window: whether it is showing, and selecting a row of its grid.
  std::function<bool()> importWindowShowing;
  std::function<void(int row)> selectImportRow;

 protected:
  void LocateKey(const std::string& key) override;
};

}  // namespace ui
