// Qt's own texts in Turkish: what the clerk reads in the print dialog and the
// edit menu of a text box.
#include "platform/qt_turkish.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "platform_test_support.h"

namespace {

TEST(QtTurkish, PrintDialogAndEditMenuSpeakTurkish) {
  platform::testing::App();
  QTranslator translator;
  // Loading the catalogue into translator and installing it must succeed.
  ASSERT_TRUE(platform::InstallQtTurkish(translator));
  struct Case {
    const char* context;
    const char* english;
    const char* turkish;
  };
  const Case cases[] = {
      {"QPrintDialog", "Print", "Yazdır"},
      {"QPrintSettingsOutput", "Print range", "Aralığı yazdır"},
      {"QPrintSettingsOutput", "Copies", "Kopyalar"},
      {"QPrintWidget", "Printer", "Yazıcı"},
      {"QPageSetupWidget", "Paper", "Kağıt"},
      {"QWidgetTextControl", "Select All", "Tümünü Seç"},
      {"QLineEdit", "&Copy", "&Kopyala"},
  };
  for (const Case& c : cases) {
    // Each lookup uses Qt's class context as well as the English text, because the same words can
    // be translated differently in each context.
    EXPECT_EQ(QCoreApplication::translate(c.context, c.english), QString::fromUtf8(c.turkish)) << c.english;
  }
  // The translator is removed so that later tests see Qt's English again.
  QCoreApplication::removeTranslator(&translator);
}

TEST(QtTurkish, AMissingCatalogueLeavesQtAsItWas) {
  platform::testing::App();
  QTranslator translator;
  // With a folder that does not exist, installing fails and "Print" stays in English.
  EXPECT_FALSE(platform::InstallQtTurkish(translator, QStringLiteral("/yok/klasör")));
  EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
}

}  // namespace
