/*
 * Sends every message and input box of the program through one replaceable MessageBoxService kept
 * in a function-local slot, a ScriptedMessageBox until another is installed. TurkishMessageBox
 * parses a free-text spec into buttons, icon and default button, shows the message through the
 * service and turns the pressed button into a one-letter answer, or " " for a button that was not
 * offered. ScriptedMessageBox answers from queues filled beforehand and records each box it shows.
 * ScopedScriptedMessageBox installs one for a scope and puts the previous service back when
 * destroyed.
 */
#include "core/base/message_box.h"

#include <stdexcept>
#include <utility>

#include "core/base/text_routines.h"
#include "support/text.h"

namespace core {

namespace {

struct ButtonKeyword {
  std::string_view keyword;
  MessageBoxButtons buttons;
};

// Checked in this order; a later match replaces an earlier one, so the longer
// "evethayıriptal" wins over the "evethayır" it contains.
constexpr ButtonKeyword kButtonKeywords[] = {
    {"tamam", MessageBoxButtons::Ok},
    {"tamamiptal", MessageBoxButtons::OkCancel},
    {"durduryeniden deneyoksay", MessageBoxButtons::AbortRetryIgnore},
    {"durduryeniden denegözardı et", MessageBoxButtons::AbortRetryIgnore},
    {"evethayır", MessageBoxButtons::YesNo},
    {"evethayıriptal", MessageBoxButtons::YesNoCancel},
    {"yeniden deneiptal", MessageBoxButtons::RetryCancel},
};

struct IconKeyword {
  std::string_view keyword;
  MessageBoxIcon icon;
};

// Checked in this order; the first match wins.
constexpr IconKeyword kIconKeywords[] = {
    {"dur", MessageBoxIcon::Stop},
    {"soru", MessageBoxIcon::Question},
    {"uyarı", MessageBoxIcon::Exclamation},
    {"hata", MessageBoxIcon::Exclamation},
    {"informasyon", MessageBoxIcon::Information},
};

// Created on first use, so boxes shown before any SetMessageBoxService call go to a
// ScriptedMessageBox.
std::shared_ptr<MessageBoxService>& CurrentSlot() {
  static std::shared_ptr<MessageBoxService> current = std::make_shared<ScriptedMessageBox>();
  return current;
}

// In characters: applied to the spec and the title, never to the message.
constexpr int kMaxText = 255;

}  // namespace

std::vector<MessageBoxButton> ButtonsOf(MessageBoxButtons buttons) {
  using B = MessageBoxButton;
  switch (buttons) {
    case MessageBoxButtons::Ok: return {B::Ok};
    case MessageBoxButtons::OkCancel: return {B::Ok, B::Cancel};
    case MessageBoxButtons::AbortRetryIgnore: return {B::Abort, B::Retry, B::Ignore};
    case MessageBoxButtons::YesNo: return {B::Yes, B::No};
    case MessageBoxButtons::YesNoCancel: return {B::Yes, B::No, B::Cancel};
    case MessageBoxButtons::RetryCancel: return {B::Retry, B::Cancel};
  }
  // Reached only for a value outside the enumerators; it offers Ok alone.
  return {B::Ok};
}

std::vector<MessageBoxButton> MessageBoxLayout::Buttons() const { return ButtonsOf(buttons); }

MessageBoxButton MessageBoxLayout::DefaultButton() const {
  const auto all = Buttons();
  // defaultButton counts from 1; out of range, the first button offered is the default.
  if (defaultButton >= 1 && static_cast<std::size_t>(defaultButton) <= all.size()) return all[defaultButton - 1];
  return all.front();
}

MessageBoxLayout ParseMessageBoxSpec(std::string_view spec) {
  MessageBoxLayout layout;
  layout.spec = std::string(spec);
  // Turkish lower case lets "Tamam" or "İptal" match the keywords. Keywords match anywhere, so
  // "HataTamam1" gives Ok, Exclamation and default 1.
  const std::string s = TurkishLowerCase(std::string(spec));
  for (const auto& k : kButtonKeywords) {
    // No break: every keyword is tried, and the last one found decides, so "tamamiptal" replaces
    // the "tamam" it contains.
    if (s.find(k.keyword) != std::string::npos) layout.buttons = k.buttons;
  }
  for (const auto& k : kIconKeywords) {
    if (s.find(k.keyword) != std::string::npos) {
      layout.icon = k.icon;
      // "dur" comes first, so a spec naming the "Durdur" buttons gets the Stop icon even if "hata"
      // is in it too.
      break;
    }
  }
  // A "2" or "3" anywhere in the spec asks for that default; "3" beats "2" when both appear.
  // "EvetHayır3" has two buttons, so its default falls back to 1.
  int wanted = 1;
  if (s.find('2') != std::string::npos) wanted = 2;
  if (s.find('3') != std::string::npos) wanted = 3;
  // A default beyond the buttons present falls back to the first, as the
  // system box did.
  layout.defaultButton = static_cast<std::size_t>(wanted) <= layout.Buttons().size() ? wanted : 1;
  return layout;
}

std::string AnswerLetter(MessageBoxButton button) {
  switch (button) {
    case MessageBoxButton::Ok: return "T";
    case MessageBoxButton::Cancel: return "İ";
    case MessageBoxButton::Abort: return "D";
    case MessageBoxButton::Retry: return "Y";
    case MessageBoxButton::Ignore: return "G";
    case MessageBoxButton::Yes: return "E";
    case MessageBoxButton::No: return "H";
    // None has no letter; it shares the " " answered for a button not offered.
    case MessageBoxButton::None: break;
  }
  return " ";
}

std::string ButtonCaption(MessageBoxButton button) {
  switch (button) {
    case MessageBoxButton::Ok: return "Tamam";
    case MessageBoxButton::Cancel: return "İptal";
    case MessageBoxButton::Abort: return "Durdur";
    case MessageBoxButton::Retry: return "Yeniden dene";
    case MessageBoxButton::Ignore: return "Yok say";
    case MessageBoxButton::Yes: return "Evet";
    case MessageBoxButton::No: return "Hayır";
    case MessageBoxButton::None: break;
  }
  return "";
}

std::string MessageDisplayText(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (std::size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    if (c == '\r' || c == '\n') {
      // CRLF, LFCR, a lone CR and a lone LF each become one '\n'. "a\r\nb" gives "a\nb", and
      // "a\r\r" gives "a\n\n", since two CRs are not a pair.
      const char pair = c == '\r' ? '\n' : '\r';
      if (i + 1 < message.size() && message[i + 1] == pair) ++i;
      out += '\n';
    } else {
      out += c;
    }
  }
  return out;
}

std::shared_ptr<MessageBoxService> SetMessageBoxService(std::shared_ptr<MessageBoxService> service) {
  auto& slot = CurrentSlot();
  auto previous = std::move(slot);
  // A null service installs a fresh ScriptedMessageBox, so the slot is never empty and
  // CurrentMessageBoxService may dereference it.
  slot = service ? std::move(service) : std::make_shared<ScriptedMessageBox>();
  return previous;
}

MessageBoxService& CurrentMessageBoxService() { return *CurrentSlot(); }

std::string TurkishMessageBox(const std::string& message, const std::string& title, const std::string& spec) {
  // The spec is cut before parsing, so keywords or digits beyond its 255th character are not seen.
  const MessageBoxLayout layout = ParseMessageBoxSpec(CutText(spec, kMaxText));
  // Keep the service alive even if a handler running inside the box replaces it.
  const std::shared_ptr<MessageBoxService> service = CurrentSlot();
  // The message is shown whole: a cut one loses its last sentence, which is
  // often the one that tells the clerk what now holds (the file he works in).
  const MessageBoxButton pressed = service->Show(message, CutText(title, kMaxText), layout);
  const auto offered = layout.Buttons();
  for (const auto b : offered) {
    // A scripted box with no answer queued presses None, which no layout offers, so the answer is
    // " ".
    if (b == pressed) return AnswerLetter(pressed);
  }
  return " ";
}

std::optional<std::string> TurkishInputBox(const std::string& title, const std::string& prompt,
                                           const std::string& defaultText) {
  const std::shared_ptr<MessageBoxService> service = CurrentSlot();
  // The copied pointer keeps the service alive while the input box is open, as in
  // TurkishMessageBox.
  return service->InputBox(title, prompt, defaultText);
}

void ScriptedMessageBox::QueueAnswer(MessageBoxButton button) { answers_.push_back(button); }

void ScriptedMessageBox::QueueAnswer(std::string_view letter) {
  using B = MessageBoxButton;
  // None is in the list, so QueueAnswer(" ") queues None; any letter that matches no button
  // throws.
  for (const B b : {B::Ok, B::Cancel, B::Abort, B::Retry, B::Ignore, B::Yes, B::No, B::None}) {
    if (AnswerLetter(b) == letter) {
      answers_.push_back(b);
      return;
    }
  }
  throw std::invalid_argument("Bilinmeyen cevap harfi: \"" + std::string(letter) + "\"");
}

void ScriptedMessageBox::QueueInput(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }

MessageBoxService::Button ScriptedMessageBox::Show(const std::string& message, const std::string& title,
                                                   const MessageBoxLayout& layout) {
  MessageBoxButton answer = MessageBoxButton::None;
  // With the queue empty the answer is None, which TurkishMessageBox turns into " ".
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  ShownMessage shown;
  shown.message = message;
  shown.title = title;
  shown.layout = layout;
  shown.answer = answer;
  shown_.push_back(std::move(shown));
  return answer;
}

std::optional<std::string> ScriptedMessageBox::InputBox(const std::string& title, const std::string& prompt,
                                                        const std::string& defaultText) {
  std::optional<std::string> input;
  if (!inputs_.empty()) {
    input = std::move(inputs_.front());
    inputs_.pop_front();
  }
  ShownMessage shown;
  shown.isInputBox = true;
  shown.message = prompt;
  shown.title = title;
  shown.defaultText = defaultText;
  shown.input = input;
  // Text given counts as Ok in the record, nullopt as Cancel.
  shown.answer = input ? MessageBoxButton::Ok : MessageBoxButton::Cancel;
  shown_.push_back(std::move(shown));
  return input;
}

// Empties both answer queues and the record of boxes shown.
void ScriptedMessageBox::Clear() {
  answers_.clear();
  inputs_.clear();
  shown_.clear();
}

ScopedScriptedMessageBox::ScopedScriptedMessageBox()
    : box_(std::make_shared<ScriptedMessageBox>()), previous_(SetMessageBoxService(box_)) {}

// Puts the kept service back; had none been kept, SetMessageBoxService installs a fresh scripted
// box.
ScopedScriptedMessageBox::~ScopedScriptedMessageBox() { SetMessageBoxService(std::move(previous_)); }

bool TypedWordConfirms(const std::optional<std::string>& typed, std::string_view word) {
  // A cancelled box never confirms. The typed text is trimmed and then compared exactly, so case
  // matters.
  return typed && support::TrimUtf8(*typed) == word;
}

}  // namespace core
