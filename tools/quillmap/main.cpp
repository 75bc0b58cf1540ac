// Quillmap: prepares the plan-view map of a QV-7 project as a bitmap. No network is used.
#include <QApplication>
#include <iostream>

#include "tools/quillmap/quillmap_window.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  std::string path, error;
  if (!quillmap::ParseArguments(args, path, error)) {
    std::cerr << "Quillmap: " << error << "\n" << quillmap::UsageText();
    return quillmap::kExitUsage;
  }
  QApplication app(argc, argv);
  quillmap::QtMapImageIO io;
  quillmap::QuillmapModel model(path, io);
  model.Start();
  quillmap::QuillmapWindow window(model);
  window.show();
  app.exec();
  return window.ExitStatus();
}
