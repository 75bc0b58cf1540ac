#include "tools/report_program/document_builder.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <system_error>
#include <thread>

#include "foundation/files/files_folders.h"

namespace report_program {

namespace {

// US Letter, the paper of both documents (in).
constexpr double kLetterShortSide = 8.5;
constexpr double kLetterLongSide = 11.0;
// Text area that margins always leave, across and down (in).
constexpr double kMinTextExtent = 1.0;

std::string Inches(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// Most of a report's time goes into reading and converting its pictures: they are loaded
// ahead of the walk, by up to kPictureWorkers threads, and taken in script order.
constexpr unsigned kPictureWorkers = 4;

class PictureLoader {
 public:
  explicit PictureLoader(const ReportScript& script) {
    for (const ScriptCommand& c : script.commands) {
      if (c.kind != CommandKind::kPicture) continue;
      const std::string path = c.text;
      m_tasks.emplace_back([path]() {
        LoadedPicture loaded;
        loaded.ok = LoadReportPicture(path, loaded.picture, loaded.error);
        return loaded;
      });
      m_results.push_back(m_tasks.back().get_future());
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min<std::size_t>({m_tasks.size(), cores, kPictureWorkers});
    for (std::size_t w = 0; w < workers; ++w) {
      try {
        m_workers.emplace_back([this]() { Work(); });
      } catch (const std::system_error&) {
        break;  // fewer threads, or none: the walk then loads what is left itself
      }
    }
  }
  ~PictureLoader() {
    m_next = m_tasks.size();  // no new work; the ones under way finish
    for (std::thread& t : m_workers) t.join();
  }
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;

  // The picture of the n-th picture command.
  LoadedPicture Take(std::size_t n) {
    if (m_workers.empty()) m_tasks[n]();
    return m_results[n].get();
  }

 private:
  void Work() {
    for (std::size_t i; (i = m_next++) < m_tasks.size();) m_tasks[i]();
  }

  std::vector<std::packaged_task<LoadedPicture()>> m_tasks;
  std::vector<std::future<LoadedPicture>> m_results;
  std::atomic<std::size_t> m_next{0};
  std::vector<std::thread> m_workers;
};

}  // namespace

// The document shows one line break for each line end of a text, CR LF, CR or LF alike.
std::string DocumentLineBreaks(std::string text) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      text[out++] = '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      text[out++] = text[i];
    }
  }
  text.resize(out);
  return text;
}

std::vector<std::string> DocumentLineBreaks(std::vector<std::string> cells) {
  for (std::string& cell : cells) cell = DocumentLineBreaks(std::move(cell));
  return cells;
}

void DocumentBuilder::Warn(const std::string& text) {
  m_warnings.push_back("line " + std::to_string(m_line) + ": " + text);
}

void DocumentBuilder::WarnDocument(const std::string& text) { m_warnings.push_back(text); }

double DocumentBuilder::PageWidth() const {
  return m_landscape ? kLetterLongSide : kLetterShortSide;
}
double DocumentBuilder::PageHeight() const {
  return m_landscape ? kLetterShortSide : kLetterLongSide;
}

// Margins that together leave less than kMinTextExtent of the page are shrunk in proportion,
// each pair on its own, with one warning.
void DocumentBuilder::SetMargins(const double (&requested)[4]) {
  std::copy(std::begin(requested), std::end(requested), m_requested);
  double fitted[4];
  std::copy(std::begin(requested), std::end(requested), fitted);
  bool clamped = false;
  auto fit = [&](double& a, double& b, double page) {
    const double room = page - kMinTextExtent;
    if (a + b <= room) return;
    const double scale = room / (a + b);
    a *= scale;
    b *= scale;
    clamped = true;
  };
  fit(fitted[0], fitted[1], PageHeight());
  fit(fitted[2], fitted[3], PageWidth());
  if (clamped) {
    Warn("margins " + Inches(requested[0]) + ", " + Inches(requested[1]) + ", " +
         Inches(requested[2]) + ", " + Inches(requested[3]) + " in leave no room on the " +
         Inches(PageWidth()) + " x " + Inches(PageHeight()) + " in page; " + Inches(fitted[0]) +
         ", " + Inches(fitted[1]) + ", " + Inches(fitted[2]) + ", " + Inches(fitted[3]) +
         " in are used");
  }
  if (std::equal(std::begin(fitted), std::end(fitted), std::begin(m_margins))) return;
  std::copy(std::begin(fitted), std::end(fitted), m_margins);
  Margins(m_margins);
}

void DocumentBuilder::FlushRows() {
  if (!m_rows.empty()) Block(std::move(m_rows), 0, 0);
  m_rows.clear();
}

void DocumentBuilder::Picture(const std::string& path, double inches, LoadedPicture loaded) {
  if (!loaded.ok) {
    Warn("picture " + path + ": " + loaded.error);
    m_missingPictures.push_back(path);
    return;
  }
  ReportPicture& picture = loaded.picture;
  // No wider than the text and no taller than the paper, so neither writer is asked for a
  // picture larger than the page; the natural size fits silently, a width asked for with a
  // warning.
  const double across = PageWidth() - m_margins[2] - m_margins[3];
  const double widest = std::min(across, PageHeight() * picture.width / picture.height);
  if (inches > widest) {
    Warn("picture " + GetFileName(path) + ": " + Inches(inches) +
         " in is wider than the page allows; placed " + Inches(widest) + " in wide");
    inches = widest;
  } else if (inches <= 0 && picture.width / picture.dpi > widest) {
    inches = widest;
  }
  PlacePicture(std::move(picture), inches, path);
}

void DocumentBuilder::Run(const ReportScript& script) {
  PictureLoader pictures(script);
  std::size_t pictureCount = 0;
  for (const ScriptCommand& c : script.commands) {
    m_line = c.line;
    const bool continuesRows =
        c.kind == CommandKind::kDataNextRow || c.kind == CommandKind::kWriteTable ||
        c.kind == CommandKind::kWriteToSheet || c.kind == CommandKind::kTableStyle;
    if (!continuesRows) FlushRows();
    switch (c.kind) {
      case CommandKind::kHeading: Heading(DocumentLineBreaks(c.text), c.level); break;
      case CommandKind::kParagraph: Paragraph(DocumentLineBreaks(c.text)); break;
      case CommandKind::kTableStyle: break;  // styles are the program's own
      case CommandKind::kData:
      case CommandKind::kDataNextRow: m_rows.push_back(DocumentLineBreaks(c.cells)); break;
      case CommandKind::kWriteTable: {
        Rows rows;
        rows.swap(m_rows);
        Table(DocumentLineBreaks(c.cells), std::move(rows));
        break;
      }
      case CommandKind::kWriteToSheet: {
        Rows rows;
        rows.swap(m_rows);
        if (!rows.empty()) Block(std::move(rows), c.row, c.column);
        break;
      }
      case CommandKind::kPicture: Picture(c.text, c.inches, pictures.Take(pictureCount++)); break;
      case CommandKind::kChangeMargin: SetMargins(c.margins); break;
      case CommandKind::kChangeOrientation:
        TurnPage();
        m_landscape = !m_landscape;
        SetMargins(m_requested);  // what fitted one way may not fit the other
        break;
    }
  }
  FlushRows();
  Finish();
}

}  // namespace report_program
