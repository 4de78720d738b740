/*
 * Drives the Qt message box and input box through real modal dialogs. WhenModalShown queues an
 * action that the dialog's own event loop runs once a visible modal widget exists, so the action
 * must be queued before Show or InputBox, which block until the dialog closes. ShowAndPress
 * records the captions, default button, icon, text and title into SeenBox, presses one button,
 * then appends the returned answer's letter to the title so that one struct carries both.
 */
#include "platform/qt_message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform_test_support.h"

namespace platform {
namespace {

using platform::testing::App;

// Runs act on the modal dialog as soon as it is on screen; the box's own event
// loop delivers the timer, so no waiting is needed.
void WhenModalShown(std::function<void(QWidget*)> act) {
  // If no visible modal widget exists yet, the action is queued again on another zero timer, and
  // this repeats until the dialog appears.
  QTimer::singleShot(0, [act = std::move(act)]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible()) {
      act(modal);
    } else {
      WhenModalShown(std::move(act));
    }
  });
}

struct SeenBox {
  std::vector<std::string> captions;
  std::string defaultCaption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  std::string text;
  std::string title;
};

// Inspects the box, then presses the button captioned press.
SeenBox ShowAndPress(const std::string& spec, const std::string& message, const std::string& press) {
  SeenBox seen;
  // The action captures seen by reference; it runs inside Show's event loop, before ShowAndPress
  // returns.
  WhenModalShown([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) seen.captions.push_back(b->text().toStdString());
    // Sorting makes the comparison ignore the order in which the box lays out its buttons.
    std::sort(seen.captions.begin(), seen.captions.end());
    if (box->defaultButton() != nullptr) seen.defaultCaption = box->defaultButton()->text().toStdString();
    seen.icon = box->icon();
    seen.text = box->text().toStdString();
    seen.title = box->windowTitle().toStdString();
    for (QAbstractButton* b : box->buttons()) {
      if (b->text().toStdString() == press) {
        b->click();
        return;
      }
    }
    // With no matching caption the box is rejected, so Show returns instead of waiting forever.
    ADD_FAILURE() << "no button " << press;
    box->reject();
  });
  QtMessageBox service;
  const auto layout = core::ParseMessageBoxSpec(spec);
  const auto answer = service.Show(message, "SORU:", layout);
  // The title becomes, for example, "SORU:|H" when Hayır was pressed.
  seen.title += "|" + core::AnswerLetter(answer);
  return seen;
}

TEST(QtMessageBox, ShowsTheParsedButtonsIconAndDefaultAndAnswersThePressedButton) {
  App();
  struct Case {
    const char* spec;
    std::vector<std::string> captions;  // sorted
    const char* defaultCaption;
    QMessageBox::Icon icon;
    const char* press;
    const char* letter;
  };
  // In these rows the trailing digit of a spec matches the position of the expected default among
  // its captions, for example 3 for İptal in Evet, Hayır, İptal; specs without a digit default to
  // the first caption.
  const Case cases[] = {
      {"EvetHayırSoru2", {"Evet", "Hayır"}, "Hayır", QMessageBox::Question, "Hayır", "H"},
      {"EvetHayırSoru2", {"Evet", "Hayır"}, "Hayır", QMessageBox::Question, "Evet", "E"},
      {"TamamHata1", {"Tamam"}, "Tamam", QMessageBox::Warning, "Tamam", "T"},
      {"TamamBilgi1", {"Tamam"}, "Tamam", QMessageBox::NoIcon, "Tamam", "T"},
      {"Tamamİnformation1", {"Tamam"}, "Tamam", QMessageBox::NoIcon, "Tamam", "T"},
      {"Tamaminformasyon1", {"Tamam"}, "Tamam", QMessageBox::Information, "Tamam", "T"},
      {"durduryeniden denegözardı et",
       {"Durdur", "Yeniden dene", "Yok say"},
       "Durdur",
       QMessageBox::Critical,
       "Yok say",
       "G"},
      {"EvetHayırİptalSoru3", {"Evet", "Hayır", "İptal"}, "İptal", QMessageBox::Question, "İptal", "İ"},
      {"TamamİptalUyarı2", {"Tamam", "İptal"}, "İptal", QMessageBox::Warning, "Tamam", "T"},
      {"Yeniden Deneİptal", {"Yeniden dene", "İptal"}, "Yeniden dene", QMessageBox::NoIcon, "Yeniden dene", "Y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.spec) + " / " + c.press);
    // The message separates its lines with '\r', and the box must show them separated by '\n'.
    const SeenBox seen = ShowAndPress(c.spec, "Satır bir\rSatır iki", c.press);
    EXPECT_EQ(seen.captions, c.captions);
    EXPECT_EQ(seen.defaultCaption, c.defaultCaption);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.text, "Satır bir\nSatır iki");
    EXPECT_EQ(seen.title, std::string("SORU:|") + c.letter);
  }
}

// A long path has no blank to wrap at: the box must still fit the screen and
// show every character of it.
TEST(QtMessageBox, LongPathWrapsInsideTheScreen) {
  App();
  // 180 W's with no blank make a path segment that can only be broken by force.
  const std::string folder = "/home/tahakkuk/" + std::string(180, 'W') + "/fbe";
  const std::string message = "Yol çok uzun:\r" + folder + "/nisan2024.mdb dosyası açılamadı.";
  const QString shown = QString::fromStdString(core::MessageDisplayText(message));
  WhenModalShown([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    QString text = box->text();
    // Zero-width spaces (U+200B) are removed before comparing, so only the added break points may
    // differ from MessageDisplayText.
    EXPECT_EQ(text.remove(QChar(0x200B)), shown);
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_LE(box->width(), screen.width());
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    // Nothing of the text is cut off at the label's right edge.
    EXPECT_LE(label->minimumSizeHint().width(), label->width());
    // The label must be tall enough for the wrapped text at its current width.
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
    box->defaultButton()->click();
  });
  QtMessageBox service;
  EXPECT_EQ(service.Show(message, "HATA:", core::ParseMessageBoxSpec("TamamHata1")), core::MessageBoxButton::Ok);
}

// The first dialog starts empty and is accepted with SİL typed in; the second starts with the
// given default OKU and is cancelled, which must give nullopt.
TEST(QtMessageBox, InputBoxReturnsTheTypedTextOrNothingWhenCancelled) {
  App();
  QtMessageBox service;
  WhenModalShown([](QWidget* w) {
    auto* dialog = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "SON UYARI:");
    EXPECT_EQ(dialog->textValue().toStdString(), "");
    dialog->setTextValue(QStringLiteral("SİL"));
    dialog->accept();
  });
  // value_or("?") makes an unexpected nullopt show up as "?" in the failure.
  EXPECT_EQ(service.InputBox("SON UYARI:", "Silmek için SİL yazınız", "").value_or("?"), "SİL");

  WhenModalShown([](QWidget* w) {
    auto* dialog = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textValue().toStdString(), "OKU");
    dialog->reject();
  });
  EXPECT_EQ(service.InputBox("SON UYARI:", "Okumak için OKU yazınız", "OKU"), std::nullopt);
}

TEST(QtMessageBox, TurkishMessageBoxGoesThroughTheInstalledQtBox) {
  App();
  // The current service is taken out and kept, then put back at the end, so later tests find it as
  // before.
  auto previous = core::SetMessageBoxService(nullptr);
  InstallQtMessageBox();
  WhenModalShown([](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    box->defaultButton()->click();
  });
  // Clicking the default button of "EvetHayırSoru2", which is Hayır, must come back as the letter
  // "H".
  EXPECT_EQ(core::TurkishMessageBox("Kayıt silinsin mi?", "SORU:", "EvetHayırSoru2"), "H");
  core::SetMessageBoxService(previous);
}

}  // namespace
}  // namespace platform
