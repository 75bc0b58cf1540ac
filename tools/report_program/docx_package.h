#pragma once
// The Word document's package: its namespaces, XML text, the styles, footer, relationship
// and property parts, and the zip archive that holds them with the body and the pictures.

#include <string>
#include <vector>

#include "tools/report_program/report_script.h"

namespace report_program::docx {

const char* const kMainNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kFooterRelId = "rIdFooter";  // apart from rId1 (styles) and rIdN (pictures)
constexpr int kMaxHeadingLevel = 9;

// Escapes markup characters and drops what XML 1.0 cannot hold (C0 controls other than
// tab, line feed and carriage return; U+FFFE and U+FFFF). The text is UTF-8.
void AppendXml(std::string& out, const std::string& text);
std::string Xml(const std::string& text);

struct Media {
  std::string name;  // media/imageN.png
  std::string relId;
  std::string png;
};

// The whole package, zipped in memory: the body (word/document.xml), the parts the script's
// spacing and the title make, and the pictures (stored, PNG being compressed already).
// False with the archive's error when it could not be built.
bool PackDocx(const ReportScript& script, const std::string& document, std::vector<Media>& media,
              const std::string& title, std::string& bytes, std::string& error);

}  // namespace report_program::docx
