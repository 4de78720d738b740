// Texts and colours between the engine and Qt: the engine's UTF-8 texts and
// colours become Qt's and back, in one place.
#pragma once

#include <QColor>
#include <QString>

#include <string>
#include <string_view>

#include "core/base/rgb.h"

namespace ui {

QString QText(std::string_view utf8);
std::string StdText(const QString& text);
QColor ColourOf(core::Rgb colour);

}  // namespace ui
