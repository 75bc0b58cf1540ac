#pragma once
// Pictures of the report as PNG bytes with their pixel size and resolution; BMP (what the
// plots save) and the other formats Qt reads without plugins are converted.

#include <string>

namespace report_program {

struct ReportPicture {
  std::string png;  // the PNG file's bytes
  int width = 0;    // px
  int height = 0;   // px
  double dpi = 96;  // horizontal resolution from the file, 96 when it gives none
};

// False with the reason when the file is missing or cannot be read as a picture.
bool LoadReportPicture(const std::string& path, ReportPicture& picture, std::string& error);

}  // namespace report_program
