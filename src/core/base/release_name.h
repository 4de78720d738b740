// The release name that the maker's page gives for a newer release. The page
// comes from outside, so a name is only taken when it is a plain file name:
// a page can never make the program write outside its download folder.
#pragma once

#include <string>
#include <string_view>

namespace core {

// Letters, digits, blank, ".", "_" and "-" only, without "..", not "." alone,
// at most 255 bytes.
bool IsPlainReleaseFileName(std::string_view name);

// "MMF son sürüm", "FEF son sürüm" or "FBE son sürüm" by the unit code that
// the working folder contains (tested in that order, the last match wins);
// empty when it contains none.
std::string ReleaseMarkerFor(std::string_view workFolder);

// The release name of a downloaded page: at the first line holding the marker,
// the next line's text after its first "/" and before the next '"'. Empty when
// there is no marker, no next line, or the name is not a plain file name.
std::string ParseLatestReleaseName(std::string_view pageText, std::string_view workFolder);

// "Sürüm:1997-10 Haziran 2016" -> "10 Haziran 2016", with every "-" made a blank
// and the month names written without Turkish letters ("Kasım" -> "Kasim").
std::string CurrentReleaseText(std::string_view versionText);

// The check runs only now and then: for a draw r of 1..49 when r > 30 and r is odd.
bool ReleaseCheckRunsFor(int r);

}  // namespace core
