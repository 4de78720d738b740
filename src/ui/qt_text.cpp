/*
 * Converts the engine's UTF-8 strings and RGB colours into Qt's QString and QColor types, and
 * back.
 */
#include "ui/qt_text.h"

namespace ui {

QString QText(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string StdText(const QString& text) { return text.toStdString(); }

QColor ColourOf(core::Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }

}  // namespace ui
