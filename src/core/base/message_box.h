// The one message box of the program. Windows describe a box by a short
// Turkish text ("TamamHata1", "EvetHayırSoru2") that chooses its buttons, icon
// and default button, and get the pressed button back as one letter
// ("T", "İ", "D", "Y", "G", "E", "H", or " " when nothing was answered).
// The box itself is drawn by a MessageBoxService: the Qt one in the program,
// a ScriptedMessageBox in tests and in headless runs.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class MessageBoxButton { None, Ok, Cancel, Abort, Retry, Ignore, Yes, No };

enum class MessageBoxButtons { Ok, OkCancel, AbortRetryIgnore, YesNo, YesNoCancel, RetryCancel };

enum class MessageBoxIcon { None, Stop, Question, Exclamation, Information };

struct MessageBoxLayout {
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
  MessageBoxIcon icon = MessageBoxIcon::None;
  int defaultButton = 1;  // 1-based position among Buttons(); always a valid position
  std::string spec;       // the text the layout was read from, kept for records and tests

  // The buttons in the order they are shown, e.g. {Yes, No}.
  std::vector<MessageBoxButton> Buttons() const;
  MessageBoxButton DefaultButton() const;
  bool operator==(const MessageBoxLayout&) const = default;
};

// Lower-cases the spec by Turkish rules and reads the keywords: the last button
// keyword found wins ("evethayıriptal" over "evethayır"), the first icon keyword
// wins, "2" or "3" picks the default button (clamped to the buttons present).
MessageBoxLayout ParseMessageBoxSpec(std::string_view spec);

std::vector<MessageBoxButton> ButtonsOf(MessageBoxButtons buttons);

// "T" for Ok, "İ" Cancel, "D" Abort, "Y" Retry, "G" Ignore, "E" Yes, "H" No, " " otherwise.
std::string AnswerLetter(MessageBoxButton button);

// Turkish caption of a button: "Tamam", "İptal", "Durdur", "Yeniden dene", "Yok say",
// "Evet", "Hayır"; empty for None.
std::string ButtonCaption(MessageBoxButton button);

// The message as it is to be displayed: "\r\n", "\n\r", a lone "\r" and a lone
// "\n" each become one "\n" line break.
std::string MessageDisplayText(std::string_view message);

class MessageBoxService {
 public:
  using Button = MessageBoxButton;
  virtual ~MessageBoxService() = default;
  // Shows the box and waits; None when the box could not be shown or was dismissed
  // without a button.
  virtual Button Show(const std::string& message, const std::string& title, const MessageBoxLayout& layout) = 0;
  // The typed confirmations ("SİL", "OKU"): the text entered, or nullopt when cancelled.
  virtual std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                              const std::string& defaultText) = 0;
};

// Installs the process-wide service and returns the previous one. nullptr puts
// back the built-in default, a ScriptedMessageBox with nothing queued (every box
// answers " ", every input box is cancelled, everything shown is recorded).
std::shared_ptr<MessageBoxService> SetMessageBoxService(std::shared_ptr<MessageBoxService> service);
MessageBoxService& CurrentMessageBoxService();

// Shows the whole message and the title (cut to 255 characters) in a box laid out by spec;
// returns the answer letter, " " when the service answered None or a button the
// box does not have.
std::string TurkishMessageBox(const std::string& message, const std::string& title, const std::string& spec);

// The stock input box of the current service.
std::optional<std::string> TurkishInputBox(const std::string& title, const std::string& prompt,
                                           const std::string& defaultText = "");

// Whether the text typed into a "SON UYARI:" input box confirms: blanks
// around it removed, it must be the word exactly ("SİLME" is not "SİL", nor
// is "sil"); a cancelled box never confirms.
bool TypedWordConfirms(const std::optional<std::string>& typed, std::string_view word);

// One box or input box as the scripted service saw it.
struct ShownMessage {
  bool isInputBox = false;
  std::string message;  // the prompt for an input box
  std::string title;
  MessageBoxLayout layout;  // spec, buttons, icon, default; Ok for an input box
  std::string defaultText;  // input boxes only
  MessageBoxButton answer = MessageBoxButton::None;
  std::optional<std::string> input;  // input boxes only
};

// Answers boxes from a queue and records every box shown. An empty queue answers
// None (" ") and cancels input boxes.
class ScriptedMessageBox : public MessageBoxService {
 public:
  void QueueAnswer(MessageBoxButton button);
  void QueueAnswer(std::string_view letter);         // "E", "H", "T", "İ"... ; raises std::invalid_argument otherwise
  void QueueInput(std::optional<std::string> text);  // nullopt = Cancel

  Button Show(const std::string& message, const std::string& title, const MessageBoxLayout& layout) override;
  std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                      const std::string& defaultText) override;

  const std::vector<ShownMessage>& Shown() const { return shown_; }
  std::size_t PendingAnswers() const { return answers_.size(); }
  std::size_t PendingInputs() const { return inputs_.size(); }
  void Clear();  // forgets the record and the queues

 private:
  std::deque<MessageBoxButton> answers_;
  std::deque<std::optional<std::string>> inputs_;
  std::vector<ShownMessage> shown_;
};

// Installs a fresh ScriptedMessageBox for the lifetime of the guard and puts the
// previous service back afterwards.
class ScopedScriptedMessageBox {
 public:
  ScopedScriptedMessageBox();
  ~ScopedScriptedMessageBox();
  ScopedScriptedMessageBox(const ScopedScriptedMessageBox&) = delete;
  ScopedScriptedMessageBox& operator=(const ScopedScriptedMessageBox&) = delete;
  ScriptedMessageBox& operator*() { return *box_; }
  ScriptedMessageBox* operator->() { return box_.get(); }

 private:
  std::shared_ptr<ScriptedMessageBox> box_;
  std::shared_ptr<MessageBoxService> previous_;
};

}  // namespace core
