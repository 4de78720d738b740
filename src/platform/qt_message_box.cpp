#include "platform/qt_message_box.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QMessageBox::Icon IconOf(core::MessageBoxIcon icon) {
  switch (icon) {
    case core::MessageBoxIcon::Stop: return QMessageBox::Critical;
    case core::MessageBoxIcon::Question: return QMessageBox::Question;
    case core::MessageBoxIcon::Exclamation: return QMessageBox::Warning;
    case core::MessageBoxIcon::Information: return QMessageBox::Information;
    case core::MessageBoxIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// Roles decide what Escape does: a box with Cancel (or only OK) closes with
// it, a Yes/No box answers No, and Abort/Retry/Ignore cannot be escaped.
QMessageBox::ButtonRole RoleOf(core::MessageBoxButton button) {
  switch (button) {
    case core::MessageBoxButton::Ok: return QMessageBox::AcceptRole;
    case core::MessageBoxButton::Cancel: return QMessageBox::RejectRole;
    case core::MessageBoxButton::Yes: return QMessageBox::YesRole;
    case core::MessageBoxButton::No: return QMessageBox::NoRole;
    default: return QMessageBox::ActionRole;
  }
}

// A path or a name without blanks cannot be wrapped, and a box as wide as it
// runs off the screen or cuts the path the clerk must read. A zero-width break
// after every few characters of a long word lets it wrap; it shows nothing.
QString Wrappable(const QString& text) {
  constexpr int kLongestRun = 40;
  QString out;
  out.reserve(text.size() + text.size() / kLongestRun);
  int run = 0;
  for (const QChar c : text) {
    if (c.isSpace()) {
      run = 0;
    } else if (!c.isLowSurrogate() && ++run > kLongestRun) {
      out += QChar(0x200B);
      run = 1;
    }
    out += c;
  }
  return out;
}

}  // namespace

// A box belongs to the window in front of the clerk, so that it stands before that window at
// once: the modal window on top, whatever the desktop has made active yet (it hands a window
// the focus a while after it shows, and the window active before may meanwhile have gone to the
// taskbar, taking its boxes out of sight while they hold every window). Without one, the active
// window; a minimised one owns no box.
QWidget* QtMessageBox::Owner() const {
  if (parent_ != nullptr) return parent_;
  for (QWidget* window : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
    if (window != nullptr && window->isVisible() && !window->isMinimized()) return window;
  }
  return nullptr;
}

QtMessageBox::Button QtMessageBox::Show(const std::string& message, const std::string& title,
                                        const core::MessageBoxLayout& layout) {
  if (QApplication::instance() == nullptr) return Button::None;
  QApplication::beep();
  QCoreApplication::processEvents();

  QMessageBox box(Owner());
  box.setWindowTitle(Q(title));
  box.setTextFormat(Qt::PlainText);
  box.setText(Wrappable(Q(core::MessageDisplayText(message))));
  box.setIcon(IconOf(layout.icon));
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);

  std::vector<std::pair<QPushButton*, core::MessageBoxButton>> pushButtons;
  for (const auto b : layout.Buttons()) {
    pushButtons.emplace_back(box.addButton(Q(core::ButtonCaption(b)), RoleOf(b)), b);
  }
  for (const auto& [push, b] : pushButtons) {
    if (b == layout.DefaultButton()) box.setDefaultButton(push);
  }
  if (pushButtons.size() == 1) box.setEscapeButton(pushButtons.front().first);

  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (const auto& [push, b] : pushButtons) {
    if (push == clicked) return b;
  }
  return Button::None;
}

std::optional<std::string> QtMessageBox::InputBox(const std::string& title, const std::string& prompt,
                                                  const std::string& defaultText) {
  if (QApplication::instance() == nullptr) return std::nullopt;
  QInputDialog dialog(Owner());
  dialog.setWindowTitle(Q(title));
  dialog.setLabelText(Q(core::MessageDisplayText(prompt)));
  dialog.setTextValue(Q(defaultText));
  dialog.setOkButtonText(QStringLiteral("Tamam"));
  dialog.setCancelButtonText(QStringLiteral("İptal"));
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

void InstallQtMessageBox(QWidget* parent) { core::SetMessageBoxService(std::make_shared<QtMessageBox>(parent)); }

}  // namespace platform
