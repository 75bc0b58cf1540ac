/*
 * Builds the bytes of a .docx file in memory from the finished body text and its pictures.
 * PackDocx drives the work: the functions before it each return one XML part as a string, and
 * MemoryZip collects the parts and writes them out as one archive when it is finished. The parts
 * and the body find one another only through part names, relationship ids and style ids, so a name
 * changed in one place must be changed wherever it is used. The first failure stops the packing,
 * and its reason is read from the zip's own error record.
 */
#include "tools/report_program/docx_package.h"

#include <zip.h>

#include <cmath>
#include <ctime>
#include <deque>

namespace report_program::docx {

namespace {

const char* const kImageRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const char* const kFooterRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";

// Paragraph spacing of the document's defaults (twips; line in 240ths of single spacing).
std::string Styles(const ReportScript& script) {
  // Spacing is in points, 20 twips each, so 6 pt becomes 120. A negative value falls back to 0
  // before and 120 after, while an explicit 0 is kept. Line spacing has no use for 0, so there 0
  // falls back too; 1.5 becomes 360.
  const long before = script.spaceBefore >= 0 ? std::lround(script.spaceBefore * 20) : 0;
  const long after = script.spaceAfter >= 0 ? std::lround(script.spaceAfter * 20) : 120;
  const long line = script.lineSpacing > 0 ? std::lround(script.lineSpacing * 240) : 240;
  // The size 22 is in half points and has to equal kBodyHalfPoints: the body writer leaves the
  // size off runs of that size and relies on this default.
  std::string s = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
                  "<w:styles xmlns:w=\"" + kMainNs +
                  "\"><w:docDefaults><w:rPrDefault><w:rPr>"
                  "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:eastAsia=\"Arial\" "
                  "w:cs=\"Arial\"/><w:sz w:val=\"22\"/><w:szCs w:val=\"22\"/>"
                  "<w:lang w:val=\"en-US\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>"
                  "<w:spacing w:before=\"" +
                  std::to_string(before) + "\" w:after=\"" + std::to_string(after) +
                  "\" w:line=\"" + std::to_string(line) +
                  "\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
                  "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
                  "<w:name w:val=\"Normal\"/><w:qFormat/></w:style>"
                  "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/>"
                  "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/><w:pPr>"
                  "<w:keepNext/><w:spacing w:before=\"240\" w:after=\"240\"/></w:pPr><w:rPr><w:b/>"
                  "<w:sz w:val=\"40\"/><w:szCs w:val=\"40\"/></w:rPr></w:style>";
  // Heading sizes in half points, level 1 to 9.
  static const int kSizes[kMaxHeadingLevel] = {32, 28, 26, 24, 24, 22, 22, 22, 22};
  // The ids Heading1 to Heading9 are the ones the body writer puts on its headings, capped at
  // kMaxHeadingLevel. Outline levels count from 0, so Heading1 carries 0.
  for (int level = 1; level <= kMaxHeadingLevel; ++level) {
    const std::string n = std::to_string(level);
    // The size table is as long as kMaxHeadingLevel. Raising that constant without adding sizes
    // would give the new levels a size of 0.
    const std::string size = std::to_string(kSizes[level - 1]);
    s += "<w:style w:type=\"paragraph\" w:styleId=\"Heading" + n + "\"><w:name w:val=\"heading " +
         n +
         "\"/><w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/><w:pPr>"
         "<w:keepNext/><w:spacing w:before=\"240\" w:after=\"120\"/><w:outlineLvl w:val=\"" +
         std::to_string(level - 1) + "\"/></w:pPr><w:rPr><w:b/>" + (level >= 4 ? "<w:i/>" : "") +
         "<w:sz w:val=\"" + size + "\"/><w:szCs w:val=\"" + size + "\"/></w:rPr></w:style>";
  }
  // The side margins of 108 twips equal kCellMargin. The body writer states a table's margins only
  // where they differ from that, so both must change together. TableGrid inherits them and sets
  // its own paragraph spacing, which keeps the script's spacing out of the table rows.
  s += "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
       "<w:name w:val=\"Normal Table\"/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/>"
       "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
       "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar>"
       "</w:tblPr></w:style>"
       "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/>"
       "<w:basedOn w:val=\"TableNormal\"/><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" "
       "w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:tblPr><w:tblBorders>";
  // Border width is in eighths of a point, so 4 draws a half-point line. The edges are listed in
  // the order the schema asks for.
  for (const char* edge : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
    s += std::string("<w:") + edge +
         " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>";
  }
  s += "</w:tblBorders></w:tblPr></w:style></w:styles>";
  return s;
}

// One field run of a footer: its instruction, and the text shown until a reader updates it.
std::string FieldRuns(const char* instruction, const char* shown) {
  // The five runs must stay in this order: begin, instruction, separate, shown text, end. Both
  // arguments go in unescaped, so they must hold no markup characters.
  return std::string(
             "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> ") +
         instruction +
         " </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>" +
         shown + "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// "Page N of M", centred: fields, so every reader numbers the pages it lays out.
std::string Footer() {
  // The paragraph sets its own zero spacing because it would otherwise take the script's spacing
  // from the document defaults. Without xml:space the blanks around the numbers could be lost.
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
         "<w:ftr xmlns:w=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs +
         "\"><w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/><w:jc w:val=\"center\"/></w:pPr>"
         "<w:r><w:t xml:space=\"preserve\">Page </w:t></w:r>" +
         FieldRuns("PAGE", "1") + "<w:r><w:t xml:space=\"preserve\"> of </w:t></w:r>" +
         FieldRuns("NUMPAGES", "1") + "</w:p></w:ftr>";
}

// The defaults give a type by file extension; the overrides name the parts that are more than
// plain XML. Pictures are covered by the png default, so a picture in another format would need
// its extension added here.
std::string ContentTypes() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Default Extension=\"png\" ContentType=\"image/png\"/>"
         "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
         "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
         "<Override PartName=\"/word/footer1.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
         "<Override PartName=\"/docProps/core.xml\" "
         "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>";
}

// A reader starts from these links to find the body and the properties. Targets are relative to
// the package root, and the ids are apart from those of the document's own relationships, so rId1
// may occur in both.
std::string PackageRelationships() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/officeDocument\" Target=\"word/document.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
         "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
         "</Relationships>";
}

// Holds the ids the body refers to: the footer's in each section and one for each picture. Targets
// are relative to word/, so media/image1.png here is word/media/image1.png in the archive. Picture
// ids start at rId2, because rId1 is the styles part.
std::string DocumentRelationships(const std::vector<Media>& media) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/styles\" Target=\"styles.xml\"/>"
      "<Relationship Id=\"" +
      std::string(kFooterRelId) + "\" Type=\"" + kFooterRel + "\" Target=\"footer1.xml\"/>";
  for (const Media& m : media) {
    s += "<Relationship Id=\"" + m.relId + "\" Type=\"" + kImageRel + "\" Target=\"" + m.name +
         "\"/>";
  }
  return s + "</Relationships>";
}

std::string CoreProperties(const std::string& title) {
  char created[32] = "";
  const std::time_t now = std::time(nullptr);
  // The time is written in UTC, as the closing Z says. The buffer starts out empty, so a failed
  // conversion leaves an empty string and not stray bytes.
  std::tm utc{};
  if (gmtime_r(&now, &utc) != nullptr)
    std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
         "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
         "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
         "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:title>" +
         Xml(title) +
         "</dc:title><dc:creator>QV-7</dc:creator><dcterms:created xsi:type=\"dcterms:W3CDTF\">" +
         created + "</dcterms:created></cp:coreProperties>";
}

// A zip archive built in memory.
class MemoryZip {
 public:
  // A failed step leaves m_zip null, which ok() reports, with the reason in m_error. The error
  // record is initialised first because both calls may write to it.
  MemoryZip() {
    zip_error_init(&m_error);
    m_source = zip_source_buffer_create(nullptr, 0, 0, &m_error);
    if (m_source == nullptr) return;
    // The archive takes over one reference and zip_close drops it. This second one keeps the
    // buffer alive for Finish and is released in the destructor.
    zip_source_keep(m_source);  // read back after zip_close
    m_zip = zip_open_from_source(m_source, ZIP_TRUNCATE, &m_error);
  }
  // m_zip is still set here only if Finish was not reached or zip_close failed; the archive is
  // then dropped unwritten. The strings in m_data are destroyed after this body, so they outlive
  // the archive that points at them.
  ~MemoryZip() {
    if (m_zip != nullptr) zip_discard(m_zip);
    if (m_source != nullptr) zip_source_free(m_source);
    zip_error_fini(&m_error);
  }
  MemoryZip(const MemoryZip&) = delete;
  MemoryZip& operator=(const MemoryZip&) = delete;

  bool ok() const { return m_zip != nullptr; }
  // The library builds the message inside the error record, hence the cast; the returned string is
  // a copy of it.
  std::string Error() const { return zip_error_strerror(const_cast<zip_error_t*>(&m_error)); }

  // The archive keeps a reference to the data until Finish.
  bool Add(const std::string& name, std::string data, bool compress) {
    // A deque does not move its elements when it grows at the end. The pointers given to the
    // library for earlier parts therefore stay valid, which a vector would not ensure.
    m_data.push_back(std::move(data));
    const std::string& kept = m_data.back();
    // The last argument, 0, leaves the buffer in our ownership: the library neither copies nor
    // frees it, and reads it in zip_close.
    zip_source_t* src = zip_source_buffer(m_zip, kept.data(), kept.size(), 0);
    if (src == nullptr) return Fail();
    const zip_int64_t index = zip_file_add(m_zip, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // A successful add hands the source to the archive. After a failed one it is still ours to
      // free.
      zip_source_free(src);
      return Fail();
    }
    if (zip_set_file_compression(m_zip, static_cast<zip_uint64_t>(index),
                                 compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0) {
      return Fail();
    }
    return true;
  }

  bool Finish(std::string& bytes) {
    // The parts are read, compressed and written only here, so a fault in one of them may first
    // show now. Success frees the archive, so m_zip must be cleared at once or the destructor
    // would discard it again. After a failure the archive stays open for Fail to read its error.
    if (zip_close(m_zip) != 0) return Fail();
    m_zip = nullptr;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(m_source, &st) != 0 || zip_source_open(m_source) != 0) {
      zip_error_set(&m_error, ZIP_ER_READ, 0);
      return false;
    }
    bytes.resize(static_cast<std::size_t>(st.size));
    const zip_int64_t read = zip_source_read(m_source, bytes.data(), st.size);
    zip_source_close(m_source);
    // A short read counts as a failure, since a zip's directory stands at its end. The output
    // string has been resized by then, so callers must go by the result and not by its content.
    if (read < 0 || static_cast<zip_uint64_t>(read) != st.size) {
      zip_error_set(&m_error, ZIP_ER_READ, 0);
      return false;
    }
    return true;
  }

 private:
  bool Fail() {
    // Copies the archive's error into m_error, the only record Error() reads. Returning false lets
    // callers end with it directly.
    if (m_zip != nullptr)
      zip_error_set(&m_error, zip_error_code_zip(zip_get_error(m_zip)),
                    zip_error_code_system(zip_get_error(m_zip)));
    return false;
  }

  zip_error_t m_error;
  zip_source_t* m_source = nullptr;
  zip_t* m_zip = nullptr;
  std::deque<std::string> m_data;
};

}  // namespace

// Works byte by byte: the bytes of a multi-byte UTF-8 character are all 0x80 or above and match no
// escape. Quotes are escaped as well, so the result also fits inside an attribute.
void AppendXml(std::string& out, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
        // U+FFFE is EF BF BE and U+FFFF is EF BF BF; the mask ignores the last bit and so matches
        // both. U+FFFD ends in BD and is kept. Skipping two bytes here and one in the loop passes
        // the whole character.
        if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
          i += 2;
          break;
        }
        out += static_cast<char>(c);
    }
  }
}

std::string Xml(const std::string& text) {
  std::string out;
  AppendXml(out, text);
  return out;
}

bool PackDocx(const ReportScript& script, const std::string& document, std::vector<Media>& media,
              const std::string& title, std::string& bytes, std::string& error) {
  MemoryZip zip;
  // The chain stops at the first failure, so nothing is added to an archive that did not open and
  // the error kept is that of the failed step.
  bool ok = zip.ok() && zip.Add("[Content_Types].xml", ContentTypes(), true) &&
            zip.Add("_rels/.rels", PackageRelationships(), true) &&
            zip.Add("word/document.xml", document, true) &&
            zip.Add("word/styles.xml", Styles(script), true) &&
            zip.Add("word/footer1.xml", Footer(), true) &&
            zip.Add("word/_rels/document.xml.rels", DocumentRelationships(media), true) &&
            zip.Add("docProps/core.xml", CoreProperties(title), true);
  // The picture data is moved out of the caller's list, so the same list cannot be packed a second
  // time.
  for (Media& m : media) {
    if (!ok) break;
    ok = zip.Add("word/" + m.name, std::move(m.png), false);  // PNG is compressed already
  }
  ok = ok && zip.Finish(bytes);
  if (!ok) error = "could not build the document package: " + zip.Error();
  return ok;
}

}  // namespace report_program::docx
