/*
 * Tests the Turkish message box layer. A spec text of Turkish keywords becomes a layout of
 * buttons, icon and default button, and carriage returns in a message become line breaks.
 * TurkishMessageBox and TurkishInputBox go through the service that is currently installed.
 * ScopedScriptedMessageBox installs a recorder for one scope; it answers from queued replies and
 * keeps every box shown.
 */
#include "core/base/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

using B = MessageBoxButton;
using Bs = MessageBoxButtons;
using I = MessageBoxIcon;

TEST(MessageBoxSpec, ReadsButtonsIconAndDefaultFromTheKeywords) {
  struct Case {
    const char* spec;
    Bs buttons;
    I icon;
    int defaultButton;
  };
  // Keywords are matched without regard to case, and trailing digits give the 1-based default
  // button. The spec text itself is kept unchanged in the layout.
  const Case cases[] = {
      {"TamamHata1", Bs::Ok, I::Exclamation, 1},
      {"TamamUyarı1", Bs::Ok, I::Exclamation, 1},
      {"TamamBilgi1", Bs::Ok, I::None, 1},
      {"Tamam1", Bs::Ok, I::None, 1},
      {"Tamam1Soru1", Bs::Ok, I::Question, 1},
      {"EvetHayırSoru2", Bs::YesNo, I::Question, 2},
      {"HataTamam1", Bs::Ok, I::Exclamation, 1},
      {"TamamHata", Bs::Ok, I::Exclamation, 1},
      {"Tamamİnformasyon1", Bs::Ok, I::Information, 1},
      {"Tamaminformasyon1", Bs::Ok, I::Information, 1},
      // "information" is not a keyword.
      {"Tamamİnformation1", Bs::Ok, I::None, 1},
      // Contains "dur", which comes first among the icons.
      {"durduryeniden denegözardı et", Bs::AbortRetryIgnore, I::Stop, 1},
      {"DurdurYeniden DeneYoksay", Bs::AbortRetryIgnore, I::Stop, 1},
      {"TamamİptalUyarı2", Bs::OkCancel, I::Exclamation, 2},
      // The longer keyword found later wins over the "evethayır" it contains.
      {"EvetHayırİptalSoru3", Bs::YesNoCancel, I::Question, 3},
      {"Yeniden Deneİptal", Bs::RetryCancel, I::None, 1},
      // Upper case is lowered by Turkish rules: I becomes ı, so HAYIR matches "hayır".
      {"EVETHAYIRSORU2", Bs::YesNo, I::Question, 2},
      // The icon table's order decides, not the order in the text.
      {"UyarıSoru", Bs::Ok, I::Question, 1},
      {"", Bs::Ok, I::None, 1},
      {"Bilinmeyen", Bs::Ok, I::None, 1},
      // A default beyond the buttons present stays on the first.
      {"Tamam2", Bs::Ok, I::None, 1},
      {"EvetHayır3", Bs::YesNo, I::None, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    const MessageBoxLayout layout = ParseMessageBoxSpec(c.spec);
    EXPECT_EQ(layout.buttons, c.buttons);
    EXPECT_EQ(layout.icon, c.icon);
    EXPECT_EQ(layout.defaultButton, c.defaultButton);
    EXPECT_EQ(layout.spec, c.spec);
  }
}

// Default 2 in a Yes/No box points at the second button, No.
TEST(MessageBoxSpec, YesNoQuestionDefaultsToNo) {
  const MessageBoxLayout layout = ParseMessageBoxSpec("EvetHayırSoru2");
  EXPECT_EQ(layout.Buttons(), (std::vector<B>{B::Yes, B::No}));
  EXPECT_EQ(layout.DefaultButton(), B::No);
}

TEST(MessageBoxSpec, ButtonOrderAndCaptions) {
  EXPECT_EQ(ButtonsOf(Bs::AbortRetryIgnore), (std::vector<B>{B::Abort, B::Retry, B::Ignore}));
  EXPECT_EQ(ButtonsOf(Bs::YesNoCancel), (std::vector<B>{B::Yes, B::No, B::Cancel}));
  EXPECT_EQ(ButtonsOf(Bs::RetryCancel), (std::vector<B>{B::Retry, B::Cancel}));
  struct Case {
    B button;
    const char* letter;
    const char* caption;
  };
  // AnswerLetter gives the letter TurkishMessageBox returns for each button, and the letter for
  // None is a blank.
  const Case cases[] = {
      {B::Ok, "T", "Tamam"},           {B::Cancel, "İ", "İptal"},   {B::Abort, "D", "Durdur"},
      {B::Retry, "Y", "Yeniden dene"}, {B::Ignore, "G", "Yok say"}, {B::Yes, "E", "Evet"},
      {B::No, "H", "Hayır"},           {B::None, " ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    EXPECT_EQ(AnswerLetter(c.button), c.letter);
    EXPECT_EQ(ButtonCaption(c.button), c.caption);
  }
}

TEST(MessageBoxDisplay, CarriageReturnsBecomeLineBreaks) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A lone "\r" becomes "\n", and a "\r\n" or "\n\r" pair collapses into a single "\n". Worked
  // example: "a\n\r\n\rb" holds two pairs and so gives two breaks.
  const Case cases[] = {
      {"a\rb", "a\nb"},
      {"a\nb", "a\nb"},
      {"Programı ikinci kez başlattınız\n\rÖnceki etkinleştirilecek",
       "Programı ikinci kez başlattınız\nÖnceki etkinleştirilecek"},
      {"a\r\nb", "a\nb"},
      {"UYARILAR var\r\rRAPOR/USB", "UYARILAR var\n\nRAPOR/USB"},
      {"a\n\r\n\rb", "a\n\nb"},
      {"düz", "düz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(MessageDisplayText(c.in), c.out);
  }
}

TEST(TurkishMessageBox, AnswersWithTheLetterOfThePressedButtonAndRecordsTheBox) {
  ScopedScriptedMessageBox box;
  // A reply can be queued as a button or as its answer letter; replies are used in the order
  // queued.
  box->QueueAnswer(B::No);
  EXPECT_EQ(TurkishMessageBox("Silinsin mi?", "SORU:", "EvetHayırSoru2"), "H");
  box->QueueAnswer("E");
  EXPECT_EQ(TurkishMessageBox("Devam?", "SORU:", "EvetHayırSoru2"), "E");
  ASSERT_EQ(box->Shown().size(), 2u);
  const ShownMessage& first = box->Shown()[0];
  EXPECT_FALSE(first.isInputBox);
  EXPECT_EQ(first.message, "Silinsin mi?");
  EXPECT_EQ(first.title, "SORU:");
  EXPECT_EQ(first.layout.spec, "EvetHayırSoru2");
  EXPECT_EQ(first.layout.buttons, Bs::YesNo);
  EXPECT_EQ(first.layout.icon, I::Question);
  EXPECT_EQ(first.layout.DefaultButton(), B::No);
  EXPECT_EQ(first.answer, B::No);
}

TEST(TurkishMessageBox, NoAnswerOrAButtonTheBoxDoesNotHaveGivesBlank) {
  ScopedScriptedMessageBox box;
  // With no reply queued, the answer is a blank. Queuing Yes for a box that has only Ok also gives
  // a blank.
  EXPECT_EQ(TurkishMessageBox("Bilgi", "BİLGİ:", "TamamBilgi1"), " ");
  box->QueueAnswer(B::Yes);
  EXPECT_EQ(TurkishMessageBox("Bilgi", "BİLGİ:", "Tamam1"), " ");
  EXPECT_EQ(box->Shown().size(), 2u);
  // "X" is no button's answer letter, so queuing it throws.
  EXPECT_THROW(box->QueueAnswer("X"), std::invalid_argument);
}

// A message is read to its end: the sentence that says what now holds is
// often its last. Only the title keeps its 255 characters.
TEST(TurkishMessageBox, ShowsTheWholeMessageAndCutsOnlyTheTitle) {
  ScopedScriptedMessageBox box;
  const std::string folder = "/home/tahakkuk.memuru/.local/share/borvek2000/fbe";
  const std::string message = folder + "/nisan2024.mdb dosyası açılamadı.\rVeritabanı dosyası bozuk: " + folder +
                              "/nisan2024.mdb\r\rŞimdi " + folder + "/test.mdb dosyası ile çalışıyorsunuz.";
  ASSERT_GT(message.size(), 255u);
  std::string longTitle;
  for (int i = 0; i < 300; ++i) longTitle += "ş";
  TurkishMessageBox(message, longTitle, "TamamUyarı1");
  ASSERT_EQ(box->Shown().size(), 1u);
  EXPECT_EQ(box->Shown()[0].message, message);
  // 255 characters of two bytes each: cut by characters, never inside one.
  EXPECT_EQ(box->Shown()[0].title.size(), 510u);
}

TEST(TurkishMessageBox, DefaultServiceAnswersBlankAndCancelsInput) {
  // Installing nullptr brings in a default recorder that answers blank and cancels every input
  // box. It still records the boxes, as the dynamic_cast below shows.
  auto previous = SetMessageBoxService(nullptr);
  EXPECT_EQ(TurkishMessageBox("Mesaj", "UYARI:", "TamamUyarı1"), " ");
  EXPECT_EQ(TurkishInputBox("SON UYARI:", "Silmek için SİL yazınız", ""), std::nullopt);
  auto* recorder = dynamic_cast<ScriptedMessageBox*>(&CurrentMessageBoxService());
  ASSERT_NE(recorder, nullptr);
  ASSERT_EQ(recorder->Shown().size(), 2u);
  EXPECT_EQ(recorder->Shown()[0].message, "Mesaj");
  SetMessageBoxService(previous);
}

TEST(TurkishMessageBox, ScopedServiceIsRemovedAtTheEndOfTheScope) {
  MessageBoxService* before = &CurrentMessageBoxService();
  {
    ScopedScriptedMessageBox box;
    // While the scope lasts, the installed service is the box itself, and leaving the scope puts
    // the earlier service back.
    EXPECT_EQ(&CurrentMessageBoxService(), &*box);
  }
  EXPECT_EQ(&CurrentMessageBoxService(), before);
}

TEST(TurkishInputBox, ReturnsTheTypedTextOrNothingWhenCancelled) {
  ScopedScriptedMessageBox box;
  // Inputs are used in order, and a queued nullopt stands for pressing Cancel. It is recorded with
  // the answer Cancel.
  box->QueueInput("SİL");
  box->QueueInput(std::nullopt);
  EXPECT_EQ(TurkishInputBox("SON UYARI:", "Silmek için SİL yazınız", "").value_or("?"), "SİL");
  EXPECT_EQ(TurkishInputBox("SON UYARI:", "Okumak için OKU yazınız", "x"), std::nullopt);
  ASSERT_EQ(box->Shown().size(), 2u);
  EXPECT_TRUE(box->Shown()[0].isInputBox);
  EXPECT_EQ(box->Shown()[0].title, "SON UYARI:");
  EXPECT_EQ(box->Shown()[0].message, "Silmek için SİL yazınız");
  EXPECT_EQ(box->Shown()[1].defaultText, "x");
  EXPECT_EQ(box->Shown()[1].answer, B::Cancel);
  // Both queued inputs were used, so none remain.
  EXPECT_EQ(box->PendingInputs(), 0u);
}

}  // namespace
}  // namespace core
