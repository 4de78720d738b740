// The check list of duty, leave, make-up, sick-report and other records,
// filled by the checks of the duty/leave window, with a counter per kind. A
// click leads to the record in that window's table.
#pragma once

#include <functional>
#include <string>

#include "ui/check_list_window.h"

namespace ui {

class TfHataUyari : public CheckListWindow {
  Q_OBJECT
 public:
  static constexpr const char* kHeading = "Görev-İzin-Telafi-Başka-Rapor HATA/UYARI:";
  static constexpr int kDashes = 22;

  explicit TfHataUyari(QWidget* parent = nullptr);
  ~TfHataUyari() override;
  static TfHataUyari* Instance();

  // "Görev:", "İzin:", "Telafi:", "Rapor:", "Başka:".
  void SetKindCounts(int duty, int leave, int makeUp, int sickReport, int other);

  // Locates the ordering key (partial key) in the record table of the duty/leave window.
  std::function<void(const std::string& orderKey)> locateRecord;

 protected:
  void LocateKey(const std::string& key) override;
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* kindCounters_[5] = {};
};

}  // namespace ui
