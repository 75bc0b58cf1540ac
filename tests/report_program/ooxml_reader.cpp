/*
 * Reads .docx and .xlsx archives into plain structs that hold the text, layout and picture data.
 * Each part is copied whole out of the zip and then walked once by a forward-only
 * QXmlStreamReader. On the Word side one reader is handed from ReadDocx to the table, paragraph
 * and section helpers; each starts at an open tag and returns at its matching end tag, so the
 * caller can carry on. On the Excel side the relationship, string and style tables are loaded
 * before the sheets, because cells store only indexes into them. A missing main part is reported
 * through the error field, while missing lookup parts just give empty tables.
 */
#include "ooxml_reader.h"

#include <zip.h>

#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace ooxml {

namespace {

QString Q(const char* s) { return QString::fromLatin1(s); }

// The name is matched with its prefix as written in the file, such as "w:val". A missing attribute
// and an empty one both give "".
std::string Attr(const QXmlStreamReader& x, const char* qualified) {
  return x.attributes().value(Q(qualified)).toString().toStdString();
}

// Missing or non-integer values come back as 0, so callers that must tell absent from 0 check
// hasAttribute first.
int IntAttr(const QXmlStreamReader& x, const char* qualified) {
  return x.attributes().value(Q(qualified)).toInt();
}

// Compares the local name only, so elements with different prefixes match alike; where that
// matters, callers also test qualifiedName.
bool Is(const QXmlStreamReader& x, const char* localName) { return x.name() == Q(localName); }

// Depth starts at 1 for the sectPr tag already read and falls to 0 at its end tag, which is
// consumed here. Testing atEnd as well stops the loop when the XML breaks off or is malformed.
DocxSection ReadSection(QXmlStreamReader& x) {  // at <w:sectPr>
  DocxSection s;
  int depth = 1;
  while (depth > 0 && !x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      ++depth;
      if (Is(x, "pgSz")) {
        s.width = IntAttr(x, "w:w");
        s.height = IntAttr(x, "w:h");
        s.landscape = Attr(x, "w:orient") == "landscape";
      } else if (Is(x, "pgMar")) {
        s.top = IntAttr(x, "w:top");
        s.bottom = IntAttr(x, "w:bottom");
        s.left = IntAttr(x, "w:left");
        s.right = IntAttr(x, "w:right");
      } else if (Is(x, "footerReference") && Attr(x, "w:type") == "default") {
        s.footer = Attr(x, "r:id");
      }
    } else if (x.isEndElement()) {
      --depth;
    }
  }
  return s;
}

std::map<std::string, std::string> Relationships(const std::string& path, const std::string& part);

// A paragraph's style, text, picture and bold runs; a section it ends goes to the document.
void ReadParagraph(QXmlStreamReader& x, DocxDocument& doc, DocxBlock& block, bool* allBold) {
  bool inText = false;
  int runs = 0, boldRuns = 0;
  // 0 means that the first run states no size of its own; ReadTable relies on this.
  block.size = 0;
  int depth = 1;
  while (depth > 0 && !x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      ++depth;
      if (Is(x, "pStyle")) block.style = Attr(x, "w:val");
      // Characters count only inside a t element, which keeps indentation between tags and the
      // text of other elements out of the block.
      if (Is(x, "t")) inText = true;
      if (Is(x, "br")) block.text += '\n';
      if (Is(x, "r")) ++runs;
      // The prefix is checked because Is would also accept a b element from another namespace.
      if (Is(x, "b") && x.qualifiedName() == Q("w:b")) ++boldRuns;
      // Only the first run sets the size. Properties of the paragraph mark come before it, while
      // runs is still 0, and are passed over. WordprocessingML counts in half-points, so 22 means
      // 11 pt.
      if (Is(x, "sz") && x.qualifiedName() == Q("w:sz") && runs == 1)
        block.size = IntAttr(x, "w:val");
      // The extent is in EMU, 914400 to the inch, hence the 64-bit values. The paragraph turns
      // into a picture block but keeps its text.
      if (Is(x, "extent")) {
        block.kind = DocxBlock::kPicture;
        block.cx = x.attributes().value(Q("cx")).toLongLong();
        block.cy = x.attributes().value(Q("cy")).toLongLong();
      }
      if (Is(x, "blip")) block.embed = Attr(x, "r:embed");
      if (Is(x, "sectPr")) {
        doc.sections.push_back(ReadSection(x));
        block.kind = DocxBlock::kSectionBreak;
        // ReadSection has already consumed the end tag of sectPr, so the increment made for its
        // start tag is taken back. Otherwise depth would never reach 0 at the end of the paragraph
        // and the loop would swallow what follows.
        --depth;
      }
    } else if (x.isEndElement()) {
      --depth;
      if (Is(x, "t")) inText = false;
    } else if (x.isCharacters() && inText) {
      block.text += x.text().toString().toStdString();
    }
  }
  // With three runs of which two are bold the result is false; a paragraph without runs is not
  // bold either.
  if (allBold != nullptr) *allBold = runs > 0 && boldRuns == runs;
}

// Fills rows, bold and sizes in step, so that the same row and cell index fits all three;
// headerRows has one flag per row.
void ReadTable(QXmlStreamReader& x, DocxDocument& doc, DocxBlock& table) {
  int depth = 1;
  while (depth > 0 && !x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      ++depth;
      if (Is(x, "gridCol")) {
        table.gridColumns.push_back(IntAttr(x, "w:w"));
      } else if (Is(x, "tblW")) {
        table.tableWidth = IntAttr(x, "w:w");
      } else if (Is(x, "tblLayout")) {
        table.tableLayout = Attr(x, "w:type");
      } else if (Is(x, "tr")) {
        table.rows.emplace_back();
        table.bold.emplace_back();
        table.sizes.emplace_back();
        table.headerRows.push_back(false);
      } else if (Is(x, "tblHeader")) {
        // The flag belongs to the row opened last, as tblHeader sits inside its tr.
        if (!table.headerRows.empty()) table.headerRows.back() = true;
      } else if (Is(x, "tc")) {
        table.rows.back().emplace_back();
        table.bold.back().push_back(false);
        table.sizes.back().push_back(0);
      } else if (Is(x, "p") && !table.rows.empty() && !table.rows.back().empty()) {
        DocxBlock cell;
        bool bold = false;
        ReadParagraph(x, doc, cell, &bold);
        // ReadParagraph consumed the end tag of the paragraph, so its increment is undone here.
        --depth;
        std::string& text = table.rows.back().back();
        if (!text.empty()) text += '\n';
        text += cell.text;
        table.bold.back().back() = bold;
        if (cell.size != 0) table.sizes.back().back() = cell.size;
      }
    } else if (x.isEndElement()) {
      --depth;
    }
  }
}

}  // namespace

// Opens the archive anew on each call and looks for the exact name, case included. When it returns
// false, bytes may already have been resized, so its content should not be used.
bool ReadZipEntry(const std::string& zipPath, const std::string& name, std::string& bytes) {
  int err = 0;
  zip_t* z = zip_open(zipPath.c_str(), ZIP_RDONLY, &err);
  if (z == nullptr) return false;
  zip_stat_t st;
  bool ok = zip_stat(z, name.c_str(), 0, &st) == 0;
  if (ok) {
    zip_file_t* f = zip_fopen(z, name.c_str(), 0);
    ok = f != nullptr;
    if (ok) {
      bytes.resize(static_cast<std::size_t>(st.size));
      // A short read or an error code of -1 differs from the stated size and counts as failure; an
      // empty entry passes with 0 == 0.
      ok = zip_fread(f, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size);
      zip_fclose(f);
    }
  }
  zip_close(z);
  return ok;
}

// Names come in archive order. An archive that can't be opened gives an empty list, just like one
// without entries.
std::vector<std::string> ZipEntries(const std::string& zipPath) {
  std::vector<std::string> names;
  int err = 0;
  zip_t* z = zip_open(zipPath.c_str(), ZIP_RDONLY, &err);
  if (z == nullptr) return names;
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i)
    names.emplace_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
  zip_close(z);
  return names;
}

// Returns "" for well-formed XML and the parser's message otherwise. The loop ends on an error
// too, since atEnd is then true.
std::string XmlError(const std::string& xml) {
  QXmlStreamReader x(QByteArray::fromStdString(xml));
  while (!x.atEnd()) x.readNext();
  return x.hasError() ? x.errorString().toStdString() : std::string();
}

DocxDocument ReadDocx(const std::string& path) {
  DocxDocument doc;
  std::string xml;
  if (!ReadZipEntry(path, "word/document.xml", xml)) {
    doc.error = "no word/document.xml";
    return doc;
  }
  // Style blocks aside, pictures and footers are stored as relationship ids; this map leads from
  // such an id to its target.
  doc.targets = Relationships(path, "word/_rels/document.xml.rels");
  QXmlStreamReader x(QByteArray::fromStdString(xml));
  while (!x.atEnd()) {
    x.readNext();
    if (!x.isStartElement()) continue;
    // The helpers consume whole elements, so paragraphs inside a table never show up here as
    // blocks of their own.
    if (Is(x, "p")) {
      DocxBlock block;
      ReadParagraph(x, doc, block, nullptr);
      doc.blocks.push_back(std::move(block));
    } else if (Is(x, "tbl")) {
      DocxBlock table;
      table.kind = DocxBlock::kTable;
      ReadTable(x, doc, table);
      doc.blocks.push_back(std::move(table));
    } else if (Is(x, "sectPr")) {
      doc.sections.push_back(ReadSection(x));
    }
  }
  // Blocks read before the error stay in the document, so callers need to look at error and not at
  // whether blocks is empty.
  if (x.hasError()) doc.error = x.errorString().toStdString();
  return doc;
}

namespace {

std::vector<std::string> SharedStrings(const std::string& path) {
  std::vector<std::string> strings;
  std::string xml;
  if (!ReadZipEntry(path, "xl/sharedStrings.xml", xml)) return strings;
  QXmlStreamReader x(QByteArray::fromStdString(xml));
  bool inText = false;
  while (!x.atEnd()) {
    x.readNext();
    // Every si takes a slot, even an empty one, because cells refer to strings by position. Rich
    // text splits one string over several t elements, which are appended to the same slot.
    if (x.isStartElement() && Is(x, "si")) strings.emplace_back();
    if (x.isStartElement() && Is(x, "t")) inText = true;
    if (x.isEndElement() && Is(x, "t")) inText = false;
    if (x.isCharacters() && inText && !strings.empty())
      strings.back() += x.text().toString().toStdString();
  }
  return strings;
}

// The sizes (pt) of the fonts the styles define.
std::vector<double> FontPoints(const std::string& path) {
  std::vector<double> points;
  std::string xml;
  if (!ReadZipEntry(path, "xl/styles.xml", xml)) return points;
  QXmlStreamReader x(QByteArray::fromStdString(xml));
  bool inFonts = false;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && Is(x, "fonts")) inFonts = true;
    if (x.isEndElement() && Is(x, "fonts")) inFonts = false;
    // Limited to the fonts list, since sz elements can also occur elsewhere in the styles, such as
    // in differential formats.
    if (inFonts && x.isStartElement() && Is(x, "sz"))
      points.push_back(x.attributes().value(Q("val")).toDouble());
  }
  return points;
}

// Per cell style index: whether its font is bold.
std::vector<bool> BoldStyles(const std::string& path) {
  std::vector<bool> fontBold, xfBold;
  std::string xml;
  if (!ReadZipEntry(path, "xl/styles.xml", xml)) return xfBold;
  QXmlStreamReader x(QByteArray::fromStdString(xml));
  // One pass is enough because fonts comes before cellXfs in the styles part. The inXfs flag
  // leaves out the xf entries of cellStyleXfs, which would shift the indexes that cells use.
  bool inFonts = false, inXfs = false;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      if (Is(x, "fonts")) inFonts = true;
      if (Is(x, "cellXfs")) inXfs = true;
      if (inFonts && Is(x, "font")) fontBold.push_back(false);
      if (inFonts && Is(x, "b") && !fontBold.empty()) fontBold.back() = true;
      if (inXfs && Is(x, "xf")) {
        const int font = IntAttr(x, "fontId");
        // With a regular font 0 and a bold font 1, an xf with fontId 1 gives true. An index
        // outside the font list gives false.
        xfBold.push_back(font >= 0 && font < static_cast<int>(fontBold.size()) && fontBold[font]);
      }
    } else if (x.isEndElement()) {
      if (Is(x, "fonts")) inFonts = false;
      if (Is(x, "cellXfs")) inXfs = false;
    }
  }
  return xfBold;
}

// Maps each relationship id to its target as written, still relative to the folder of the owning
// part; a missing part gives an empty map.
std::map<std::string, std::string> Relationships(const std::string& path, const std::string& part) {
  std::map<std::string, std::string> targets;
  std::string xml;
  if (!ReadZipEntry(path, part, xml)) return targets;
  QXmlStreamReader x(QByteArray::fromStdString(xml));
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && Is(x, "Relationship")) targets[Attr(x, "Id")] = Attr(x, "Target");
  }
  return targets;
}

// "../drawings/drawing1.xml" seen from xl/worksheets/ is xl/drawings/drawing1.xml.
std::string Resolve(const std::string& folder, const std::string& target) {
  if (target.rfind("../", 0) == 0) {
    // The folder must end in a slash, and the search starts before it. For "xl/worksheets/" it
    // finds index 2 and keeps "xl/". For "xl/" it finds nothing, and npos + 1 wraps to 0, which
    // leaves the archive root.
    const std::size_t up = folder.rfind('/', folder.size() - 2);
    return folder.substr(0, up + 1) + target.substr(3);
  }
  return folder + target;
}

}  // namespace

// Estimates the size in points at which the smallest defined font prints. With fitted set, the
// scale is worked out from the column widths alone; otherwise the sheet's stored percentage
// applies.
double PrintedPoints(const XlsxWorkbook& book, const XlsxSheet& s, bool fitted) {
  // min_element below would have nothing to point to in an empty list, so 0 stands for no known
  // font size.
  if (book.fontPoints.empty()) return 0;
  const double smallest = *std::min_element(book.fontPoints.begin(), book.fontPoints.end());
  // A stored width holds the cell padding: a column prints 7 px per character, or the digit's
  // unrounded 1038/2048 em of 11 pt per character (LibreOffice), whichever is wider; fitting
  // takes a whole percentage.
  double pixels = 0;
  // The second formula gives about 7.43 px per character, so widths adding up to 100 make about
  // 743 px. Columns without a stored width add nothing.
  for (const auto& [col, width] : s.columnWidths)
    pixels += std::max(width * 7, width * 1038.0 / 2048 * 11 * 96 / 72);
  // Letter paper in inches, less the side margins, at 96 px per inch.
  const double printable = ((s.landscape ? 11.0 : 8.5) - s.marginLeft - s.marginRight) * 96;
  // Fitting only shrinks. With 720 px printable and 743.4 px of columns the ratio is 0.968,
  // floored to 0.96, so a 10 pt font prints at 9.6 pt.
  const double fit = pixels <= printable ? 1.0 : std::floor(100 * printable / pixels) / 100;
  return smallest * (fitted ? fit : s.scale / 100.0);
}

XlsxWorkbook ReadXlsx(const std::string& path) {
  XlsxWorkbook book;
  std::string xml;
  if (!ReadZipEntry(path, "xl/workbook.xml", xml)) {
    book.error = "no xl/workbook.xml";
    return book;
  }
  const auto rels = Relationships(path, "xl/_rels/workbook.xml.rels");
  const std::vector<std::string> strings = SharedStrings(path);
  const std::vector<bool> bold = BoldStyles(path);
  book.fontPoints = FontPoints(path);
  QXmlStreamReader w(QByteArray::fromStdString(xml));
  std::vector<std::pair<std::string, std::string>> sheets;  // name, part
  while (!w.atEnd()) {
    w.readNext();
    if (w.isStartElement() && Is(w, "sheet")) {
      const auto it = rels.find(Attr(w, "r:id"));
      // A sheet whose id has no relationship keeps its place with an empty part name.
      sheets.emplace_back(Attr(w, "name"), it == rels.end() ? "" : Resolve("xl/", it->second));
    }
  }
  for (const auto& [name, part] : sheets) {
    XlsxSheet sheet;
    sheet.name = name;
    std::string sx;
    if (!ReadZipEntry(path, part, sx)) {
      // Sheets read before this one remain in the book beside the error.
      book.error = "no " + part;
      return book;
    }
    QXmlStreamReader x(QByteArray::fromStdString(sx));
    std::string ref, type, value;
    int style = 0;
    bool inValue = false, inRowBreaks = false;
    std::string drawing;
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement() && Is(x, "rowBreaks")) inRowBreaks = true;
      if (x.isEndElement() && Is(x, "rowBreaks")) inRowBreaks = false;
      if (x.isStartElement() && Is(x, "c")) {
        ref = Attr(x, "r");
        type = Attr(x, "t");
        style = IntAttr(x, "s");
        // The value is collected over possibly several character events, so it has to start empty
        // for each cell.
        value.clear();
      } else if (x.isStartElement() && Is(x, "v")) {
        inValue = true;
      } else if (x.isCharacters() && inValue) {
        value += x.text().toString().toStdString();
      } else if (x.isEndElement() && Is(x, "v")) {
        inValue = false;
      } else if (x.isEndElement() && Is(x, "c")) {
        // The cell is built at its end tag, when the value is complete. A cell that has a style
        // but no value is stored as well, with empty text.
        XlsxCell cell;
        cell.number = type.empty() || type == "n";
        if (type == "s") {
          // For type "s" the value is an index into the shared strings; one past the end gives
          // empty text.
          const std::size_t i = std::stoul(value);
          cell.text = i < strings.size() ? strings[i] : "";
        } else {
          cell.text = value;
        }
        cell.bold = style >= 0 && style < static_cast<int>(bold.size()) && bold[style];
        sheet.cells[ref] = cell;
      } else if (x.isStartElement() && Is(x, "pageSetup")) {
        sheet.landscape = Attr(x, "orientation") == "landscape";
        // The fit and scale fields keep their defaults when the attribute is absent, as IntAttr
        // would turn that into a 0 that looks like a stored one.
        if (x.attributes().hasAttribute(Q("fitToWidth")))
          sheet.fitToWidth = IntAttr(x, "fitToWidth");
        if (x.attributes().hasAttribute(Q("fitToHeight")))
          sheet.fitToHeight = IntAttr(x, "fitToHeight");
        if (x.attributes().hasAttribute(Q("scale"))) sheet.scale = IntAttr(x, "scale");
      } else if (x.isStartElement() && Is(x, "pageMargins")) {
        sheet.marginLeft = x.attributes().value(Q("left")).toDouble();
        sheet.marginRight = x.attributes().value(Q("right")).toDouble();
      } else if (x.isStartElement() && (Is(x, "oddHeader") || Is(x, "oddFooter"))) {
        (Is(x, "oddHeader") ? sheet.header : sheet.footer) = x.readElementText().toStdString();
      } else if (x.isStartElement() && Is(x, "pageSetUpPr")) {
        sheet.fitToPage = Attr(x, "fitToPage") == "1";
      } else if (x.isStartElement() && Is(x, "col")) {
        const double width = x.attributes().value(Q("width")).toDouble();
        // One col element covers a 1-based range, while the map is 0-based: min 2 and max 4 fill
        // keys 1, 2 and 3. The cap of 16384, Excel's column limit, bounds the loop.
        for (int c = IntAttr(x, "min"); c <= IntAttr(x, "max") && c <= 16384; ++c)
          sheet.columnWidths[c - 1] = width;
      } else if (x.isStartElement() && Is(x, "row") && Attr(x, "customHeight") == "1") {
        sheet.rowHeights[IntAttr(x, "r") - 1] = x.attributes().value(Q("ht")).toDouble();
      } else if (x.isStartElement() && Is(x, "brk") && inRowBreaks) {
        sheet.rowBreaks.push_back(IntAttr(x, "id"));
      } else if (x.isStartElement() && Is(x, "drawing")) {
        drawing = Attr(x, "r:id");
      }
    }
    if (!drawing.empty()) {
      // For xl/worksheets/sheet1.xml the relationships are in xl/worksheets/_rels/sheet1.xml.rels.
      // Drawing targets are relative to the sheet's folder, not to _rels.
      const std::string folder = part.substr(0, part.rfind('/') + 1);
      const std::string relsPart = folder + "_rels/" + part.substr(folder.size()) + ".rels";
      const auto sheetRels = Relationships(path, relsPart);
      const auto it = sheetRels.find(drawing);
      std::string dx;
      if (it != sheetRels.end() && ReadZipEntry(path, Resolve(folder, it->second), dx)) {
        QXmlStreamReader d(QByteArray::fromStdString(dx));
        bool inFrom = false, inRow = false;
        std::string row;
        while (!d.atEnd()) {
          d.readNext();
          // An anchor can hold a row in both its from and to corners; only the from row, where the
          // picture starts, is wanted.
          if (d.isStartElement() && Is(d, "from")) inFrom = true;
          if (d.isEndElement() && Is(d, "from")) inFrom = false;
          if (d.isStartElement() && Is(d, "row") && inFrom) {
            inRow = true;
            row.clear();
          }
          if (d.isCharacters() && inRow) row += d.text().toString().toStdString();
          if (d.isEndElement() && Is(d, "row") && inRow) {
            inRow = false;
            sheet.pictureRows.push_back(std::stoi(row));
          }
          // The full name is needed because a:ext shares the local name. An anchor without xdr:ext
          // adds a row but no size, so the two picture lists can differ in length.
          if (d.isStartElement() && d.qualifiedName() == Q("xdr:ext")) {
            sheet.pictureSizes.emplace_back(d.attributes().value(Q("cx")).toString().toLongLong(),
                                            d.attributes().value(Q("cy")).toString().toLongLong());
          }
        }
      }
    }
    book.sheets.push_back(std::move(sheet));
  }
  return book;
}

}  // namespace ooxml
