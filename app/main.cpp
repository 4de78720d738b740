// Borvek2000: the accrual clerk's additional-lecture pay program.
#include <QApplication>
#include <QTranslator>

#include <clocale>
#include <string>

#include "core/base/message_box.h"
#include "core/files/program_home.h"
#include "help_guide/embedded_guide.h"
#include "platform/qt_message_box.h"
#include "platform/qt_turkish.h"
#include "platform/single_instance.h"
#include "support/library.h"
#include "ui/ana_window.h"
#include "ui/gitrb_window.h"
#include "ui/hata_uyari.h"
#include "ui/hesapla_window.h"
#include "ui/hoca_denetle.h"
#include "ui/ilkyukler_window.h"
#include "ui/main_window.h"
#include "ui/rapor_usbdisk_window.h"
#include "ui/report_window.h"
#include "ui/vrbs_window.h"
#include "ui/vrubs_window.h"

int main(int argc, char* argv[]) {
  // The converter engines and checksum routines are set up before anything can
  // ask for them, and freed after everything else is gone.
  support::SupportLibrary supportLibrary;
  QApplication app(argc, argv);
  // Qt sets the locale from the environment; numbers are never read or
  // written through it.
  std::setlocale(LC_NUMERIC, "C");
  // No display name: the desktop would add it to every window and box title,
  // which are the program's own texts alone.
  QApplication::setApplicationName(QStringLiteral("BORVEK2000"));
  QApplication::setQuitOnLastWindowClosed(false);
  platform::InstallQtMessageBox();
  QTranslator qtTurkish;
  platform::InstallQtTurkish(qtTurkish);

  const std::string home = ui::AbsoluteProgramHome(core::ProgramHome());
  platform::SingleInstance instance(QString::fromStdString(home));
  if (ui::RefuseSecondStart(instance)) return 0;

  ui::MainWindowOptions options;
  options.programHome = home;
  options.releaseCheck = platform::ReleaseCheckConfig::FromEnvironment();
  options.helpGuide = help_guide::EmbeddedGuide();
  ui::InstallRemovableDiskWindow();
  ui::InstallReportWindows();
  options.tasks.openComputation = [](QWidget* owner) {
    ui::TFHesapla window(owner);
    ui::ExecTaskWindow(window, owner);
  };
  // The master-data window is made at its first opening and kept for the run.
  options.tasks.openMasterData = [home](QWidget* owner) { ui::TFAna::ShowModal(owner, home); };
  options.tasks.openInitialLoads = [](QWidget* owner) {
    ui::TFilkyukler window(owner);
    ui::ExecTaskWindow(window, owner);
  };
  options.tasks.openDutyLeave = [](QWidget* owner) {
    ui::TFGiTRB window(owner);
    ui::ExecTaskWindow(window, owner);
  };
  ui::TFBORVEK2000 window(options);
  // The information-system import windows live for the whole run, as the
  // check lists they report into.
  ui::TVRUBS vrubs;
  ui::TVRBS vrbs;
  ui::TfHataUyari hataUyari;
  ui::TFHocaDenetle hocaDenetle;
  vrubs.ReportInto(hocaDenetle);
  ui::TFAna::DefaultLecturerImportOpener() = [&vrubs](store::Table& hocalar, const std::string& workFolder,
                                                      const std::string& budgetYear, QWidget* owner) {
    vrubs.Open(hocalar, {workFolder, budgetYear}, owner);
  };
  ui::DefaultInitialLoadImportOpener() = [&vrbs](ui::InitialLoadImportTarget& target, QWidget* owner) {
    vrbs.Open(target, owner);
  };
  QObject::connect(&instance, &platform::SingleInstance::comeForwardRequested, &window, &ui::TFBORVEK2000::ComeForward);
  QObject::connect(&window, &ui::TFBORVEK2000::ended, &app, &QApplication::quit, Qt::QueuedConnection);
  window.show();
  return QApplication::exec();
}
