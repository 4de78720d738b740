// The signatory file ("Yetkililer.txt"): the faculty presets and the names of
// the people who sign the month's papers, one to a line, kept in the working
// folder and edited by the clerk with whatever editor is at hand.
#pragma once

#include <string>

namespace core {

// The text of a signatory file as the program reads it: Windows-1254 unless the
// bytes are UTF-8 holding non-ASCII letters (a file saved by a newer editor),
// or UTF-16 with its byte-order mark; a UTF-8 mark is dropped.
std::string SignatoryFileText(const std::string& bytes);

}  // namespace core
