// The report program on a large culvert report: 300 headings, 2,000 paragraphs, 100 tables
// of 60 x 15 cells and 40 plot pictures of 900 x 645, as .docx and as .xlsx.
// Target: under 3 s each on one core.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/report_program/report_program.h"

namespace {

constexpr int kHeadings = 300;
constexpr int kParagraphs = 2000;
constexpr int kTables = 100;
constexpr int kTableRows = 60;
constexpr int kTableColumns = 15;
constexpr int kPictures = 40;

// Owns one temporary folder holding the pictures, the scripts and the documents the scripts name.
// The scripts refer to the pictures by path, so the object must outlive every run that reads them.
class LargeReport {
 public:
  LargeReport() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // literal pointer.
    char templ[] = "/tmp/qv7bench_XXXXXX";
    m_dir = std::string(mkdtemp(templ)) + "/";
    for (int p = 0; p < kPictures; ++p) {
      // A plot-like picture: white with a few coloured lines.
      QImage image(900, 645, QImage::Format_RGB32);
      image.fill(Qt::white);
      for (int x = 60; x < 880; ++x) {
        // The remainder keeps y between 101 and 600, inside the 645 rows. The slope p + 3 differs
        // per picture, so no two are alike: for p = 0, x = 60 gives 600 - 180 = 420.
        image.setPixel(x, 600 - (x * (p + 3)) % 500, qRgb(0, 0, 255));
        image.setPixel(x, 580, qRgb(0, 0, 0));
      }
      image.save(QString::fromStdString(Picture(p)), "BMP");
    }
  }
  ~LargeReport() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }

  // The script for a document of the given extension; returns its path.
  std::string Script(const std::string& extension) const {
    const char* E = "\r\n";
    std::ostringstream s;
    s << "KDTA Report 1.1" << E << E << "REPORT_FILENAME\t\"" << m_dir << "Large." << extension
      << '"' << E << "BEGIN_REPORT" << E;
    int paragraph = 0, table = 0, picture = 0;
    for (int h = 0; h < kHeadings; ++h) {
      // Every tenth heading gets level 0, the others 1 to 3: h = 1 gives 2, h = 2 gives 3, h = 3
      // gives 1.
      s << "WRITE_HEADING\t\"Crossing " << h << "\"\t" << (h % 10 == 0 ? 0 : 1 + h % 3) << E;
      // The counter runs on across headings up to a cumulative quota, so integer division loses
      // nothing: 6 paragraphs by the first heading, 13 by the second, exactly 2,000 by the last.
      for (; paragraph < (h + 1) * kParagraphs / kHeadings; ++paragraph) {
        s << "WRITE_PARAGRAPH\t\"Headwater Elevation: " << 100 + paragraph * 0.01 << " ft\"" << E;
      }
      // Same quota: (h + 1) * 100 / 300 first reaches 1 at h = 2, so every third heading gets a
      // table.
      for (; table < (h + 1) * kTables / kHeadings; ++table) {
        for (int r = 0; r < kTableRows; ++r) {
          s << (r == 0 ? "DATA" : "DATA_NEXT_ROW");
          for (int c = 0; c < kTableColumns; ++c) s << "\t\"" << (r * 0.37 + c) << '"';
          s << E;
        }
        // The column titles follow the 60 data rows, on the command that ends the table.
        s << "WRITE_TABLE";
        for (int c = 0; c < kTableColumns; ++c) s << "\t\"Column " << c << '"';
        s << E;
      }
      for (; picture < (h + 1) * kPictures / kHeadings; ++picture) {
        s << "ADD_PICTURE\t\"" << Picture(picture) << "\"\tINCHES\t6" << E;
      }
    }
    s << "END_REPORT" << E;
    const std::string path = m_dir + "Large-" + extension + ".rpt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << s.str();
    return path;
  }

 private:
  std::string Picture(int p) const { return m_dir + std::to_string(p) + ".bmp"; }
  std::string m_dir;
};

void Run(benchmark::State& state, const std::string& extension) {
  // Pictures and script are made before the loop, so only the writing of the document is timed.
  LargeReport report;
  const std::string script = report.Script(extension);
  std::ostringstream err;
  for (auto _ : state) {
    if (report_program::WriteReportDocument(script, err) != report_program::kExitWritten) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  state.SetLabel("target < 3 s");
}

void BM_ReportProgramLargeDocx(benchmark::State& state) { Run(state, "docx"); }
void BM_ReportProgramLargeXlsx(benchmark::State& state) { Run(state, "xlsx"); }
BENCHMARK(BM_ReportProgramLargeDocx)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReportProgramLargeXlsx)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
