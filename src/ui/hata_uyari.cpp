#include "ui/hata_uyari.h"

#include <QLabel>

namespace ui {

namespace {
TfHataUyari* gInstance = nullptr;
}

TfHataUyari::TfHataUyari(QWidget* parent) : CheckListWindow("Sıra-Sicil", kHeading, kDashes, parent) {
  setObjectName(QStringLiteral("fHataUyari"));
  kindCounters_[0] = AddCounter("Görev:", "Label2", 6, 26);
  kindCounters_[1] = AddCounter("İzin:", "Label4", 70, 26);
  kindCounters_[2] = AddCounter("Telafi:", "Label6", 126, 26);
  kindCounters_[3] = AddCounter("Rapor:", "Label8", 190, 26);
  kindCounters_[4] = AddCounter("Başka:", "Label10", 254, 26);
  move(40, 40);
  if (!gInstance) gInstance = this;
}

TfHataUyari::~TfHataUyari() {
  if (gInstance == this) gInstance = nullptr;
}

TfHataUyari* TfHataUyari::Instance() { return gInstance; }

void TfHataUyari::SetKindCounts(int duty, int leave, int makeUp, int sickReport, int other) {
  const int counts[5] = {duty, leave, makeUp, sickReport, other};
  for (int i = 0; i < 5; ++i) kindCounters_[i]->setText(QString::number(counts[i]));
}

void TfHataUyari::LocateKey(const std::string& key) {
  const std::string orderKey = core::OrderKeyOfKey(key);
  if (!orderKey.empty() && locateRecord) locateRecord(orderKey);
}

void TfHataUyari::showEvent(QShowEvent* event) {
  move(5, 370);
  CheckListWindow::showEvent(event);
}

}  // namespace ui
