// Single instance, the outside viewer and the text printer on this desktop.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <filesystem>
#include <string>

#include "core/base/message_box.h"
#include "core/test_folder.h"
#include "platform/release_check.h"
#include "platform/single_instance.h"
#include "platform/text_printer.h"
#include "platform/viewer.h"

#include "platform_test_support.h"

namespace {

namespace fs = std::filesystem;

using platform::testing::App;
using platform::testing::ScopedViewerProgram;

// mkdtemp fills in the XXXXXX in place. On failure the test is marked failed but the unfilled
// pattern is still returned.
std::string TempFolder() {
  std::string pattern = (test_folder::TempBase() / "borvek-desktop-XXXXXX").string();
  EXPECT_NE(mkdtemp(pattern.data()), nullptr);
  return pattern;
}

// Runs a program and answers its standard output.
QString RunProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // Output is read after at most 20 seconds, even when the program has not finished by then.
  process.waitForFinished(20000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(SingleInstance, SecondStartOfTheSameHomeFindsTheFirst) {
  App();
  const std::string root = TempFolder();
  const QString home = QString::fromStdString(root + "/borvek2000");
  platform::SingleInstance first(home);
  EXPECT_FALSE(first.AnotherIsRunning());
  ASSERT_TRUE(first.Listen());
  QSignalSpy forward(&first, &platform::SingleInstance::comeForwardRequested);

  platform::SingleInstance second(home);
  EXPECT_TRUE(second.AnotherIsRunning());
  EXPECT_FALSE(second.Listen());
  EXPECT_TRUE(second.AskRunningToComeForward());
  // The count check covers a request that was already delivered before wait began.
  EXPECT_TRUE(forward.wait(5000) || forward.count() > 0);

  // Another home is another program.
  platform::SingleInstance other(QString::fromStdString(root + "/baska"));
  EXPECT_FALSE(other.AnotherIsRunning());
  fs::remove_all(root);
}

// A second start that names the same home in another way (started from
// another folder with a relative name, through a link) must still find the
// first: two programs on one home would write over each other's files.
TEST(SingleInstance, EverySpellingOfOneHomeFindsTheFirstStart) {
  App();
  const std::string root = TempFolder();
  const std::string home = root + "/borvek2000";
  // baska becomes the current folder, so "../borvek2000" names the home. kisayol links to root, so
  // a path through it reaches the home by another route.
  fs::create_directories(root + "/baska");
  fs::create_directory_symlink(root, root + "/kisayol");
  const QString startedIn = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(root + "/baska")));
  const std::string spellings[] = {
      home + "/",
      root + "/./baska/../borvek2000",
      root + "/kisayol/borvek2000",
      "../borvek2000",
  };
  // The first start has not prepared its home yet, then it has.
  for (const bool prepared : {false, true}) {
    if (prepared) fs::create_directories(home + "/fbe");
    platform::SingleInstance first(QString::fromStdString(home));
    ASSERT_TRUE(first.Listen());
    for (const auto& spelling : spellings) {
      SCOPED_TRACE(spelling + (prepared ? " (prepared)" : " (not yet there)"));
      platform::SingleInstance second(QString::fromStdString(spelling));
      EXPECT_TRUE(second.AnotherIsRunning());
      EXPECT_FALSE(second.Listen());
    }
  }
  // The working folder is restored so later tests see the one they started in.
  QDir::setCurrent(startedIn);
  fs::remove_all(root);
}

TEST(SingleInstance, SocketLeftByACrashedStartIsTakenOver) {
  App();
  const std::string root = TempFolder();
  const QString home = QString::fromStdString(root + "/borvek2000");
  // The server name is a path. A plain file written there is what a killed start leaves behind,
  // and nothing answers on it.
  const QString name = platform::SingleInstance::ServerNameFor(home);
  // A socket file nobody answers on, as a killed start leaves it.
  QFile stale(name);
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  platform::SingleInstance start(home);
  EXPECT_TRUE(start.Listen());
  platform::SingleInstance probe(home);
  EXPECT_TRUE(probe.AnotherIsRunning());
  fs::remove_all(root);
}

// A temporary folder too deep for a socket's path (a clerk's TMPDIR may be
// anywhere) must not leave the home open to a second start.
TEST(SingleInstance, ADeepTemporaryFolderStillKeepsOneStartPerHome) {
  App();
  const std::string root = TempFolder();
  // Two 60-character folders push socket paths under TMPDIR past the length a Unix socket path may
  // have.
  const std::string deep = root + "/" + std::string(60, 'g') + "/" + std::string(60, 'h');
  fs::create_directories(deep);
  const QByteArray before = qgetenv("TMPDIR");
  qputenv("TMPDIR", QByteArray::fromStdString(deep));
  {
    const QString home = QString::fromStdString(root + "/borvek2000");
    platform::SingleInstance first(home);
    EXPECT_TRUE(first.Listen());
    platform::SingleInstance second(home);
    EXPECT_TRUE(second.AnotherIsRunning());
    EXPECT_FALSE(second.Listen());
  }
  // TMPDIR returns to its earlier value, or is removed again if it had none.
  if (before.isNull()) {
    qunsetenv("TMPDIR");
  } else {
    qputenv("TMPDIR", before);
  }
  fs::remove_all(root);
}

TEST(PdfViewer, ViewerThatWeStartedIsClosed) {
  App();
  const std::string root = TempFolder();
  const std::string script = root + "/gosterici";
  {
    QFile file(QString::fromStdString(script));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script replaces itself with a 60-second sleep, so the viewer stays running until it is
    // closed.
    file.write("#!/bin/sh\nexec sleep 60\n");
  }
  fs::permissions(script, fs::perms::owner_all);
  ScopedViewerProgram program(QString::fromStdString(script));
  auto& viewer = platform::PdfViewer::Instance();
  ASSERT_TRUE(viewer.Open(QString::fromStdString(root + "/rapor.pdf")));
  EXPECT_TRUE(viewer.ViewerRunning());
  platform::ClosePdfViewer();
  EXPECT_FALSE(viewer.ViewerRunning());
  // A second close with no viewer left must do nothing and must not fail.
  platform::ClosePdfViewer();  // nothing left to close
  fs::remove_all(root);
}

TEST(PdfViewer, HelpOpensOnlyFromTheHelpButton) {
  App();
  const std::string root = TempFolder();
  core::ScopedScriptedMessageBox box;
  ScopedViewerProgram program(QStringLiteral("/bin/true"));
  // Only the exact label "Yardım" opens help. "Yardim" and "Kapat" return false without showing
  // any message.
  EXPECT_FALSE(platform::ShowHelp(QStringLiteral("Yardim"), QString::fromStdString(root)));
  EXPECT_FALSE(platform::ShowHelp(QStringLiteral("Kapat"), QString::fromStdString(root)));
  EXPECT_TRUE(box->Shown().empty());
  // The help button with no help file says which file it looked for.
  EXPECT_FALSE(platform::ShowHelp(QStringLiteral("Yardım"), QString::fromStdString(root)));
  ASSERT_EQ(box->Shown().size(), 1u);
  // The message names the full path that was looked for, under root.
  EXPECT_EQ(box->Shown()[0].message, root + "/Yardım/Borvek2000Yardim.PDF dosyası bulunamadı");
  fs::create_directories(root + "/Yardım");
  QFile help(QString::fromStdString(root + "/Yardım/Borvek2000Yardim.PDF"));
  ASSERT_TRUE(help.open(QIODevice::WriteOnly));
  help.close();
  EXPECT_TRUE(platform::ShowHelp(QStringLiteral("Yardım"), QString::fromStdString(root)));
  platform::ClosePdfViewer();
  fs::remove_all(root);
}

TEST(PdfViewer, HelpFileIsFoundWhateverTheCaseItWasCopiedIn) {
  App();
  const std::string root = TempFolder();
  core::ScopedScriptedMessageBox box;
  ScopedViewerProgram program(QStringLiteral("/bin/true"));
  // Both the folder and the file are in a case that differs from the one the lookup names.
  fs::create_directories(root + "/YARDIM");
  QFile help(QString::fromStdString(root + "/YARDIM/borvek2000yardim.pdf"));
  ASSERT_TRUE(help.open(QIODevice::WriteOnly));
  help.close();
  EXPECT_TRUE(platform::ShowHelp(QStringLiteral("Yardım"), QString::fromStdString(root)));
  EXPECT_TRUE(box->Shown().empty());
  platform::ClosePdfViewer();
  fs::remove_all(root);
}

// A viewer variable that cannot start a viewer says what is wrong with it:
// options after the program ("evince --fullscreen") name no program.
TEST(PdfViewer, AViewerVariableThatNamesNoProgramSaysWhy) {
  App();
  struct Case {
    const char* variable;
    std::string reason;
  };
  const Case cases[] = {
      {"/bin/true --tam-ekran",
       "BORVEK2000_PDF_VIEWER değişkenindeki \"/bin/true --tam-ekran\" bir program adı değil: bu değişken yalnız "
       "bir programın adını ya da yolunu tutmalıdır, seçenek eklenemez."},
      {"evince --fullscreen",
       "BORVEK2000_PDF_VIEWER değişkenindeki \"evince --fullscreen\" bir program adı değil: bu değişken yalnız bir "
       "programın adını ya da yolunu tutmalıdır, seçenek eklenemez."},
      {"boyle-bir-gosterici-yok",
       "BORVEK2000_PDF_VIEWER değişkenindeki \"boyle-bir-gosterici-yok\" programı bulunamadı."},
  };
  const std::string root = TempFolder();
  fs::create_directories(root + "/Yardım");
  const std::string help = root + "/Yardım/Borvek2000Yardim.PDF";
  // An empty help file exists, so only the viewer variable can make ShowHelp fail.
  QFile(QString::fromStdString(help)).open(QIODevice::WriteOnly);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    core::ScopedScriptedMessageBox box;
    ScopedViewerProgram program(QString::fromUtf8(c.variable));
    EXPECT_FALSE(platform::ShowHelp(QStringLiteral("Yardım"), QString::fromStdString(root)));
    ASSERT_EQ(box->Shown().size(), 1u);
    // Each failure shows one message: the help path, the start failure, two carriage returns and
    // then the reason for that variable.
    EXPECT_EQ(box->Shown()[0].message,
              help + " dosyası gösterilemedi: PDF görüntüleyici başlatılamadı.\r\r" + c.reason);
  }
  fs::remove_all(root);
}

// The desktop's opener is looked up on PATH; a fake one tells how it ended.
class ScopedPath {
 public:
  // An unset PATH is saved as empty, so the destructor sets PATH to empty rather than removing it.
  explicit ScopedPath(const std::string& path) : before_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    setenv("PATH", path.c_str(), 1);
  }
  ~ScopedPath() { setenv("PATH", before_.c_str(), 1); }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::string before_;
};

TEST(PdfViewer, ADesktopWithNoViewerForPdfIsSaid) {
  App();
  struct Case {
    const char* opener;  // nullptr: no xdg-open at all
    bool started;
    bool said;
  };
  // Exit 0 means the opener started quietly. A nonzero exit, with or without text on standard
  // error, must produce a warning. A missing opener means ShowHelp returns false and warns.
  const Case cases[] = {
      {"#!/bin/sh\nexit 0\n", true, false},
      {"#!/bin/sh\necho \"xdg-open: no method available\" >&2\nexit 3\n", true, true},
      {"#!/bin/sh\nexit 4\n", true, true},
      {nullptr, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener ? c.opener : "no opener");
    const std::string root = TempFolder();
    fs::create_directories(root + "/bin");
    if (c.opener) {
      QFile file(QString::fromStdString(root + "/bin/xdg-open"));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.opener);
      file.close();
      fs::permissions(root + "/bin/xdg-open", fs::perms::owner_all);
    }
    fs::create_directories(root + "/Yardım");
    const std::string help = root + "/Yardım/Borvek2000Yardim.PDF";
    QFile(QString::fromStdString(help)).open(QIODevice::WriteOnly);
    core::ScopedScriptedMessageBox box;
    // An empty viewer program leaves ShowHelp to the desktop opener found on PATH.
    ScopedViewerProgram program{QString()};
    {
      // PATH holds only the test's bin folder while ShowHelp runs, so the fake opener, or none, is
      // what is found.
      ScopedPath path(root + "/bin");
      EXPECT_EQ(platform::ShowHelp(QStringLiteral("Yardım"), QString::fromStdString(root)), c.started);
    }
    // The opener's answer comes later; wait for it, or for a quiet while.
    QElapsedTimer waited;
    waited.start();
    // Waits up to 10 seconds when a warning is expected and 1.5 seconds when none should appear,
    // processing events in 50 ms steps so the opener's exit can be handled.
    while (box->Shown().empty() && waited.elapsed() < (c.said ? 10000 : 1500)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (c.said) {
      ASSERT_EQ(box->Shown().size(), 1u);
      EXPECT_EQ(box->Shown()[0].title, "UYARI:");
      EXPECT_NE(box->Shown()[0].message.find(help), std::string::npos);
    } else {
      EXPECT_TRUE(box->Shown().empty());
    }
    // Pending deferred deletes are run before the folder is removed and the next case begins.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fs::remove_all(root);
  }
}

TEST(TextPrinter, LinesComeBackFromThePdfInTheFixedWidthFont) {
  App();
  const std::string root = TempFolder();
  const std::string pdf = root + "/liste.pdf";
  platform::PdfFileTextPrinter printer(pdf);
  std::vector<std::string> lines = {"", "Öğretim elemanları HATA/UYARI:", std::string(29, '-'),
                                    "12345 Ali VELİ  HATA:Kimlik no"};
  // 124 lines in all, more than one page holds, so the output must carry a page break.
  for (int i = 0; i < 120; ++i) lines.push_back("satır " + std::to_string(i));
  ASSERT_TRUE(printer.PrintLines(lines, "Denetle"));
  // -fixed 6 keeps the column layout, so the runs of spaces inside lines survive the round trip.
  const QString text = RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-fixed"), QStringLiteral("6"),
                                                                QString::fromStdString(pdf), QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QString::fromUtf8("Öğretim elemanları HATA/UYARI:"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString(29, QLatin1Char('-')))) << text.left(300).toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("12345 Ali VELİ  HATA:Kimlik no"))) << text.left(300).toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("satır 119")));
  // More lines than a page holds go on to a second page.
  EXPECT_TRUE(text.contains(QLatin1Char('\f')));
  const QString fonts = RunProgram(QStringLiteral("pdffonts"), {QString::fromStdString(pdf)});
  EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationMono"))) << fonts.toStdString();
  // Setting KEEP_PDF leaves the folder on disk to inspect.
  if (!getenv("KEEP_PDF")) fs::remove_all(root);
}

TEST(TextPrinter, CurrentPrinterCanBeReplaced) {
  auto pdf = std::make_shared<platform::PdfFileTextPrinter>("/tmp/x.pdf");
  // SetTextPrinter answers the printer it replaced, which is put back two lines later.
  auto previous = platform::SetTextPrinter(pdf);
  EXPECT_EQ(&platform::CurrentTextPrinter(), pdf.get());
  platform::SetTextPrinter(previous);
  EXPECT_EQ(&platform::CurrentTextPrinter(), previous.get());
  // Setting null falls back to a DefaultPrinterTextPrinter rather than leaving no printer.
  platform::SetTextPrinter(nullptr);
  EXPECT_NE(dynamic_cast<platform::DefaultPrinterTextPrinter*>(&platform::CurrentTextPrinter()), nullptr);
}

}  // namespace

namespace {

TEST(QtDownloader, CopiesAnAddressToTheFileAndFailsCleanly) {
  App();
  const std::string root = TempFolder();
  {
    QFile page(QString::fromStdString(root + "/surum.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("FBE son s\xC3\xBCr\xC3\xBCm\n\"/B2K.exe\"\n");
  }
  platform::QtDownloader downloader(5000);
  const std::string target = root + "/info.txt";
  // A file: address lets the download run without a network connection.
  ASSERT_TRUE(downloader.DownloadUrlToFile("file://" + root + "/surum.html", target, {}));
  // The release name is taken from the quoted "/B2K.exe" on the downloaded page's second line.
  EXPECT_EQ(core::ParseLatestReleaseName(
                [&] {
                  QFile f(QString::fromStdString(target));
                  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                  return f.readAll().toStdString();
                }(),
                "/x/fbe"),
            "B2K.exe");
  // An empty address and a missing file both fail, and the missing file leaves no target file
  // behind.
  EXPECT_FALSE(downloader.DownloadUrlToFile("", root + "/bos.txt", {}));
  EXPECT_FALSE(downloader.DownloadUrlToFile("file://" + root + "/yok.html", root + "/yok.txt", {}));
  EXPECT_FALSE(fs::exists(root + "/yok.txt"));
  fs::remove_all(root);
}

}  // namespace
