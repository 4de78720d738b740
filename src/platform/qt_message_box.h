// The program's message box drawn with Qt: Turkish button captions, the icon
// and default button the spec asked for, and "\r" shown as a line break.
#pragma once

#include <optional>
#include <string>

#include "core/base/message_box.h"

class QWidget;

namespace platform {

class QtMessageBox : public core::MessageBoxService {
 public:
  // parent = nullptr: the box belongs to the modal window on top or else the active window,
  // when it is on the screen.
  explicit QtMessageBox(QWidget* parent = nullptr) : parent_(parent) {}

  Button Show(const std::string& message, const std::string& title, const core::MessageBoxLayout& layout) override;
  std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                      const std::string& defaultText) override;

 private:
  QWidget* Owner() const;
  QWidget* parent_;
};

// Makes a QtMessageBox the process-wide message box.
void InstallQtMessageBox(QWidget* parent = nullptr);

}  // namespace platform
