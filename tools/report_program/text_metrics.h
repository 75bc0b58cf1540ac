#pragma once
// How wide the report fonts' text is, so tables can be laid out to fit their words: the Word
// report's Arial (or DejaVu Sans where it is wider: what LibreOffice draws Arial with on a
// machine without it), and the workbook's Calibri (drawn with its metric twin Carlito where
// it is missing).

#include <string>
#include <vector>

namespace report_program {

enum class Face { kArial, kCalibri };

// Width of one line of UTF-8 text at a font size, in points.
double TextWidthPoints(const std::string& text, double points, bool bold, Face face = Face::kArial);

// The text split into its lines ('\n'), and into words (blanks and tabs between them).
std::vector<std::string> TextLines(const std::string& text);
std::vector<std::string> TextWords(const std::string& text);

// The widest word and the widest line of a text, in points.
double WidestWordPoints(const std::string& text, double points, bool bold,
                        Face face = Face::kArial);
double WidestLinePoints(const std::string& text, double points, bool bold,
                        Face face = Face::kArial);

// Lines the text takes when wrapped at word boundaries into width points (at least one per
// line of the text; a word wider than the width takes a line of its own).
int WrappedLineCount(const std::string& text, double width, double points, bool bold,
                     Face face = Face::kArial);
// Those lines, their words joined by single blanks.
std::vector<std::string> WrappedLines(const std::string& text, double width, double points,
                                      bool bold, Face face = Face::kArial);

}  // namespace report_program
